// The printed voucher: the report's bytes, printing to a file, and handing
// the report to a stand-in print service put first on PATH.
#include "voucher/voucher_print.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/cp437.h"
#include "scratch_dir.h"
#include "voucher/voucher_weeks.h"
#include "voucher_fixture.h"

namespace tripex {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh scratch folder and puts PATH and the printer
// variables back afterwards.
class PrintTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const char* name : {"PATH", "PRINTER", "LPDEST"}) {
      const char* value = std::getenv(name);
      saved_env_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }

  void TearDown() override {
    for (const auto& [name, value] : saved_env_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    ScratchDirTest::TearDown();
  }

  static std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(report.substr(start, end - start));
    }
    EXPECT_EQ(start, report.size()) << "the report ends in the middle of a line";
    return lines;
  }

  // The report of the first week of run, drawn on its screen.
  static std::string Report(VoucherRun& run) {
    run.Run();
    const WeekTable table =
        BuildWeekTable(run.state.ItemList, ListCount(run.state.ItemList), run.state.Dates, 2026);
    int last_row = 1;
    while (last_row < 24 && run.Row(last_row).rfind("Total Company", 0) != 0) ++last_row;
    std::string report;
    EXPECT_TRUE(
        BuildReport(run.tk, run.state, table.weeks.at(0), ReadVoucherRows(run.tk, last_row), report)
            .ok());
    return report;
  }

  static void SetDescription(TripState& state, const std::string& description) {
    state.TripHeader.replace(10, kDescriptionLength, PadRight(description, kDescriptionLength));
  }

  // Stand-ins for lp and lpstat in a folder of their own, first on PATH.
  void InstallPrintService(int lp_exit, bool default_destination) {
    const fs::path bin = dir_ / "bin";
    fs::create_directory(bin);
    WriteBytes(bin / "lp", "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + (dir_ / "lp.args").string() +
                               "'\n/bin/cat > '" + (dir_ / "lp.input").string() + "'\nexit " +
                               std::to_string(lp_exit) + "\n");
    WriteBytes(bin / "lpstat", default_destination
                                   ? "#!/bin/sh\necho 'system default destination: fake'\n"
                                   : "#!/bin/sh\necho 'no system default destination'\n");
    fs::permissions(bin / "lp", fs::perms::owner_all);
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
  }

  static bool Showed(VoucherRun& run, const std::string& message) {
    return run.waits.str().find(message) != std::string::npos;
  }

  std::vector<std::string> FolderEntries() const { return scratch_->Names(); }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

// A 79-character report line with texts at 1-based columns.
std::string Line79(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line(79, ' ');
  for (const auto& [column, text] : parts) line.replace(column - 1, text.size(), text);
  return line;
}

// Week of Sunday 1 March 2026, in date order.
const std::vector<std::string> kWeekItems = {
    Item("260302", 'P', 'R', 8000, "Hotel Astoria"),
    Item("260302", 'C', 'L', 1250, "Lunch with client"),
    Item("260303", 'P', 'A', 10000, "Cash advance"),
    Item("260303", 'P', 'B', 950, "Breakfast"),
};

TEST_F(PrintTest, ReportHoldsHeadingDescriptionVoucherRowsAndDetail) {
  VoucherRun run("");
  SetItems(run.state, kWeekItems);
  SetDescription(run.state, "Sales visit, " + std::string(66, 'x') + "Zurich");
  const std::vector<std::string> lines = Lines(Report(run));

  std::vector<std::string> expected = {
      "03-14-2026 10:20:30 ABCD0001.EXP",
      "Sales visit, " + std::string(66, 'x'),
      "Zurich",
      "",
  };
  for (int row = 1; row <= 12; ++row) expected.push_back(Cp437ToUtf8(run.Row(row)));
  const std::vector<std::string> detail = {
      "",
      Line79({{2, "Company Employee"}, {30, "Expense Detail:"}}),
      std::string(32, ' ') + "Mon 03/02",
      Line79({{10, "  80.00"}, {18, "Room"}, {38, "Hotel Astoria"}}),
      Line79({{2, "  12.50"}, {18, "Lunch(+Tip)"}, {38, "Lunch with client"}}),
      std::string(32, ' ') + "Tue 03/03",
      Line79({{10, " 100.00"}, {18, "Advance"}, {38, "Cash advance"}}),
      Line79({{10, "   9.50"}, {18, "Breakfast(+Tip)"}, {38, "Breakfast"}}),
      Line79({{1, " =======  ======="}}),
      Line79({{1, "   12.50  -10.50"}}),
      "",
      Line79({{1, "Total Meals/Entertainment=  22.00, Total Other= 180.00, Total Trip= 202.00"}}),
      "\f",
  };
  expected.insert(expected.end(), detail.begin(), detail.end());
  EXPECT_EQ(lines, expected);
  // The copied rows are the voucher itself, box and all.
  EXPECT_EQ(lines[3 + 10],
            "                                                   "
            "│Amount Due Company:   10.50│");
  EXPECT_EQ(lines[3 + 12].rfind("Total Company", 0), 0u);
}

