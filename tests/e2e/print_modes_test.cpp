// tripex --report, --export and --summary: the voucher report against what
// the voucher's P writes to a file, and the exports read back by the tools
// they are made for (Python's csv module, hledger).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"
#include "table_test.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110001.EXP";

// Three weeks of March 2026. The advance of week 1 is more than its
// expenses, so weeks 2 and 3 carry a residual.
void WriteTrip(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(Header(kId, "260301", "Spring sales tour"),
                                 {Item("260301", 'P', 'A', 30000, "Advance from cashier"),
                                  Item("260302", 'P', 'R', 10000, "Hotel"),
                                  Item("260303", 'C', 'L', 1250, "Team, \"working\" lunch"),
                                  Item("260308", 'P', 'R', 8000, "Caf\x82 du Parc"),
                                  Item("260309", 'P', 'D', 3000),
                                  Item("260316", 'P', 'G', 2000, "  Shell, I-90  "),
                                  Item("260317", 'C', 'F', 40000, "Air ORD-BOS")}));
}

CommandRun Tripex(const Scratch& scratch, std::vector<std::string> args) {
  args.insert(args.begin(), TRIPEX_BINARY);
  return RunIn(scratch, args);
}

// The report without the date and time line that opens each week.
std::string WithoutDateLines(const std::string& report) {
  std::string kept;
  bool at_week_start = true;
  for (const std::string& line : CrLfLines(report)) {
    if (!at_week_start) kept += line + "\r\n";
    at_week_start = line == "\f";
  }
  return kept;
}

TEST(ReportModeTest, GivesTheBytesThatPWritesToAFileForEveryWeek) {
  Scratch scratch;
  WriteTrip(scratch);
  scratch.Write("4711.RPH", "Acme Sales\r\nCost centre 42\r\n");
  std::string printed_weeks;
  for (int week = 1; week <= 3; ++week) {
    const std::string file = "W" + std::to_string(week) + ".TXT";
    // The trip opens at once; N pages on, P prints to the file typed.
    RunTripex(scratch, "<F2>" + Repeat("N", week - 1) + "P<Down><Enter>" + file + "<Enter>");
    const std::string printed = scratch.Read(file);
    ASSERT_NE(printed, "") << file;
    printed_weeks += printed;

    const CommandRun report = Tripex(scratch, {"--report", kTrip, "--week", std::to_string(week)});
    EXPECT_EQ(report.exit_status, 0) << report.errors;
    EXPECT_EQ(report.errors, "");
    EXPECT_EQ(CrLfLines(report.output).at(0).substr(20), kTrip);
    EXPECT_EQ(WithoutDateLines(report.output), WithoutDateLines(printed)) << "week " << week;
  }
  EXPECT_NE(printed_weeks.find("Residual From Prior Week"), std::string::npos);

  const CommandRun all = Tripex(scratch, {"--report", "47110001"});
  EXPECT_EQ(all.exit_status, 0) << all.errors;
  EXPECT_EQ(WithoutDateLines(all.output), WithoutDateLines(printed_weeks));
  const CommandRun to_file = Tripex(scratch, {"--report", kTrip, "--output", "ALL.TXT"});
  EXPECT_EQ(to_file.exit_status, 0) << to_file.errors;
  EXPECT_EQ(to_file.output, "");
  EXPECT_EQ(WithoutDateLines(scratch.Read("ALL.TXT")), WithoutDateLines(printed_weeks));
}

TEST(ReportModeTest, SaysWhatIsWrongAndWritesNothing) {
  Scratch scratch;
  WriteTrip(scratch);
  scratch.Write("SHORT.EXP", "4711260301");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--report", kTrip, "--week", "4", "--output", "OUT.TXT"},
       "tripex: 47110001.EXP: there is no week 4: the trip has 3 weeks\n"},
      {{"--report", "MISSING", "--output", "OUT.TXT"},
       "tripex: cannot read MISSING.EXP: No such file or directory\n"},
      {{"--export", "csv", "SHORT.EXP", "--output", "OUT.TXT"},
       "tripex: SHORT.EXP is not a trip file: it is shorter than a trip header\n"},
  };
  ForEachCase(cases, &Case::args, [&](const Case& c) {
    const CommandRun run = Tripex(scratch, c.args);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, c.message);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(scratch.Exists("OUT.TXT"));
  });
  // A folder for the output cannot be replaced by it.
  std::filesystem::create_directory(scratch.Path("OUT.TXT"));
  const CommandRun run = Tripex(scratch, {"--summary", "--output", "OUT.TXT"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.errors.find("tripex: cannot write OUT.TXT: "), std::string::npos) << run.errors;
}

