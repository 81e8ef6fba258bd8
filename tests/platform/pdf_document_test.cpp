// The PDF document's pages as tripex-pdf reads them, and the paper the
// locale asks for.
#include "platform/os/pdf_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tripex {
namespace {

using Pages = std::vector<std::vector<std::string>>;

TEST(PdfPagesTest, AFormFeedLineEndsAPage) {
  struct Case {
    const char* label;
    std::string text;
    Pages pages;
  };
  // A line ends at LF or CR LF, and text after the last line end still counts as a line. The line
  // end right after a form feed belongs to it and opens no blank line, so "a\n\f\n\f\nb\n" gives
  // {a}, {}, {b}. A form feed at the very end starts no further page.
  const Case cases[] = {
      {"the report's CR LF and form feed lines",
       "a\r\nb\r\n\f\r\nc\r\n\f\r\n",
       {{"a", "b"}, {"c"}}},
      {"no form feed at the end", "a\nb\n", {{"a", "b"}}},
      {"a last line without its line end", "a\nb", {{"a", "b"}}},
      {"blank lines are kept", "a\n\n\nb\n\f\n", {{"a", "", "", "b"}}},
      {"an empty page between two", "a\n\f\n\f\nb\n", {{"a"}, {}, {"b"}}},
      {"a form feed inside a line ends the page there", "a\fb\n", {{"a"}, {"b"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePdfPages(c.text), c.pages) << c.label;
}

TEST(PdfPagesTest, EncodedPagesDecodeAsTheyWereAndControlsCannotBreakThem) {
  const Pages pages = {{"01-03-2027 12340001.EXP", "", "┌──┐ Café"}, {}, {"Total Trip=  12.00"}};
  EXPECT_EQ(DecodePdfPages(EncodePdfPages(pages)), pages);
  // Form feed, CR, tab and escape each become one space, the last leaving the space after "d".
  // Kept as it was, the form feed would split the page when decoded.
  EXPECT_EQ(EncodePdfPages({{"a\fb\rc\td\x1b"}}), "a b c d \n\f\n");
}

TEST(LocalePaperTest, LetterWhereTheLocalesTerritoryUsesIt) {
  struct Case {
    const char* lc_all;
    const char* lc_paper;
    const char* lang;
    PaperSize paper;
  };
  // LC_ALL wins over LC_PAPER, and that over LANG; an empty value counts as unset. C and POSIX
  // name no territory and give A4, so POSIX in LC_PAPER still hides en_US in LANG.
  const Case cases[] = {
      {"", "", "", PaperSize::kA4},
      {"", "", "C.UTF-8", PaperSize::kA4},
      {"", "", "en_US.UTF-8", PaperSize::kLetter},
      {"", "", "de_DE.UTF-8@euro", PaperSize::kA4},
      {"", "en_CA.UTF-8", "de_DE.UTF-8", PaperSize::kLetter},
      {"", "de_DE.UTF-8", "en_US.UTF-8", PaperSize::kA4},
      {"en_GB.UTF-8", "en_US.UTF-8", "en_US.UTF-8", PaperSize::kA4},
      {"es_MX", "", "", PaperSize::kLetter},
      {"", "POSIX", "en_US.UTF-8", PaperSize::kA4},
  };
  for (const Case& c : cases) {
    Environment environment;
    environment.Set("LC_ALL", c.lc_all);
    environment.Set("LC_PAPER", c.lc_paper);
    environment.Set("LANG", c.lang);
    EXPECT_EQ(LocalePaper(environment), c.paper)
        << "LC_ALL=" << c.lc_all << " LC_PAPER=" << c.lc_paper << " LANG=" << c.lang;
  }
}

TEST(LocalePaperTest, PaperNamesReadInAnyCase) {
  // Starting from A4 makes the first parse prove that it writes the result.
  PaperSize paper = PaperSize::kA4;
  EXPECT_TRUE(ParsePaperName("LETTER", paper));
  EXPECT_EQ(paper, PaperSize::kLetter);
  EXPECT_STREQ(PaperName(paper), "letter");
  EXPECT_TRUE(ParsePaperName("a4", paper));
  EXPECT_EQ(paper, PaperSize::kA4);
  EXPECT_FALSE(ParsePaperName("a5", paper));
  EXPECT_FALSE(ParsePaperName("", paper));
}

}  // namespace
}  // namespace tripex