TEST_F(PrintTest, DescriptionIsWrittenInSlicesOf79) {
  struct Case {
    std::string description;
    std::vector<std::string> lines;
  };
  const std::string d79(79, 'd');
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"a", {"a"}},
      {d79, {d79}},
      {d79 + "e", {d79, "e"}},
      {d79 + d79, {d79, d79}},
      {d79 + d79 + "  f  ", {d79, d79, "  f"}},
      {std::string(310, 'g'),
       {std::string(79, 'g'), std::string(79, 'g'), std::string(79, 'g'), std::string(73, 'g')}},
      {"\x81"
       "ber",
       {"über"}},
  };
  for (const Case& c : cases) {
    VoucherRun run("");
    SetItems(run.state, kWeekItems);
    SetDescription(run.state, c.description);
    const std::vector<std::string> lines = Lines(Report(run));
    ASSERT_GT(lines.size(), c.lines.size() + 2);
    const std::vector<std::string> slices(lines.begin() + 1, lines.begin() + 1 + c.lines.size());
    EXPECT_EQ(slices, c.lines) << c.description;
    EXPECT_EQ(lines[1 + c.lines.size()], "") << c.description;
    EXPECT_EQ(lines[2 + c.lines.size()], Cp437ToUtf8(run.Row(1))) << c.description;
  }
}

TEST_F(PrintTest, HeaderFileLinesFollowTheHeading) {
  WriteBytes("ABCD.RPH", "ACME Corp.\r\nTravel desk\nRoom 4\x81");
  VoucherRun run("");
  SetItems(run.state, kWeekItems);
  SetDescription(run.state, "Trip");
  const std::vector<std::string> lines = Lines(Report(run));
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[0], "03-14-2026 10:20:30 ABCD0001.EXP");
  EXPECT_EQ(lines[1], "ACME Corp.");
  EXPECT_EQ(lines[2], "Travel desk");
  EXPECT_EQ(lines[3], "Room 4\x81");  // copied as it stands
  EXPECT_EQ(lines[4], "Trip");
  EXPECT_EQ(lines[5], "");
}

TEST_F(PrintTest, HeaderFileOfAnotherEmployeeIsNotUsed) {
  WriteBytes("WXYZ.RPH", "Someone else\n");
  VoucherRun run("");
  SetItems(run.state, kWeekItems);
  const std::vector<std::string> lines = Lines(Report(run));
  EXPECT_EQ(lines[1], "");
}

TEST_F(PrintTest, PrintsToTheTypedFileAndSaysPrinted) {
  VoucherRun run("PFweek.txt<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  const std::string report = ReadBytes("week.txt");
  const std::vector<std::string> lines = Lines(report);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "03-14-2026 10:20:30 ABCD0001.EXP");
  EXPECT_EQ(lines.back(), "\f");
  EXPECT_NE(report.find("│Amount Due Company:   10.50│"), std::string::npos);
  EXPECT_TRUE(Showed(run, "Printed"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"week.txt"});
  // The week is drawn again.
  EXPECT_EQ(run.Row(3).substr(0, 4), "Room");
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 1 of 1");
}

TEST_F(PrintTest, PrintedRowsCarryTheResidualShownWhenPWasPressed) {
  VoucherRun run("NPFweek2.txt<Enter>");
  SetItems(run.state, {Item("260301", 'C', 'A', 30000), Item("260309", 'P', 'R', 40000)});
  run.Run();
  const std::string report = ReadBytes("week2.txt");
  EXPECT_NE(report.find("Residual From Prior Week: -300.00"), std::string::npos);
  EXPECT_NE(report.find("│Amount Due Employee:  100.00│"), std::string::npos);
  // The redraw after printing has no residual.
  EXPECT_NE(run.Row(7).find("Amount Due Employee:  400.00"), std::string::npos);
}

TEST_F(PrintTest, TrailingBlanksOfTheNameAreDropped) {
  VoucherRun run("PFa b<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a b"});
}

