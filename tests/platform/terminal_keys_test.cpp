#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal/terminal_charset.h"
#include "table_test.h"

// Last: terminfo's names are macros.
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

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

// The keys of a table and the answers, from bytes as a terminal sends them;
// a '|' stands for the escape wait running out. Fed byte by byte and in
// one piece alike: a read may end anywhere in a sequence.
struct Decoded {
  std::vector<int> keys;
  int margin_mode = -1;
  bool attributes = false;
  bool operator==(const Decoded&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Decoded& decoded) {
  out << "keys";
  for (int key : decoded.keys) out << ' ' << key;
  return out << ", margin mode " << decoded.margin_mode << ", attributes " << decoded.attributes;
}

Decoded DecodeBytes(const std::string& input, bool byte_by_byte,
                    const std::vector<KeySequence>& sequences, const char* charset = "UTF-8",
                    int suspend_byte = -1) {
  const Charset set(charset);
  TerminalInput decoder(set, sequences, suspend_byte);
  Decoded decoded;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('|', start);
    if (end == std::string::npos) end = input.size();
    const std::string_view piece(input.data() + start, end - start);
    if (byte_by_byte) {
      for (char byte : piece) decoder.Add(static_cast<unsigned char>(byte));
    } else {
      decoder.Add(piece);
    }
    if (end < input.size()) decoder.Timeout();
    while (decoder.HasKey()) decoded.keys.push_back(decoder.TakeKey());
    start = end + 1;
  }
  decoded.margin_mode = decoder.MarginModeAnswer();
  decoded.attributes = decoder.AttributesAnswered();
  return decoded;
}

struct BytesCase {
  std::string input;
  std::vector<int> keys;
  int margin_mode = -1;
  bool attributes = false;
};

void ExpectDecoded(const std::vector<BytesCase>& cases, const std::vector<KeySequence>& sequences,
                   const char* charset = "UTF-8", int suspend_byte = -1) {
  ForEachCase(cases, &BytesCase::input, [&](const BytesCase& c) {
    const Decoded want{c.keys, c.margin_mode, c.attributes};
    EXPECT_EQ(DecodeBytes(c.input, false, sequences, charset, suspend_byte), want) << "whole";
    EXPECT_EQ(DecodeBytes(c.input, true, sequences, charset, suspend_byte), want) << "by bytes";
  });
}

TEST(TerminalInput, DecodesTheCommonSequencesAndDropsUnknownOnesWhole) {
  ExpectDecoded(
      {
          {"\033[A\033OB\033[5~\033[6~", {kKeyUp, kKeyDown, kKeyPgUp, kKeyPgDn}},
          {"\033[4~\033OF\033[Z", {kKeyEnd, kKeyEnd, kKeyShiftTab}},
          {"\033OP\033[21~\033[[E", {kKeyF1, kKeyF10, kKeyF5}},  // the Linux console's F5
          // Ctrl-Up, Shift-F1, a pasted text's brackets: none of it typed.
          {"\033[1;5Ax\033[1;2P", {'x'}},
          {"\033[200~hi\033[201~", {'h', 'i'}},
          {"\033O2Sy", {'y'}},
          // A sequence broken by a new Esc: the new one counts.
          {"\033[1\033[B", {kKeyDown}},
          // Cut short by the wait: dropped; what follows is typed anew.
          {"\033[1|~", {'~'}},
          {"\033[", {}},
          // Esc and Alt as before: a lone Esc, Alt-x, Alt-O, Alt-digits.
          {"\033|", {kKeyEsc}},
          {"\033x\033X\0331\0330", {kKeyAltX, kKeyAltX, kKeyF1, kKeyF10}},
          {"\033O|", {-24}},
          {"\033[|", {kKeyEsc, '['}},
          {"\033\033[A", {kKeyEsc, kKeyUp}},
          {"\033\033|", {kKeyEsc, kKeyEsc}},
          // Characters in the terminal's set, and one cut short by a key.
          {"a\xc3\xa9\xe2\x96\x92", {'a', 130, 177}},
          {"\xc3\033[A", {kKeyRefused, kKeyUp}},
          {"\033\xc3\xa9", {kKeyEsc, 130}},
          {"\r\x7f\t", {kKeyEnter, kKeyBackspace, kKeyTab}},
      },
      CommonKeySequences());
}