// --output goes where a shell's ">" would send it, and never over a file
// tripex keeps.
TEST(ReportModeTest, OutputFollowsLinksWritesPipesAndSparesTheFilesTripexKeeps) {
  namespace fs = std::filesystem;
  Scratch scratch;
  WriteTrip(scratch);
  scratch.Write("4711.RPH", "Acme\r\n");
  const std::string summary = Tripex(scratch, {"--summary"}).output;
  ASSERT_NE(summary, "");

  scratch.Write("REAL.TXT", "old");
  fs::create_symlink("REAL.TXT", scratch.Path("LINK.TXT"));
  fs::create_symlink("made.txt", scratch.Path("NEW.LNK"));
  for (const std::string name : {"LINK.TXT", "NEW.LNK"}) {
    const CommandRun run = Tripex(scratch, {"--summary", "--output", name});
    EXPECT_EQ(run.exit_status, 0) << name << ": " << run.errors;
    EXPECT_TRUE(fs::is_symlink(scratch.Path(name))) << name;
  }
  EXPECT_EQ(scratch.Read("REAL.TXT"), summary);
  EXPECT_EQ(scratch.Read("made.txt"), summary);

  // A FIFO (or a terminal, or /dev/stdout) is written as it stands.
  ASSERT_EQ(mkfifo(scratch.Path("PIPE").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = ReadBytes(scratch.Path("PIPE")); });
  const CommandRun to_pipe = Tripex(scratch, {"--summary", "--output", "PIPE"});
  reader.join();
  EXPECT_EQ(to_pipe.exit_status, 0) << to_pipe.errors;
  EXPECT_EQ(piped, summary);
  EXPECT_EQ(fs::status(scratch.Path("PIPE")).type(), fs::file_type::fifo);

  fs::create_symlink(kTrip, scratch.Path("TRIP.LNK"));
  const std::vector<std::string> kept = {kTrip, "EXP.SET", "4711.RPH", "TRIP.LNK",
                                         "../" + scratch.Dir().filename().string() + "/EXP.SET"};
  const std::string trip = scratch.Read(kTrip);
  const std::string settings = scratch.Read("EXP.SET");
  for (const std::string& name : kept) {
    const CommandRun run = Tripex(scratch, {"--export", "csv", kTrip, "--output", name});
    EXPECT_EQ(run.exit_status, 1) << name;
    EXPECT_EQ(run.errors, "tripex: will not write over " + name + ": it is a file tripex keeps\n");
  }
  EXPECT_EQ(scratch.Read(kTrip), trip);
  EXPECT_EQ(scratch.Read("EXP.SET"), settings);
  EXPECT_EQ(scratch.Read("4711.RPH"), "Acme\r\n");
}

TEST(ExportModeTest, CsvReadsBackInPythonsCsvModule) {
  if (!OnPath("python3")) GTEST_SKIP() << "python3 is not installed";
  Scratch scratch;
  WriteTrip(scratch);
  const CommandRun csv = Tripex(scratch, {"--export", "csv", kTrip});
  ASSERT_EQ(csv.exit_status, 0) << csv.errors;
  // Rows as Python reads them, fields separated by the unit separator.
  const CommandRun python = RunIn(
      scratch,
      {"python3", "-c",
       "import csv, io, sys\n"
       "rows = csv.reader(io.TextIOWrapper(sys.stdin.buffer, 'utf-8', newline=''), strict=True)\n"
       "for row in rows: print('\\x1f'.join(row))\n"},
      {csv.output});
  ASSERT_EQ(python.exit_status, 0) << python.errors;
  EXPECT_EQ(python.output,
            "date\x1f" "allocation\x1ftype\x1ftype_name\x1f" "amount\x1f" "description\n"
            "2026-03-01\x1fP\x1f" "A\x1f" "Advance\x1f" "300.00\x1f" "Advance from cashier\n"
            "2026-03-02\x1fP\x1fR\x1fRoom\x1f" "100.00\x1fHotel\n"
            "2026-03-03\x1f" "C\x1fL\x1fLunch(+Tip)\x1f" "12.50\x1fTeam, \"working\" lunch\n"
            "2026-03-08\x1fP\x1fR\x1fRoom\x1f" "80.00\x1f" "Caf\u00e9 du Parc\n"
            "2026-03-09\x1fP\x1f" "D\x1f" "Dinner(+Tip)\x1f" "30.00\x1f\n"
            "2026-03-16\x1fP\x1fG\x1fGas\x1f" "20.00\x1fShell, I-90\n"
            "2026-03-17\x1f" "C\x1f" "F\x1f" "Fares(Air etc)\x1f" "400.00\x1f" "Air ORD-BOS\n");
}

