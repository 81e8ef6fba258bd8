// The voucher report as a PDF, from --report --pdf and from Print To File:
// read back by poppler's tools, it holds the text report's lines, a page a
// week, with its title, author, paper and an embedded monospace font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110001.EXP";

// Two weeks of March 2026; the second carries the first's residual.
void WriteTrip(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(Header(kId, "260301", "Spring sales tour"),
                                 {Item("260301", 'P', 'A', 30000, "Advance from cashier"),
                                  Item("260302", 'P', 'R', 10000, "Hotel"),
                                  Item("260303", 'C', 'L', 1250, "Team lunch"),
                                  Item("260308", 'P', 'R', 8000, "Caf\x82 du Parc"),
                                  Item("260309", 'P', 'D', 3000)}));
}

// The lines of a text with LF or CR LF line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool HavePoppler() {
  return OnPath("pdftotext") && OnPath("pdfinfo") && OnPath("pdffonts");
}

CommandRun Tripex(const Scratch& scratch, std::vector<std::string> args,
                  std::vector<std::string> environment = {}) {
  args.insert(args.begin(), TripexPath());
  CommandOptions options;
  options.environment = std::move(environment);
  return RunIn(scratch, args, options);
}

// pdfinfo's value of field ("Pages", "Title", "Page size").
std::string PdfInfo(const Scratch& scratch, const std::string& pdf, const std::string& field) {
  const CommandRun run = RunIn(scratch, {"pdfinfo", pdf});
  EXPECT_EQ(run.exit_status, 0) << pdf << ": " << run.errors;
  for (const std::string& line : Lines(run.output)) {
    if (line.rfind(field + ":", 0) == 0) {
      const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  }
  return "";
}

// The lines of a text with runs of blanks made one and blank lines left out.
// A reader of a PDF gives the lines and their words, not their exact blanks.
// Without headings, each page's first line is left out too: it holds the
// time the report was made, which two runs on the real clock need not share.
enum class Headings { kKept, kLeftOut };
std::vector<std::string> Words(const std::string& text, Headings headings = Headings::kLeftOut) {
  std::vector<std::string> lines;
  bool page_start = true;
  for (std::string line : Lines(text)) {
    if (line.find('\f') != std::string::npos) {
      page_start = true;
      line.erase(0, line.find_last_of('\f') + 1);
    }
    std::string squeezed;
    for (const char ch : line) {
      if (ch == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
      squeezed += ch;
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (squeezed.empty()) continue;
    if (page_start) {
      page_start = false;
      if (headings == Headings::kLeftOut) continue;
    }
    lines.push_back(squeezed);
  }
  return lines;
}

std::string PdfText(const Scratch& scratch, const std::string& pdf) {
  const CommandRun run = RunIn(scratch, {"pdftotext", "-layout", pdf, "-"});
  EXPECT_EQ(run.exit_status, 0) << pdf << ": " << run.errors;
  return run.output;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

const std::vector<std::string> kNoLocale = {"LC_ALL=", "LC_PAPER=", "LANG="};

TEST(PdfReportTest, ReadsBackAsTheTextReportWithAPageAWeek) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext, pdfinfo or pdffonts missing (poppler-utils)";
  Scratch scratch;
  WriteTrip(scratch);
  const CommandRun text = Tripex(scratch, {"--report", kTrip});
  ASSERT_EQ(text.exit_status, 0) << text.errors;
  const CommandRun pdf =
      Tripex(scratch, {"--report", "47110001", "--pdf", "--output", "trip.pdf"}, kNoLocale);
  ASSERT_EQ(pdf.exit_status, 0) << pdf.errors;
  EXPECT_EQ(pdf.errors, "");
  EXPECT_EQ(pdf.output, "");
  ASSERT_EQ(scratch.Read("trip.pdf").substr(0, 5), "%PDF-");

  EXPECT_EQ(PdfInfo(scratch, "trip.pdf", "Pages"), "2");
  EXPECT_EQ(PdfInfo(scratch, "trip.pdf", "Title"), "47110001.EXP, weeks 1-2");
  EXPECT_EQ(PdfInfo(scratch, "trip.pdf", "Author"), kId);
  EXPECT_NE(PdfInfo(scratch, "trip.pdf", "Page size").find("(A4)"), std::string::npos);

  const std::vector<std::string> read = Words(PdfText(scratch, "trip.pdf"));
  EXPECT_EQ(read, Words(text.output));
  // What the lines hold: the week rows, the frame of the amount due, the
  // totals, the description's letter of code page 437.
  for (const char* expected :
       {"03/01 03/02 03/03 03/04 03/05 03/06 03/07 Total", "Room 100.00",
        "Residual From Prior Week", "┌──", "│Amount Due", "Total Trip=", "Café du Parc"}) {
    EXPECT_TRUE(Contains(read, expected)) << expected;
  }
  // The font is in the file: the PDF reads the same on a machine without it.
  const CommandRun fonts = RunIn(scratch, {"pdffonts", "trip.pdf"});
  ASSERT_EQ(fonts.exit_status, 0) << fonts.errors;
  const std::vector<std::string> font_lines = Lines(fonts.output);
  ASSERT_GT(font_lines.size(), 2U) << fonts.output;
  for (std::size_t i = 2; i < font_lines.size(); ++i) {
    if (font_lines[i].empty()) continue;
    EXPECT_NE(font_lines[i].find("Mono"), std::string::npos) << font_lines[i];
    EXPECT_NE(font_lines[i].find(" yes yes yes "), std::string::npos)
        << "embedded, subset, with a Unicode map: " << font_lines[i];
  }

  // One week alone: its page, its title.
  const CommandRun week = Tripex(scratch, {"--report", kTrip, "--week", "2"});
  const CommandRun week_pdf =
      Tripex(scratch, {"--report", kTrip, "--week", "2", "--pdf", "--output", "week.pdf"});
  ASSERT_EQ(week_pdf.exit_status, 0) << week_pdf.errors;
  EXPECT_EQ(PdfInfo(scratch, "week.pdf", "Pages"), "1");
  EXPECT_EQ(PdfInfo(scratch, "week.pdf", "Title"), "47110001.EXP, week 2");
  EXPECT_EQ(Words(PdfText(scratch, "week.pdf")), Words(week.output));
}

TEST(PdfReportTest, PaperIsTheLocalesUnlessPaperSaysOtherwise) {
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo missing (poppler-utils)";
  Scratch scratch;
  WriteTrip(scratch);
  struct Case {
    std::vector<std::string> environment;  // LC_ALL, LC_PAPER, LANG
    std::vector<std::string> options;
    const char* paper;
  };
  const Case cases[] = {
      {{"LC_ALL=", "LC_PAPER=", "LANG="}, {}, "(A4)"},
      {{"LC_ALL=", "LC_PAPER=en_US.UTF-8", "LANG=de_DE.UTF-8"}, {}, "(letter)"},
      {{"LC_ALL=", "LC_PAPER=", "LANG=fr_CA.UTF-8"}, {}, "(letter)"},
      {{"LC_ALL=en_GB.UTF-8", "LC_PAPER=en_US.UTF-8", "LANG="}, {}, "(A4)"},
      {{"LC_ALL=", "LC_PAPER=C", "LANG=en_US.UTF-8"}, {}, "(A4)"},
      {{"LC_ALL=", "LC_PAPER=en_US.UTF-8", "LANG="}, {"--paper", "a4"}, "(A4)"},
      {{"LC_ALL=", "LC_PAPER=", "LANG=de_DE.UTF-8"}, {"--paper", "Letter"}, "(letter)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--report", kTrip, "--pdf", "--output", "paper.pdf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::string label = c.environment[0] + " " + c.environment[1] + " " + c.environment[2] +
                              (c.options.empty() ? "" : " --paper " + c.options[1]);
    const CommandRun run = Tripex(scratch, args, c.environment);
    ASSERT_EQ(run.exit_status, 0) << label << ": " << run.errors;
    EXPECT_NE(PdfInfo(scratch, "paper.pdf", "Page size").find(c.paper), std::string::npos)
        << label << ": " << PdfInfo(scratch, "paper.pdf", "Page size");
  }
}

TEST(PdfReportTest, PrintToFileWritesAPdfForANameEndingInPdf) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo missing (poppler-utils)";
  Scratch scratch;
  WriteTrip(scratch);
  // Week 2 (N), printed (P) to a file (Down, Enter), first as text.
  RunTripex(scratch, "<F2>NP<Down><Enter>W2.TXT<Enter>");
  const std::string text = scratch.Read("W2.TXT");
  ASSERT_NE(text, "");
  for (const std::string name : {"w2.pdf", "W2.PDF"}) {
    const RunResult run = RunTripex(scratch, "<F2>NP<Down><Enter>" + name + "<Enter>");
    EXPECT_TRUE(run.WaitShowed("Printed")) << name;
    ASSERT_EQ(scratch.Read(name).substr(0, 5), "%PDF-") << name;
    EXPECT_EQ(PdfInfo(scratch, name, "Pages"), "1") << name;
    EXPECT_EQ(PdfInfo(scratch, name, "Title"), "47110001.EXP, week 2") << name;
    EXPECT_EQ(PdfInfo(scratch, name, "Author"), kId) << name;
    // Both runs have the one clock of --now: the headings are the same too.
    EXPECT_EQ(Words(PdfText(scratch, name), Headings::kKept), Words(text, Headings::kKept)) << name;
    EXPECT_EQ(Words(PdfText(scratch, name), Headings::kKept).at(0),
              "03-10-2026 09:00:00 47110001.EXP")
        << name;
  }
  // An existing PDF is replaced only after asking, as any file is.
  const std::string before = scratch.Read("w2.pdf");
  const RunResult kept = RunTripex(scratch, "<F2>P<Down><Enter>w2.pdf<Enter><snap><Down><Enter>");
  EXPECT_TRUE(kept.screens[0].Contains("Replace w2.pdf?"));
  EXPECT_EQ(scratch.Read("w2.pdf"), before);
}

// A tripex without its companion says so and writes nothing.
TEST(PdfReportTest, WithoutTripexPdfBesideItNothingIsWritten) {
  Scratch scratch;
  WriteTrip(scratch);
  std::filesystem::create_directory(scratch.Path("bin"));
  const std::string lone = scratch.Path("bin/tripex");
  std::filesystem::copy_file(TripexPath(), lone);
  CommandOptions path;
  path.environment = {"PATH=/usr/bin:/bin"};

  const CommandRun report =
      RunIn(scratch, {lone, "--report", kTrip, "--pdf", "--output", "trip.pdf"}, path);
  EXPECT_EQ(report.exit_status, 1);
  EXPECT_EQ(
      report.errors,
      "tripex: 47110001.EXP: no PDF: tripex-pdf is not installed (beside tripex or on PATH)\n");
  EXPECT_FALSE(scratch.Exists("trip.pdf"));

  const ScratchDir out(ScratchDir::Enter::kNo);
  const std::string waits = (out.Dir() / "waits.txt").string();
  const CommandRun shown = RunIn(
      scratch, {lone, "--keys", "<F2>P<Down><Enter>w1.pdf<Enter>", "--now", kNow, "--waits", waits},
      path);
  EXPECT_EQ(shown.exit_status, 0) << shown.errors;
  EXPECT_NE(
      ReadBytes(waits).find("Not Printed: tripex-pdf is not installed (beside tripex or on PATH)"),
      std::string::npos)
      << ReadBytes(waits);
  EXPECT_FALSE(scratch.Exists("w1.pdf"));
}

// tripex-pdf serves a script too: text with form feeds in, a PDF out.
TEST(PdfCommandTest, MakesAPageForEachFormFeedOfItsInput) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo missing (poppler-utils)";
  Scratch scratch;
  CommandOptions options;
  options.input = "first page\r\n\f\r\nsecond\n\fthird \x82t\x82\n";
  const CommandRun run = RunIn(
      scratch, {"sh", "-c", "'" + PdfCommandPath() + "' --title Three --paper letter > out.pdf"},
      options);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(PdfInfo(scratch, "out.pdf", "Pages"), "3");
  EXPECT_EQ(PdfInfo(scratch, "out.pdf", "Title"), "Three");
  EXPECT_NE(PdfInfo(scratch, "out.pdf", "Page size").find("(letter)"), std::string::npos);
  // A line that is not UTF-8 is code page 437, as a report header file is.
  const std::string text = PdfText(scratch, "out.pdf");
  EXPECT_NE(text.find("third été"), std::string::npos) << text;

  // A long page is printed smaller to stay one sheet, down to a size that
  // can still be read; past that it goes on over another sheet.
  struct Long {
    int lines;
    const char* sheets;
  };
  for (const Long& page : {Long{100, "1"}, Long{250, "3"}}) {
    CommandOptions many;
    for (int line = 1; line <= page.lines; ++line)
      many.input += "line " + std::to_string(line) + "\n";
    const CommandRun long_run =
        RunIn(scratch, {"sh", "-c", "'" + PdfCommandPath() + "' > long.pdf"}, many);
    ASSERT_EQ(long_run.exit_status, 0) << long_run.errors;
    EXPECT_EQ(PdfInfo(scratch, "long.pdf", "Pages"), page.sheets) << page.lines << " lines";
    const std::vector<std::string> read = Lines(PdfText(scratch, "long.pdf"));
    EXPECT_TRUE(Contains(read, "line " + std::to_string(page.lines))) << page.lines << " lines";
  }

  const CommandRun bad = RunIn(scratch, {PdfCommandPath(), "--paper", "a3"});
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_EQ(bad.errors, "tripex-pdf: --paper wants a4 or letter, not 'a3'\n");
}

TEST(PdfReportTest, OptionsThatDoNotGoTogetherAreRefused) {
  Scratch scratch;
  WriteTrip(scratch);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--summary", "--pdf"}, "tripex: --pdf goes with --report\n"},
      {{"--report", kTrip, "--paper", "a4"}, "tripex: --paper goes with --pdf\n"},
      {{"--report", kTrip, "--pdf", "--paper", "a5"},
       "tripex: --paper wants a4 or letter, not 'a5'\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Tripex(scratch, c.args);
    EXPECT_EQ(run.exit_status, 2) << c.message;
    EXPECT_EQ(run.errors, c.message);
    EXPECT_EQ(run.output, "");
  }
}

}  // namespace
}  // namespace tripex::e2e