TEST_F(PrintTest, OverwritesAnExistingFile) {
  WriteBytes("old.txt", std::string(100000, 'o'));
  VoucherRun run("PFold.txt<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  const std::string report = ReadBytes("old.txt");
  EXPECT_EQ(report.rfind("03-14-2026", 0), 0u);
  EXPECT_EQ(report.find('o' + std::string(20, 'o')), std::string::npos);
}

TEST_F(PrintTest, CancelledOrEmptyChoicesWriteNothing) {
  // A cancelled menu ends silently; an empty name, Esc at the prompt
  // included, cannot be opened and says so with the blanks as typed.
  const struct {
    const char* keys;
    const char* message;
  } kCases[] = {
      {"P<Esc>", ""},
      {"Pabc<Esc>", ""},
      {"PF<Esc>",
       "\xBA"
       "Error 2 Opening             \xBA"},
      {"PF<Enter>",
       "\xBA"
       "Error 2 Opening             \xBA"},
      {"PF   <Enter>",
       "\xBA"
       "Error 2 Opening             \xBA"},
  };
  for (const auto& c : kCases) {
    VoucherRun run(c.keys);
    SetItems(run.state, kWeekItems);
    run.Run();
    EXPECT_TRUE(FolderEntries().empty()) << c.keys;
    if (*c.message == '\0') {
      EXPECT_TRUE(run.waits.str().empty()) << c.keys;
    } else {
      EXPECT_TRUE(Showed(run, Cp437ToUtf8(c.message))) << c.keys;
    }
    EXPECT_FALSE(Showed(run, "Printed")) << c.keys;
    EXPECT_EQ(run.Row(3).substr(0, 4), "Room") << c.keys;
  }
}

TEST_F(PrintTest, AFileThatCannotBeOpenedGivesItsErrorNumber) {
  VoucherRun run("PFnodir/x.txt<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  // The name as typed: the 12-character field keeps its trailing blank.
  EXPECT_TRUE(Showed(run, Cp437ToUtf8("\xBA"
                                      "Error 2 Opening nodir/x.txt \xBA")));
  EXPECT_FALSE(Showed(run, "Printing"));
  EXPECT_FALSE(Showed(run, "Printed"));
  EXPECT_TRUE(FolderEntries().empty());
  EXPECT_EQ(run.Row(3).substr(0, 4), "Room");
}

TEST_F(PrintTest, AReadOnlyFolderIsReportedAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::create_directory("locked");
  WriteBytes("locked/v.txt", "old");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
  VoucherRun run("PFlocked/v.txt<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  fs::permissions("locked", fs::perms::owner_all);
  EXPECT_TRUE(Showed(run, "Error 13 Opening locked/v.txt"));
  EXPECT_FALSE(Showed(run, "Printed"));
  EXPECT_EQ(ReadBytes("locked/v.txt"), "old");
}

// A write that fails after the file was opened (here: over the file size
// limit) is reported with the system's text, and nothing is left behind.
TEST_F(PrintTest, AFailedWriteIsReportedAndLeavesNoFile) {
  WriteBytes("full.txt", "old");
  VoucherRun run("PFfull.txt<Enter>");
  SetItems(run.state, kWeekItems);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 100;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  run.Run();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(Showed(run, "Error " + std::string(std::strerror(EFBIG)) + " Printing full.txt"));
  EXPECT_FALSE(Showed(run, "Opening"));
  EXPECT_FALSE(Showed(run, "Printed"));
  EXPECT_EQ(ReadBytes("full.txt"), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"full.txt"});
  EXPECT_EQ(run.Row(3).substr(0, 4), "Room");
}

TEST_F(PrintTest, HandsTheReportToThePrintService) {
  InstallPrintService(0, true);
  VoucherRun run("PP");
  SetItems(run.state, kWeekItems);
  run.Run();
  const std::string input = ReadBytes(dir_ / "lp.input");
  const std::vector<std::string> lines = Lines(input);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "03-14-2026 10:20:30 ABCD0001.EXP");
  EXPECT_EQ(lines.back(), "\f");
  EXPECT_NE(input.find("Expense Detail:"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir_ / "lp.args"), "\n");
  EXPECT_TRUE(Showed(run, "Printed"));
}

TEST_F(PrintTest, PrintServiceFailureGivesItsCode) {
  InstallPrintService(3, true);
  VoucherRun run("PP");
  SetItems(run.state, kWeekItems);
  run.Run();
  EXPECT_TRUE(fs::exists(dir_ / "lp.input"));
  EXPECT_TRUE(Showed(run, "Error 3 Opening LPT1"));
  EXPECT_FALSE(Showed(run, "Printed"));
}

TEST_F(PrintTest, PrinterNotReadySendsNothing) {
  InstallPrintService(0, false);
  VoucherRun run("PP");
  SetItems(run.state, kWeekItems);
  run.Run();
  EXPECT_TRUE(Showed(run, "Printer Not Ready"));
  EXPECT_FALSE(fs::exists(dir_ / "lp.input"));
  EXPECT_FALSE(Showed(run, "Printed"));

  // No print service at all.
  fs::create_directory(dir_ / "empty");
  setenv("PATH", (dir_ / "empty").c_str(), 1);
  VoucherRun none("PP");
  SetItems(none.state, kWeekItems);
  none.Run();
  EXPECT_TRUE(Showed(none, "Printer Not Ready"));
  EXPECT_EQ(none.Row(3).substr(0, 4), "Room");
}

}  // namespace
}  // namespace tripex
