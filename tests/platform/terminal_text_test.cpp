// Control characters shown as the screen shows them, for terminals and for
// messages that quote a file.
#include "platform/os/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tripex {
namespace {

struct Case {
  std::string text;
  std::string message;   // ShowControls
  std::string terminal;  // TerminalText
};

TEST(TerminalText, ShouldShowEveryControlCharacterAsItsGlyph) {
  const Case cases[] = {
      {"plain text", "plain text", "plain text"},
      {"\x1b]0;PWN\x07", "\u2190]0;PWN\u2022", "\u2190]0;PWN\u2022"},
      {"\x1b[1;31mred", "\u2190[1;31mred", "\u2190[1;31mred"},
      {"tab\tdel\x7f", "tab\u25cbdel\u2302", "tab\u25cbdel\u2302"},
      {std::string("nul\0x", 5), "nul x", "nul x"},
      // Line ends stay lines on a terminal; a lone CR or a form feed does not.
      {"a\r\nb\n", "a\u266a\u25d9b\u25d9", "a\r\nb\n"},
      {"over\rwrite", "over\u266awrite", "over\u266awrite"},
      {"\f\r\n", "\u2640\u266a\u25d9", "\u2640\r\n"},
      // The C1 controls, as UTF-8 and as lone bytes (an 8-bit CSI).
      {"\xc2\x9b"
       "2J",
       "\u00a22J", "\u00a22J"},
      {"\x9b"
       "2J",
       "\u00a22J", "\u00a22J"},
      {"\x85", "\u00e0", "\u00e0"},
      // Characters of UTF-8 whose later bytes fall in 0x80-0x9F stay whole.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      // Bytes that are no UTF-8 and no control pass as they are.
      {"\xe9t\xc3", "\xe9t\xc3", "\xe9t\xc3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowControls(c.text), c.message) << c.text;
    EXPECT_EQ(TerminalText(c.text), c.terminal) << c.text;
  }
}

}  // namespace
}  // namespace tripex
