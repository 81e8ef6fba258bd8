/*
 * Checks the text notation for scripted keys in both directions. ParseKeyNotation turns text into
 * steps, each a key or a snap, and KeyNotation prints steps as text; the round trips hold the two
 * together, so a key added to one must be added to the other. Bad text and keys without a spelling
 * must both throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/keys.h"
#include "platform/script_console.h"

namespace tripex {
namespace {

std::vector<ScriptStep> Keys(std::initializer_list<int> keys) {
  std::vector<ScriptStep> steps;
  // The flag is false for a key press; a snap is written {0, true}.
  for (int key : keys) steps.push_back({key, false});
  return steps;
}

TEST(KeyNotation, ShouldReadCharactersAndNamedKeys) {
  EXPECT_EQ(ParseKeyNotation("a B<Enter>"), Keys({'a', ' ', 'B', kKeyEnter}));
  // Only "<" needs a name, since it opens one; a ">" outside a name stands for itself.
  EXPECT_EQ(ParseKeyNotation("<lt>x>"), Keys({'<', 'x', '>'}));
  EXPECT_EQ(ParseKeyNotation("<S-Tab><BS><F1><F10><A-x><Del><Ins>"),
            Keys({kKeyShiftTab, kKeyBackspace, kKeyF1, kKeyF10, kKeyAltX, kKeyDel, kKeyIns}));
  EXPECT_EQ(ParseKeyNotation("<Up><Down><Left><Right><Home><End><PgUp><PgDn><Esc><Tab>"),
            Keys({kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn,
                  kKeyEsc, kKeyTab}));
}

TEST(KeyNotation, ShouldIgnoreLineEndsAndReadSnap) {
  std::vector<ScriptStep> expected = {{'a', false}, {0, true}, {'b', false}};
  EXPECT_EQ(ParseKeyNotation("a\r\n<snap>\nb\n"), expected);
}

TEST(KeyNotation, ShouldReadCodePage437CharactersWrittenAsUtf8) {
  // Two bytes of UTF-8 become the one key 130, and three become 177.
  EXPECT_EQ(ParseKeyNotation("\xc3\xa9\xe2\x96\x92"), Keys({130, 177}));  // é ▒
}

TEST(KeyNotation, ShouldPrintWhatItReads) {
  const std::string notations[] = {
      "",
      "Hello, world!",
      "<lt><lt>>",
      "<Enter><Esc><Tab><S-Tab><BS><Up><Down><Left><Right><Home><End><PgUp><PgDn><Ins><Del>",
      "<F1><F2><F3><F4><F5><F6><F7><F8><F9><F10><A-x><snap>",
      "x<snap><snap>y",
      "\xc3\x87\xe2\x95\x93\xc2\xa0",  // Ç ╓ and the blank of 255
  };
  for (const std::string& notation : notations) {
    // This holds only for text in the printer's own spelling: "<enter>" is read as well, but would
    // be printed as "<Enter>".
    EXPECT_EQ(KeyNotation(ParseKeyNotation(notation)), notation) << notation;
  }
  std::vector<ScriptStep> every_character;
  for (int key = 32; key <= 255; ++key) {
    // 127 is left out because its byte is refused in notation. The other 223 characters must
    // survive, "<" among them by way of <lt>.
    if (key != 127) every_character.push_back({key, false});
  }
  EXPECT_EQ(ParseKeyNotation(KeyNotation(every_character)), every_character);
}

TEST(KeyNotation, ShouldTakeNamesInAnyCase) {
  EXPECT_EQ(ParseKeyNotation("<enter><ESC><a-X><pgdn>"),
            Keys({kKeyEnter, kKeyEsc, kKeyAltX, kKeyPgDn}));
}

TEST(KeyNotation, ShouldRejectBadNotation) {
  // Among these are function keys just outside F1 to F10, a name cut off before its ">", and a
  // lone \xc3, which begins a two-byte character that never ends.
  const std::string bad[] = {
      "<",    "abc<Enter", "<>",   "<Foo>", "<F11>", "<F0>",         "<A-y>", "<<Enter>",
      "a\tb", "\x01",      "\x7f", "\xff",  "\xc3",  "\xe2\x82\xac",  // the euro sign is not in
                                                                      // code page 437
  };
  for (const std::string& notation : bad) {
    EXPECT_THROW(ParseKeyNotation(notation), std::invalid_argument) << notation;
  }
}

// The reason names what is wrong: bytes that are no UTF-8 at all, or a
// character code page 437 lacks.
TEST(KeyNotation, ShouldSayWhyAByteIsRefused) {
  const struct {
    const char* notation;
    const char* said;
  } cases[] = {{"ab\xff", "not UTF-8"}, {"\xc3", "not UTF-8"}, {"\xe2\x82\xac", "code page 437"}};
  for (const auto& c : cases) {
    // Caught by hand because EXPECT_THROW checks the type but gives no access to the message.
    try {
      ParseKeyNotation(c.notation);
      ADD_FAILURE() << c.notation << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
    }
  }
}

TEST(KeyNotation, ShouldRefuseToPrintKeysWithoutNotation) {
  EXPECT_THROW(KeyNotation(Keys({1})), std::invalid_argument);
  EXPECT_THROW(KeyNotation(Keys({-30})), std::invalid_argument);
}

}  // namespace
}  // namespace tripex