TEST(TerminalInput, TakesTheStartUpAnswersOutOfTheKeys) {
  ExpectDecoded(
      {
          // xterm: margins recognised, then its attributes.
          {"\033[?69;2$y\033[?64;1;2;6;9;15;18;21;22c", {}, 2, true},
          {"\033[?69;1$y\033[?1;2c", {}, 1, true},
          // A terminal that does not know the mode says 0, or nothing.
          {"\033[?69;0$y\033[?62;22c", {}, 0, true},
          {"\033[?6c", {}, -1, true},
          // Keys typed meanwhile are kept, in their order.
          {"a\033[B\033[?69;4$yb\033[?1;2c\033[Ac", {'a', kKeyDown, 'b', kKeyUp, 'c'}, 4, true},
          // An answer to another mode is none of these.
          {"\033[?70;1$yz", {'z'}},
          // An answer cut by the wait: what came before it is dropped.
          {"\033[?69;|2$y", {'2', '$', 'y'}},
      },
      CommonKeySequences());
}

// A terminfo entry as a table of capabilities, for TerminfoKeySequences.
const char* FakeEntry(const char* name) {
  static const std::map<std::string, const char*> kEntry = {
      {"kcuu1", "\033A"}, {"kf1", "\033[1~"}, {"kf10", "\033[M"},
      {"kbs", "\b"},      {"khome", "\033"},  {"kend", ""},
  };
  const auto found = kEntry.find(name);
  return found == kEntry.end() ? nullptr : found->second;
}

TEST(TerminalInput, ReadsTheKeysOfTheTerminalsOwnEntryFirst) {
  std::vector<KeySequence> sequences = TerminfoKeySequences(FakeEntry);
  // Only what begins with Esc and has more: ^H stays a character.
  ASSERT_EQ(sequences.size(), 3u);
  const std::vector<KeySequence>& common = CommonKeySequences();
  sequences.insert(sequences.end(), common.begin(), common.end());
  ExpectDecoded(
      {
          // ESC A is this terminal's Up, not Alt-A; ESC [ 1 ~ its F1, not Home.
          {"\033A\033[1~\033[M", {kKeyUp, kKeyF1, kKeyF10}},
          {"\033[7~\b", {kKeyHome, kKeyBackspace}},
      },
      sequences);
}

// The entries terminfo has for real terminals.
const char* EntryString(const char* name) {
  const char* text = tigetstr(name);
  return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

TEST(TerminalInput, ReadsTheKeysTerminfoGivesForRealTerminals) {
  struct Case {
    const char* term;
    std::string input;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"vt52", "\033A\033D", {kKeyUp, kKeyLeft}},
      {"cons25", "\033[M\033[V\033[H", {kKeyF1, kKeyF10, kKeyHome}},
      {"rxvt", "\033[7~\033[8~\033[11~", {kKeyHome, kKeyEnd, kKeyF1}},
      {"linux", "\033[[A\033[1~\033[4~", {kKeyF1, kKeyHome, kKeyEnd}},
  };
  ForEachCase(cases, &Case::term, [](const Case& c) {
    int status = 0;
    if (setupterm(c.term, -1, &status) != OK) GTEST_SKIP() << "no terminfo entry for " << c.term;
    std::vector<KeySequence> sequences = TerminfoKeySequences(EntryString);
    del_curterm(cur_term);
    EXPECT_EQ(DecodeBytes(c.input, true, sequences).keys, c.keys);
  });
}

TEST(TerminalInput, GivesTheSuspendCharacterInItsPlace) {
  ExpectDecoded(
      {{"a\x1a\033[B", {'a', kKeySuspend, kKeyDown}}, {"\033\x1a", {kKeyEsc, kKeySuspend}}},
      CommonKeySequences(), "UTF-8", 0x1a);
  // Without a suspend character Ctrl-Z is a key like Ctrl-C.
  ExpectDecoded({{"\x1a", {0x1a}}}, CommonKeySequences());
}

TEST(TerminalInput, ReadsCharactersInTheTerminalsSet) {
  ExpectDecoded({{"\xe9\033[A\xb1", {130, kKeyUp, 241}}}, CommonKeySequences(), "ISO-8859-1");
}

TEST(TerminalInput, ForgetsWhatWasTypedAheadButNotTheAnswers) {
  const Charset utf8("UTF-8");
  TerminalInput decoder(utf8, CommonKeySequences());
  decoder.Add(std::string_view("\033[?69;2$y\033[?1;2cab\033["));
  decoder.Discard();
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.MarginModeAnswer(), 2);
  decoder.Add(std::string_view("A"));
  EXPECT_EQ(decoder.TakeKey(), 'A');
}

}  // namespace
}  // namespace tripex