// Cents of a decimal amount as hledger and the report print it ("-1,234.50",
// and "   .00" for a zero in the report).
long long Cents(std::string text) {
  std::erase(text, ',');
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  long long cents = whole.empty() ? 0 : std::stoll(whole) * 100;
  if (point != std::string::npos) cents += std::stoll((text.substr(point + 1) + "00").substr(0, 2));
  return negative ? -cents : cents;
}

TEST(ExportModeTest, JournalReadsBackInHledgerWithTheVouchersTotals) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  Scratch scratch;
  WriteTrip(scratch);
  const CommandRun journal = Tripex(scratch, {"--export", "journal", kTrip});
  ASSERT_EQ(journal.exit_status, 0) << journal.errors;
  const CommandRun balance =
      RunIn(scratch, {"hledger", "-f", "-", "balance", "--flat", "--no-total"}, {journal.output});
  ASSERT_EQ(balance.exit_status, 0) << balance.errors;
  std::map<std::string, long long> accounts;
  std::istringstream lines(balance.output);
  std::string amount, account;
  while (lines >> amount >> account) accounts[account] = Cents(amount);

  // The report's detail totals, week by week: company, then employee.
  const CommandRun report = Tripex(scratch, {"--report", kTrip});
  long long company = 0, employee = 0;
  const std::vector<std::string> report_lines = CrLfLines(report.output);
  for (std::size_t i = 0; i + 1 < report_lines.size(); ++i) {
    if (report_lines[i].rfind(" =======  =======", 0) != 0) continue;
    std::istringstream totals(report_lines[i + 1]);
    std::string company_text, employee_text;
    totals >> company_text >> employee_text;
    company += Cents(company_text);
    employee += Cents(employee_text);
  }
  EXPECT_EQ(company, 41250);
  EXPECT_EQ(employee, -7000);
  EXPECT_EQ(accounts["liabilities:company-card"], -company);
  EXPECT_EQ(accounts["liabilities:employee"], -employee);
  EXPECT_EQ(accounts["assets:advances"], -30000);
  EXPECT_EQ(accounts["expenses:travel:room"], 18000);
  EXPECT_EQ(accounts["expenses:travel:fares"], 40000);
  EXPECT_EQ(accounts.count("expenses:travel:advance"), 0u);
}

TEST(SummaryModeTest, ListsEveryTripOfTheFolderAsTextAndCsv) {
  Scratch scratch;
  WriteTrip(scratch);
  // The start date is the first item's, as every save makes it.
  std::string header = Header(kId, "260405", "Second trip");
  header.replace(320, 4, "\x04\x0b\x04\x0c");
  scratch.Write("47110002.EXP", TripBytes(header, {Item("260406", 'C', 'K', 12345)}));
  scratch.Write("47110003.EXP", "cut");
  const CommandRun text = Tripex(scratch, {"--summary"});
  EXPECT_EQ(text.exit_status, 1);
  EXPECT_EQ(text.errors, "tripex: 47110003.EXP is not a trip file: it is shorter than a trip header\n");
  EXPECT_EQ(text.output,
            "name          start       items   personal    company  submissions"
            "                    description\n"
            "47110001.EXP  2026-03-01      7     230.00     412.50  -"
            "                              Spring sales tour\n"
            "47110002.EXP  2026-04-06      1       0.00     123.45  04-11,04-12"
            "                    Second trip\n");
  const CommandRun csv = Tripex(scratch, {"--summary", "--csv"});
  EXPECT_EQ(csv.output,
            "name,start_date,items,personal,company,submissions,description\r\n"
            "47110001.EXP,2026-03-01,7,230.00,412.50,,Spring sales tour\r\n"
            "47110002.EXP,2026-04-06,1,0.00,123.45,04-11 04-12,Second trip\r\n");
}

}  // namespace
}  // namespace tripex::e2e
