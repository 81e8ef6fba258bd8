/*
 * Checks the code page 437 tables from both sides: single characters and whole texts to UTF-8, and
 * the upper half to Unicode and back, where no two characters may share a code point.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace tripex {
namespace {

TEST(Cp437, ShouldShowTheIbmPcGlyphs) {
  struct Case {
    int ch;
    const char* utf8;
  };
  const Case cases[] = {
      {0, " "},   {1, "☺"},   {24, "↑"},  {25, "↓"},  {26, "→"},         {27, "←"},  {32, " "},
      {65, "A"},  {126, "~"}, {127, "⌂"}, {128, "Ç"}, {130, "é"},        {177, "▒"}, {179, "│"},
      {183, "╖"}, {186, "║"}, {189, "╜"}, {193, "┴"}, {194, "┬"},        {196, "─"}, {211, "╙"},
      {214, "╓"}, {219, "█"}, {225, "ß"}, {254, "■"}, {255, "\xc2\xa0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(c.ch)), c.utf8) << c.ch;
  }
}

TEST(Cp437, ShouldConvertWholeTexts) {
  // The length of 7 keeps the closing zero byte in the string; it comes out as a blank, just as 0
  // does alone.
  EXPECT_EQ(Cp437ToUtf8(std::string("\xd6\xc4\xb7 ok\x00", 7)), "╓─╖ ok ");
}

TEST(Cp437, ShouldMapEveryUpperCharacterBackToItself) {
  for (int ch = 128; ch < 256; ++ch) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(ch))), ch) << ch;
  }
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(UnicodeToCp437(U'\u20ac'), -1);  // euro
}

}  // namespace
}  // namespace tripex
