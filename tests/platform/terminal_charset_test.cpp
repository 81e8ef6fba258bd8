// The terminal's character set as tables: what each screen character is sent
// as in a locale's set, and what bytes typed in it come in as. The sets are
// the system's own (iconv), as a terminal under that locale has them.
#include "platform/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace tripex {
namespace {

// xterm's acsc: every line-drawing letter but the arrows, the block and the
// board of squares, each as itself.
constexpr char kXtermAcsc[] = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
// The Linux console's: the arrows and the block too.
constexpr char kLinuxAcsc[] = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TEST(TerminalCharset, Utf8PrefixesDecodeStrictly) {
  struct Case {
    const char* label;
    std::string bytes;
    DecodedCharacter want;
  };
  const Case cases[] = {
      {"ASCII", "ab", {U'a', 1}},
      {"two bytes", "\xc3\xa9x", {U'é', 2}},
      {"three bytes", "\xe2\x82\xac", {U'€', 3}},
      {"four bytes", "\xf0\x9f\x98\x80", {U'\U0001F600', 4}},
      {"a lead byte alone", "\xc3", {kNoCharacter, 0}},
      {"two of three", "\xe2\x82", {kNoCharacter, 0}},
      {"cut by a letter",
       "\xe2\x82"
       "a",
       {kNoCharacter, 2}},
      {"a stray continuation", "\x80", {kNoCharacter, 1}},
      {"overlong slash", "\xc0\xaf", {kNoCharacter, 1}},
      {"overlong three", "\xe0\x80\x80", {kNoCharacter, 1}},
      {"a surrogate", "\xed\xa0\x80", {kNoCharacter, 1}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {kNoCharacter, 1}},
      {"never UTF-8", "\xff", {kNoCharacter, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8Prefix(c.bytes), c.want) << c.label;
  }
}

TEST(TerminalCharset, LocaleNamesGiveTheirCharacterSet) {
  struct Case {
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"en_US.UTF-8", "UTF-8"},
      {"de_DE.utf8@euro", "UTF-8"},
      {"C.UTF-8", "UTF-8"},
      {"fr_CA.ISO-8859-1", "ISO-8859-1"},
      {"de_DE.iso885915@euro", "ISO-8859-15"},
      {"ru_RU.koi8r", "KOI8-R"},
      {"ja_JP.eucJP", "eucJP"},
      {"C", ""},
      {"POSIX", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CodesetOfLocaleName(c.name), c.want) << c.name;
}

// The code points that bytes typed in codeset come in as.
std::u32string Typed(const std::string& codeset, const std::string& bytes) {
  const Charset charset(codeset);
  TypedBytes typed(charset);
  std::vector<char32_t> out;
  for (char byte : bytes) typed.Add(static_cast<unsigned char>(byte), out);
  typed.Interrupt(out);
  return std::u32string(out.begin(), out.end());
}

TEST(TerminalCharset, TypedBytesComeInAsTheSetsCharacters) {
  constexpr char32_t kNo = kNoCharacter;
  struct Case {
    const char* codeset;
    std::string bytes;
    std::u32string want;
  };
  const Case cases[] = {
      {"UTF-8",
       "Z\xc3\xbcrich \xc2\xbd \xc2\xa3"
       "5",
       U"Zürich ½ £5"},
      {"UTF-8", "\xe2\x82\xac!", U"€!"},
      {"UTF-8",
       "\xe2\x82"
       "a",
       {kNo, U'a'}},             // one refusal for the broken character
      {"UTF-8", "\xc3", {kNo}},  // cut short by what follows
      {"UTF-8",
       "\x1b"
       "x\r",
       U"\x1bx\r"},
      {"ISO-8859-1", "caf\xe9 \xbd \xa3", U"café ½ £"},
      {"ISO-8859-15", "\xa4", U"€"},
      {"KOI8-R", "\xc1\xc2", U"аб"},
      {"ANSI_X3.4-1968", "caf\xe9", {U'c', U'a', U'f', kNo}},
      {"NO-SUCH-CHARSET", "a\xe9", {U'a', kNo}},  // taken for ASCII
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Typed(c.codeset, c.bytes), c.want) << c.codeset << " " << c.bytes;
  }
}

// What the code page 437 character ch is sent as.
GlyphOutput SentFor(const GlyphTable& table, std::uint8_t ch) {
  return table.Of(Cp437ToUnicode(ch));
}

TEST(TerminalCharset, EachScreenCharacterGoesOutInTheSetOrTheLineDrawingSet) {
  const Charset utf8("UTF-8");
  const Charset latin1("ISO-8859-1");
  const Charset koi8("KOI8-R");
  const Charset ascii("ANSI_X3.4-1968");
  const GlyphTable utf8_table(utf8, kXtermAcsc);
  const GlyphTable latin1_xterm(latin1, kXtermAcsc);
  const GlyphTable koi8_xterm(koi8, kXtermAcsc);
  const GlyphTable ascii_xterm(ascii, kXtermAcsc);
  const GlyphTable ascii_linux(ascii, kLinuxAcsc);
  const GlyphTable ascii_plain(ascii, "");
  struct Case {
    const char* label;
    const GlyphTable& table;
    std::uint8_t ch;
    GlyphOutput want;
  };
  const Case cases[] = {
      {"UTF-8 frame", utf8_table, 186, {"\xe2\x95\x91", false}},
      {"UTF-8 letter", utf8_table, 130, {"\xc3\xa9", false}},
      {"Latin-1 letter", latin1_xterm, 130, {"\xe9", false}},
      {"Latin-1 pound", latin1_xterm, 156, {"\xa3", false}},
      {"Latin-1 no-break space", latin1_xterm, 255, {"\xa0", false}},
      {"Latin-1 double line", latin1_xterm, 186, {"x", true}},
      {"Latin-1 double corner", latin1_xterm, 201, {"l", true}},
      {"Latin-1 mixed corner", latin1_xterm, 214, {"l", true}},
      {"Latin-1 tee", latin1_xterm, 194, {"w", true}},
      {"Latin-1 shade", latin1_xterm, 177, {"a", true}},
      {"Latin-1 alpha", latin1_xterm, 224, {"?", false}},
      {"KOI8-R double line, its own", koi8_xterm, 205, {"\xa0", false}},
      {"ASCII letter", ascii_xterm, 130, {"?", false}},
      {"ASCII plus-minus", ascii_xterm, 241, {"g", true}},
      {"ASCII pound", ascii_xterm, 156, {"}", true}},
      {"ASCII arrow xterm lacks", ascii_xterm, 24, {"^", false}},
      {"ASCII arrow the console has", ascii_linux, 24, {"-", true}},
      {"ASCII block", ascii_linux, 219, {"0", true}},
      {"ASCII no-break space", ascii_xterm, 255, {" ", false}},
      {"no acsc: line", ascii_plain, 205, {"-", false}},
      {"no acsc: double line", ascii_plain, 186, {"|", false}},
      {"no acsc: corner", ascii_plain, 187, {"+", false}},
      {"no acsc: shade", ascii_plain, 176, {":", false}},
      {"ASCII itself", ascii_plain, 'A', {"A", false}},
      {"code 0 is a blank", ascii_plain, 0, {" ", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(SentFor(c.table, c.ch), c.want) << c.label;
  EXPECT_FALSE(utf8_table.UsesLineDrawing());
  EXPECT_TRUE(latin1_xterm.UsesLineDrawing());
  EXPECT_FALSE(ascii_plain.UsesLineDrawing());
}

// Whatever the set, every screen character is one character of it, so that
// the screen never shifts: one byte in a single-byte set.
TEST(TerminalCharset, EveryScreenCharacterIsOneCellInASingleByteSet) {
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-15", "KOI8-R"}) {
    const Charset charset(codeset);
    const GlyphTable table(charset, kXtermAcsc);
    for (int ch = 0; ch < 256; ++ch) {
      const GlyphOutput sent = SentFor(table, static_cast<std::uint8_t>(ch));
      EXPECT_EQ(sent.bytes.size(), 1u) << codeset << " character " << ch;
      if (!sent.line_drawing) {
        EXPECT_NE(charset.Decode(sent.bytes).code_point, kNoCharacter) << codeset << " " << ch;
      }
    }
  }
}

}  // namespace
}  // namespace tripex
