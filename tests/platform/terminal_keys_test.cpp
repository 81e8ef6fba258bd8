#include "platform/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal/terminal_charset.h"

namespace tripex {
namespace {

// Feeds a string of characters; a '|' in it stands for the escape wait running out.
std::vector<int> Decode(const std::u32string& input) {
  KeyDecoder decoder;
  std::vector<int> keys;
  for (char32_t ch : input) {
    if (ch == U'|') {
      decoder.Timeout();
    } else {
      decoder.AddChar(ch);
    }
    while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  }
  return keys;
}

TEST(KeyDecoder, ShouldDecodeCharactersAndEscapes) {
  struct Case {
    std::u32string input;
    std::vector<int> want;
  };
  const Case cases[] = {
      {U"ab", {'a', 'b'}},
      {U"\r\n", {kKeyEnter, kKeyEnter}},
      {U"\x7f\b\t", {kKeyBackspace, kKeyBackspace, kKeyTab}},
      {U"\x1b", {}},  // held until the wait runs out
      {U"\x1b|", {kKeyEsc}},
      {U"\x1b|\x1b|", {kKeyEsc, kKeyEsc}},
      {U"\x1bx", {kKeyAltX}},
      {U"\x1bX", {kKeyAltX}},
      {U"\x1b|x", {kKeyEsc, 'x'}},
      {U"\x1b"
       U"1\x1b"
       U"9\x1b"
       U"0",
       {kKeyF1, kKeyF9, kKeyF10}},
      {U"\x1b"
       U"a",
       {-30}},
      {U"\x1b\x1b|", {kKeyEsc, kKeyEsc}},
      {U"\x1b.", {kKeyEsc, '.'}},
      {U"\u00e9\u2592", {130, 177}},
      // Nothing in code page 437: refused, for the console to beep.
      {U"\u20ac\U0001F600\u4e2d", {kKeyRefused, kKeyRefused, kKeyRefused}},
      {U"\u263a", {kKeyRefused}},  // the smiley's code is Ctrl-A
      {std::u32string(1, kNoCharacter), {kKeyRefused}},
      {U"\x1b\u20ac", {kKeyEsc, kKeyRefused}},
      {U"\x03", {3}},  // Ctrl-C is a key
      // Alt with the eighth bit set: only characters code page 437 lacks.
      {U"\u00f8\u00d8", {kKeyAltX, kKeyAltX}},  // ø and Ø: Alt-x, Alt-X
      {U"\u00b3\u00b9", {kKeyF3, kKeyF9}},      // ³ and ¹: Alt-3, Alt-9
      // Other letters code page 437 lacks are letters, never Alt: São's ã.
      {U"S\u00e3o", {'S', kKeyRefused, 'o'}},
      {U"\u00e1\u00b1\u00b0", {160, 241, 248}},  // á ± °: typed characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.input), c.want) << "case of " << c.input.size() << " characters";
  }
}

TEST(KeyDecoder, ShouldReleaseAHeldEscBeforeAFunctionKey) {
  KeyDecoder decoder;
  decoder.AddChar(0x1b);
  EXPECT_TRUE(decoder.EscapeHeld());
  decoder.AddKey(kKeyUp);
  EXPECT_FALSE(decoder.EscapeHeld());
  EXPECT_EQ(decoder.TakeKey(), kKeyEsc);
  EXPECT_EQ(decoder.TakeKey(), kKeyUp);
  decoder.AddKey(0);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_EQ(decoder.TakeKey(), kKeyNone);
}

TEST(CursesKeys, ShouldGiveThePcScanCodes) {
  struct Case {
    int curses_key;
    int want;
  };
  const Case cases[] = {
      {KEY_F(1), kKeyF1},       {KEY_F(5), kKeyF5},
      {KEY_F(10), kKeyF10},     {KEY_F(11), kKeyNone},
      {KEY_UP, kKeyUp},         {KEY_DOWN, kKeyDown},
      {KEY_LEFT, kKeyLeft},     {KEY_RIGHT, kKeyRight},
      {KEY_HOME, kKeyHome},     {KEY_END, kKeyEnd},
      {KEY_PPAGE, kKeyPgUp},    {KEY_NPAGE, kKeyPgDn},
      {KEY_IC, kKeyIns},        {KEY_DC, kKeyDel},
      {KEY_BTAB, kKeyShiftTab}, {KEY_BACKSPACE, kKeyBackspace},
      {KEY_ENTER, kKeyEnter},   {KEY_MOUSE, kKeyNone},
  };
  for (const Case& c : cases) EXPECT_EQ(PcKeyOfCursesKey(c.curses_key), c.want) << c.curses_key;
}

}  // namespace
}  // namespace tripex
