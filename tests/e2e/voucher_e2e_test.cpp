// The voucher opened with F2 from the grid of a trip, run whole: its cells,
// the residual carried with N, weeks across a month and a year end, and the
// printed report, to a file and to a stand-in print service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/utf8_text.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr int kRed = 0x1C;
constexpr int kWhite = 0x1F;
constexpr int kFrame = 0x1F;  // the colour scheme's frame attribute

// Amounts of day d (1 = Sunday) start at this column; the totals at 73.
int DayColumn(int day) {
  return 8 * day + 9;
}
constexpr int kTotalColumn = 73;

void WriteTrip(const Scratch& scratch, const std::string& start_date,
               const std::vector<std::string>& items, const std::string& description = "") {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(Header(kId, start_date, description), items));
}

std::string At(const Screen& screen, int row, int column, int width) {
  return CellText(screen.Row(row), column, width);
}

// True when every cell of row from column on, width cells, has attribute.
bool AllCells(const Screen& attrs, int row, int column, int width, int attribute) {
  for (int c = column; c < column + width; ++c) {
    if (AttributeAt(attrs, row, c) != attribute) return false;
  }
  return true;
}

std::string Amount(std::int32_t cents) {
  return FormatAmount7(cents);
}

// Rows 1-24: the voucher without the status line and its running clock.
std::string VoucherText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= 24; ++row) text += screen.Row(row) + "\n";
  return text;
}

// The boxed amount due: three rows ending at column 80.
struct DueBox {
  std::string middle;
  int column = 0;
};

DueBox ExpectedBox(const std::string& label, std::int32_t cents) {
  const std::string text = label + Amount(cents);
  return {"\u2502" + text + "\u2502", 81 - static_cast<int>(text.size() + 2)};
}

TEST(VoucherE2eTest, PersonalAndCompanyItemsOfOneTypeAndDayNetInOneCell) {
  Scratch scratch;
  WriteTrip(scratch, "260308",
            {Item("260308", 'P', 'L', 1000, "Own lunch"), Item("260308", 'C', 'L', 1500, "Paid"),
             Item("260310", 'P', 'R', 8000, "Hotel")});
  const RunResult run = RunTripex(scratch, "<F2><snap>");
  const Screen& screen = run.screens[0];
  const Screen& attrs = run.attrs[0];
  const int lunch = screen.RowOf("Lunch");
  ASSERT_EQ(lunch, 4) << screen.Text();
  // 10.00 personal against 15.00 company: 5.00 company spending on Sunday.
  EXPECT_EQ(At(screen, lunch, DayColumn(1), 8), Amount(500) + "c");
  EXPECT_TRUE(AllCells(attrs, lunch, DayColumn(1), 8, kFrame));
  EXPECT_EQ(At(screen, lunch, kTotalColumn, 7), "       ");
  const int personal = screen.RowOf("Total Pers");
  EXPECT_EQ(personal, 6);
  EXPECT_EQ(At(screen, personal, DayColumn(1), 7), "       ");
  EXPECT_EQ(At(screen, personal, DayColumn(3), 7), Amount(8000));
  EXPECT_EQ(At(screen, personal, kTotalColumn, 7), Amount(8000));
  const int company = screen.RowOf("Total Company");
  ASSERT_GT(company, 0);
  EXPECT_EQ(At(screen, company, DayColumn(1), 7), Amount(500));
  EXPECT_EQ(At(screen, company, kTotalColumn, 7), Amount(500));
  EXPECT_TRUE(AllCells(attrs, company, 1, 13, kFrame));
  EXPECT_TRUE(AllCells(attrs, company, DayColumn(1), 7, kFrame));
  EXPECT_TRUE(AllCells(attrs, company, kTotalColumn, 7, kFrame));
  const DueBox box = ExpectedBox("Amount Due Employee: ", 8000);
  EXPECT_EQ(At(screen, company - 2, box.column, 30), box.middle);
  EXPECT_TRUE(AllCells(attrs, company - 2, box.column, 30, kWhite));
}

class VoucherAdvanceTest : public ::testing::TestWithParam<char> {};

TEST_P(VoucherAdvanceTest, IsNegativeWhateverItsFlag) {
  Scratch scratch;
  WriteTrip(scratch, "260308", {Item("260309", GetParam(), 'A', 10000, "Cash")});
  const RunResult run = RunTripex(scratch, "<F2><snap>");
  const Screen& screen = run.screens[0];
  const Screen& attrs = run.attrs[0];
  ASSERT_EQ(screen.RowOf("Advance"), 3) << screen.Text();
  EXPECT_EQ(At(screen, 3, DayColumn(2), 8), Amount(10000) + "c");
  EXPECT_TRUE(AllCells(attrs, 3, DayColumn(2), 8, kRed));
  EXPECT_EQ(At(screen, 3, kTotalColumn, 7), Amount(-10000));
  EXPECT_TRUE(AllCells(attrs, 3, kTotalColumn, 7, kRed));
  // Net -100.00: the company is owed it; an advance is no company spending.
  EXPECT_EQ(At(screen, 5, kTotalColumn, 7), Amount(-10000));
  EXPECT_TRUE(AllCells(attrs, 5, kTotalColumn, 7, kRed));
  const DueBox box = ExpectedBox("Amount Due Company: ", 10000);
  EXPECT_EQ(At(screen, 7, box.column, 29), box.middle);
  EXPECT_TRUE(AllCells(attrs, 6, box.column, 29, kRed));
  EXPECT_TRUE(AllCells(attrs, 7, box.column, 29, kRed));
  EXPECT_EQ(At(screen, 9, 1, 13), "Total Company");
  EXPECT_EQ(At(screen, 9, kTotalColumn, 7), Amount(0));
}

INSTANTIATE_TEST_SUITE_P(Flags, VoucherAdvanceTest, ::testing::Values('P', 'C'),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return std::string(1, info.param);
                         });

TEST(VoucherE2eTest, TheResidualIsCarriedWithNAndDroppedOnTheWrap) {
  Scratch scratch;
  WriteTrip(scratch, "260308",
            {Item("260308", 'P', 'A', 30000), Item("260316", 'P', 'R', 40000),
             Item("260324", 'P', 'L', 5000)});
  // Weeks 1, 2, 3, then the wrap to week 1 and on to week 2 again.
  const RunResult run = RunTripex(scratch, "<F2><snap>N<snap>N<snap>N<snap>N<snap>");
  ASSERT_GE(run.screens.size(), 5u);
  const std::string residual = "Residual From Prior Week: " + Amount(-30000);
  const int residual_column = 80 - static_cast<int>(residual.size());

  const Screen& week1 = run.screens[0];
  EXPECT_EQ(week1.Row(25).rfind("47110005.EXP: 1 of 3", 0), 0u) << week1.Row(25);
  EXPECT_FALSE(week1.Contains("Residual"));
  EXPECT_EQ(At(week1, 7, ExpectedBox("Amount Due Company: ", 30000).column, 29),
            ExpectedBox("Amount Due Company: ", 30000).middle);

  for (const int index : {1, 4}) {
    const Screen& week2 = run.screens[static_cast<std::size_t>(index)];
    const Screen& attrs = run.attrs[static_cast<std::size_t>(index)];
    EXPECT_EQ(week2.Row(25).rfind("47110005.EXP: 2 of 3", 0), 0u) << week2.Row(25);
    EXPECT_EQ(At(week2, 1, 19, 5), "03/15");
    // Room 400.00 on Monday, then Total Pers, the residual and the box.
    EXPECT_EQ(At(week2, 5, 1, 10), "Total Pers");
    EXPECT_EQ(At(week2, 6, residual_column, 34), residual + " ");
    EXPECT_TRUE(AllCells(attrs, 6, residual_column, static_cast<int>(residual.size()), kRed));
    const DueBox box = ExpectedBox("Amount Due Employee: ", 10000);
    EXPECT_EQ(At(week2, 8, box.column, 30), box.middle);
    EXPECT_TRUE(AllCells(attrs, 8, box.column + 1, 28, kWhite));
  }

  const Screen& week3 = run.screens[2];
  EXPECT_EQ(week3.Row(25).rfind("47110005.EXP: 3 of 3", 0), 0u) << week3.Row(25);
  EXPECT_FALSE(week3.Contains("Residual"));
  const DueBox box3 = ExpectedBox("Amount Due Employee: ", 5000);
  EXPECT_EQ(At(week3, 7, box3.column, 30), box3.middle);

  // The wrap back to week 1 shows it as it was first shown.
  EXPECT_EQ(VoucherText(run.screens[3]), VoucherText(week1));
}

struct WeekCase {
  const char* label;
  const char* start;
  std::vector<std::string> items;
  std::vector<const char*> dates;  // row 1, Sunday to Saturday
  const char* week_count;
  // Lunch and Dinner land in these day columns of week 1.
  int lunch_day;
  int dinner_day;
};

class VoucherWeekEdgeTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(VoucherWeekEdgeTest, ItemsFallInTheDayOfTheirDate) {
  const WeekCase& c = GetParam();
  Scratch scratch;
  WriteTrip(scratch, c.start, c.items);
  const RunResult run = RunTripex(scratch, "<F2><snap>");
  const Screen& screen = run.screens[0];
  for (int day = 1; day <= 7; ++day) {
    EXPECT_EQ(At(screen, 1, 8 * day + 11, 5), c.dates[static_cast<std::size_t>(day - 1)]) << day;
  }
  EXPECT_EQ(screen.Row(25).rfind(std::string("47110005.EXP: ") + c.week_count, 0), 0u)
      << screen.Row(25);
  ASSERT_EQ(screen.RowOf("Room"), 3) << screen.Text();
  EXPECT_EQ(At(screen, 3, DayColumn(1), 7), Amount(1000));
  ASSERT_EQ(screen.RowOf("Lunch"), 4);
  EXPECT_EQ(At(screen, 4, DayColumn(c.lunch_day), 7), Amount(2000));
  if (c.dinner_day > 0) {
    ASSERT_EQ(screen.RowOf("Dinner"), 5);
    EXPECT_EQ(At(screen, 5, DayColumn(c.dinner_day), 7), Amount(3000));
  } else {
    EXPECT_EQ(screen.RowOf("Dinner"), 0);
  }
  EXPECT_EQ(screen.RowOf("Breakfast"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, VoucherWeekEdgeTest,
    ::testing::Values(
        // 1 April is a Wednesday; the 5th starts week 2.
        WeekCase{"MonthEnd",
                 "260329",
                 {Item("260329", 'P', 'R', 1000), Item("260401", 'P', 'L', 2000),
                  Item("260404", 'P', 'D', 3000), Item("260405", 'P', 'B', 400)},
                 {"03/29", "03/30", "03/31", "04/01", "04/02", "04/03", "04/04"},
                 "1 of 2",
                 4,
                 7},
        // The last week ends at the first Sunday of 2027: the 3rd and later
        // belong to no week.
        WeekCase{"YearEnd",
                 "261227",
                 {Item("261227", 'P', 'R', 1000), Item("270102", 'P', 'L', 2000),
                  Item("270103", 'P', 'D', 3000), Item("270110", 'P', 'B', 400)},
                 {"12/27", "12/28", "12/29", "12/30", "12/31", "01/01", "01/02"},
                 "1 of 1",
                 7,
                 0}),
    [](const ::testing::TestParamInfo<WeekCase>& info) { return info.param.label; });

TEST(VoucherE2eTest, MonthEndWeekTwoStartsOnTheFirstSundayOfApril) {
  Scratch scratch;
  WriteTrip(scratch, "260329",
            {Item("260329", 'P', 'R', 1000), Item("260401", 'P', 'L', 2000),
             Item("260405", 'P', 'B', 400)});
  // Opened from the command line, without its extension, this time; the
  // command line counts only while the settings name a trip that exists.
  scratch.Write("EXP.SET", SettingsText(kId, "47110001.EXP", "275", "2026"));
  scratch.Write("47110001.EXP", OneItemTrip(kId, "260104"));
  RunOptions options;
  options.arguments = {"47110005"};
  const RunResult run = RunTripex(scratch, "<F2>N<snap>", options);
  const Screen& screen = run.screens[0];
  EXPECT_EQ(screen.Row(25).rfind("47110005.EXP: 2 of 2", 0), 0u) << screen.Row(25);
  EXPECT_EQ(At(screen, 1, 19, 5), "04/05");
  ASSERT_EQ(screen.RowOf("Breakfast"), 3) << screen.Text();
  EXPECT_EQ(At(screen, 3, DayColumn(1), 7), Amount(400));
  EXPECT_EQ(screen.RowOf("Room"), 0);
}

TEST(VoucherE2eTest, ItemsAfterTheYearsLastWeekAreReportedAndNotShown) {
  Scratch scratch;
  WriteTrip(scratch, "261227",
            {Item("261227", 'P', 'R', 1000), Item("270103", 'P', 'D', 3000),
             Item("270110", 'P', 'B', 400)});
  const RunResult run = RunTripex(scratch, "<F2><snap>N<snap>");
  for (const Screen& screen : run.screens) {
    EXPECT_EQ(screen.Row(25).rfind("47110005.EXP: 1 of 1", 0), 0u) << screen.Row(25);
    EXPECT_TRUE(screen.Contains("Outside Weeks: 2")) << screen.Text();
    EXPECT_EQ(At(screen, 5, 1, 10), "Total Pers");
    EXPECT_EQ(At(screen, 5, kTotalColumn, 7), Amount(1000)) << screen.Text();
  }
}

// --- The printed report.

std::string Cells(int width) {
  return std::string(static_cast<std::size_t>(width), ' ');
}

// A 79-character report line with texts at 1-based columns.
std::string ReportLine(const std::vector<std::pair<int, std::string>>& texts) {
  std::string line = Cells(79);
  for (const auto& [column, text] : texts) {
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  return line;
}

std::string DateLine(const std::string& weekday, const std::string& month_day) {
  return Cells(32) + weekday + " " + month_day;
}

std::string DetailLine(bool company, std::int32_t cents, const std::string& type_name,
                       const std::string& description) {
  return ReportLine(
      {{company ? 2 : 10, Amount(cents)}, {18, type_name}, {38, PadRight(description, 33)}});
}

std::string Trimmed(const std::string& row) {
  const std::size_t end = row.find_last_not_of(' ');
  return end == std::string::npos ? "" : row.substr(0, end + 1);
}

// Prints the week on show to file through P, File and the name.
std::string PrintKeys(const std::string& file) {
  return "P<snap>F" + file + "<Enter>";
}

std::vector<std::string> PrintItems() {
  return {Item("260308", 'C', 'L', 1250, "Team lunch"), Item("260308", 'P', 'R', 8000, "Hotel"),
          Item("260310", 'P', 'A', 10000)};
}

TEST(VoucherPrintE2eTest, AFileReportHoldsEveryPartInOrder) {
  Scratch scratch;
  const std::string description = std::string(79, 'D') + "E";
  WriteTrip(scratch, "260308", PrintItems(), description);
  scratch.Write("4711.RPH", "ACME Corp\r\nTravel office\r\nCost centre 12\r\n");
  const RunResult run = RunTripex(scratch, "<F2><snap>" + PrintKeys("rep.txt") + "<snap>");
  ASSERT_TRUE(scratch.Exists("rep.txt"));
  EXPECT_TRUE(run.WaitShowed("Printed"));
  const Screen& voucher = run.screens[0];
  const int last_row = voucher.RowOf("Total Company");
  ASSERT_GT(last_row, 0);

  std::vector<std::string> expected = {"03-10-2026 09:00:00 47110005.EXP",
                                       "ACME Corp",
                                       "Travel office",
                                       "Cost centre 12",
                                       std::string(79, 'D'),
                                       "E",
                                       ""};
  for (int row = 1; row <= last_row; ++row) expected.push_back(Trimmed(voucher.Row(row)));
  const std::vector<std::string> detail = {
      "", ReportLine({{2, "Company Employee"}, {30, "Expense Detail:"}}), DateLine("Sun", "03/08"),
      DetailLine(true, 1250, "Lunch(+Tip)", "Team lunch"), DetailLine(false, 8000, "Room", "Hotel"),
      DateLine("Tue", "03/10"), DetailLine(false, 10000, "Advance", ""),
      PadRight(" =======  =======", 79),
      // Company 12.50; employee 80.00 less the advance.
      PadRight(" " + Amount(1250) + " " + Amount(-2000), 79), "",
      // Meals: the lunch; other: the room and the advance.
      PadRight("Total Meals/Entertainment=" + Amount(1250) + ", Total Other=" + Amount(18000) +
                   ", Total Trip=" + Amount(19250),
               79),
      "\f"};
  expected.insert(expected.end(), detail.begin(), detail.end());
  std::string bytes;
  for (const std::string& line : expected) bytes += line + "\r\n";
  EXPECT_EQ(scratch.Read("rep.txt"), bytes);

  // The voucher rows copied carry the box as on screen, in UTF-8.
  EXPECT_NE(scratch.Read("rep.txt").find("\u250c\u2500"), std::string::npos);
  // Drawn again after printing.
  EXPECT_EQ(VoucherText(run.Final()), VoucherText(voucher));
}

struct DescriptionCase {
  const char* label;
  std::string description;
  std::vector<std::string> lines;  // between the first line and the empty line
};

class VoucherPrintedDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(VoucherPrintedDescriptionTest, IsWrittenIn79CharacterSlices) {
  const DescriptionCase& c = GetParam();
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems(), c.description);
  RunTripex(scratch, "<F2>" + PrintKeys("rep.txt"));
  const std::vector<std::string> lines = CrLfLines(scratch.Read("rep.txt"));
  ASSERT_GT(lines.size(), c.lines.size() + 2);
  EXPECT_EQ(lines[0], "03-10-2026 09:00:00 47110005.EXP");
  for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i + 1], c.lines[i]) << i;
  EXPECT_EQ(lines[c.lines.size() + 1], "");
  EXPECT_EQ(lines[c.lines.size() + 2].substr(18, 5), "03/08");
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, VoucherPrintedDescriptionTest,
    ::testing::Values(DescriptionCase{"Empty", "", {}},
                      DescriptionCase{"Exactly79", std::string(79, 'x'), {std::string(79, 'x')}},
                      // Trailing blanks are not printed; inner ones are.
                      DescriptionCase{"TrailingBlanks", "Bonn  trip   ", {"Bonn  trip"}},
                      DescriptionCase{"Full310",
                                      std::string(300, 'a') + "bcdefghijk",
                                      {std::string(79, 'a'), std::string(79, 'a'),
                                       std::string(79, 'a'), std::string(63, 'a') + "bcdefghijk"}}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.label; });

TEST(VoucherPrintE2eTest, ThePrintedRowsCarryTheResidualShownWhenPIsPressed) {
  Scratch scratch;
  WriteTrip(scratch, "260308", {Item("260308", 'P', 'A', 30000), Item("260316", 'P', 'R', 40000)});
  const RunResult run = RunTripex(scratch, "<F2>N<snap>" + PrintKeys("rep.txt") + "<snap>");
  const std::string report = scratch.Read("rep.txt");
  EXPECT_NE(report.find("Residual From Prior Week: " + Amount(-30000) + "\r\n"), std::string::npos);
  // Redrawn after the print without the residual: the employee is owed 400.00.
  EXPECT_FALSE(run.Final().Contains("Residual"));
  EXPECT_TRUE(run.Final().Contains("Amount Due Employee: " + Amount(40000)));
  // The detail covers week 2 only.
  EXPECT_EQ(report.find("Advance"), std::string::npos);
  EXPECT_NE(report.find(DetailLine(false, 40000, "Room", "")), std::string::npos);
}

// --- The print service: stand-in lp and lpstat first on the PATH.

class FakePrinter {
 public:
  // default_line: what lpstat -d prints; empty for no lpstat at all.
  // lp_ends: what lp does after it has kept its arguments and input.
  explicit FakePrinter(const std::string& default_line, bool running = true,
                       const std::string& lp_ends = "") {
    if (!default_line.empty()) {
      Script("lpstat", std::string("#!/bin/sh\ncase \"$1\" in\n-r) echo 'scheduler is ") +
                           (running ? "" : "not ") + "running';;\n*) echo '" + default_line +
                           "';;\nesac\n");
    }
    Script("lp", "#!/bin/sh\necho \"$#\" \"$@\" > '" + bin_.Path("lp-args").string() +
                     "'\ncat > '" + bin_.Path("lp-input").string() + "'\n" + lp_ends + "\n");
  }

  RunOptions Options() const {
    RunOptions options;
    const char* path = std::getenv("PATH");
    // Without lpstat only the stand-in folder is searched, so that no real
    // print service is found.
    options.environment = {
        "PATH=" + bin_.Dir().string() +
            (has_lpstat_ && path != nullptr ? ":" + std::string(path) : std::string()),
        "PRINTER=", "LPDEST="};
    return options;
  }
  bool Ran() const { return bin_.Exists("lp-input"); }
  std::string Arguments() const { return bin_.Read("lp-args"); }
  std::string Input() const { return bin_.Read("lp-input"); }

 private:
  void Script(const std::string& name, const std::string& text) {
    bin_.Write(name, text);
    std::filesystem::permissions(bin_.Path(name), std::filesystem::perms::owner_all |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::group_exec |
                                                      std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec);
    if (name == "lpstat") has_lpstat_ = true;
  }

  Scratch bin_;
  bool has_lpstat_ = false;
};

constexpr const char* kDefaultLine = "system default destination: fake";

TEST(VoucherPrintE2eTest, PrinterHandsTheReportToLp) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems(), "Customer visit");
  const FakePrinter printer(kDefaultLine);
  // Enter takes the first entry, Printer.
  const RunResult run = RunTripex(scratch, "<F2><snap>P<Enter><snap>", printer.Options());
  ASSERT_TRUE(printer.Ran()) << run.error_output;
  EXPECT_TRUE(run.WaitShowed("Printed"));
  EXPECT_FALSE(run.WaitShowed("Printer Not Ready"));
  // Sent to the default destination, the report on standard input, the job
  // named after the trip and the week.
  EXPECT_EQ(printer.Arguments(), "2 -t 47110005.EXP week 1\n");
  EXPECT_EQ(VoucherText(run.Final()), VoucherText(run.screens[0]));

  // The same report a file print of the same week gets, but for its closing
  // form feed: the print service pages the report itself, and a text queue
  // would make the form feed a blank sheet.
  RunTripex(scratch, "<F2>" + PrintKeys("rep.txt"));
  EXPECT_EQ(printer.Input() + "\f\r\n", scratch.Read("rep.txt"));
  EXPECT_EQ(printer.Input().find('\f'), std::string::npos);
  EXPECT_EQ(CrLfLines(printer.Input()).at(1), "Customer visit");
}

// The job's title names the week on show, as --report --week numbers it.
TEST(VoucherPrintE2eTest, ThePrintJobIsNamedAfterTheTripAndTheWeek) {
  Scratch scratch;
  std::vector<std::string> items = PrintItems();
  items.push_back(Item("260316", 'P', 'R', 9000, "Hotel"));
  items.push_back(Item("260323", 'P', 'R', 9000, "Hotel"));
  WriteTrip(scratch, "260308", items);
  const FakePrinter printer(kDefaultLine);
  const RunResult run = RunTripex(scratch, "<F2>NNP<Enter>", printer.Options());
  ASSERT_TRUE(printer.Ran()) << run.error_output;
  EXPECT_EQ(printer.Arguments(), "2 -t 47110005.EXP week 3\n");
}

// A failing lp is shown in its own words, not as an error number.
TEST(VoucherPrintE2eTest, AFailingPrintServiceShowsWhatItSaid) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems());
  const FakePrinter printer(kDefaultLine, true,
                            "echo 'lp: Destination \"PDF\" is not accepting jobs.' >&2; exit 1");
  const RunResult run = RunTripex(scratch, "<F2>P<Enter>", printer.Options());
  EXPECT_TRUE(printer.Ran());
  EXPECT_TRUE(run.WaitShowed("lp: Destination \"PDF\" is not accepting jobs.")) << run.error_output;
  EXPECT_FALSE(run.WaitShowed("Printed"));
}

// lp's message is read whole, however long: the box grows to the rows it
// needs, for the time a one-row error shows.
TEST(VoucherPrintE2eTest, ALongPrintServiceMessageIsShownWhole) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems());
  FakePrinter printer(kDefaultLine, true,
                      "echo 'lp: Error - PRINTER environment variable names default destination "
                      "that does not exist.' >&2; exit 1");
  RunOptions options = printer.Options();
  options.environment.push_back("PRINTER=nosuch");
  const RunResult run = RunTripex(scratch, "<F2>P<Enter>", options);
  ASSERT_TRUE(printer.Ran()) << run.error_output;
  EXPECT_TRUE(run.WaitShowedRows(
      {"lp: Error - PRINTER environment variable names default destination that does",
       "not exist."}))
      << run.error_output;
  // Shown for two seconds, as every print error.
  int shown = 0;
  for (const Screen& wait : run.waits) shown += wait.Contains("not exist.") ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(run.WaitShowed("Printed"));
}

struct NotReadyCase {
  const char* name;
  const char* default_line;  // empty: no lpstat
  bool running;
  const char* reason;
};

class VoucherPrinterNotReadyTest : public ::testing::TestWithParam<NotReadyCase> {};

TEST_P(VoucherPrinterNotReadyTest, SaysWhyAndPrintsNothing) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems());
  const FakePrinter printer(GetParam().default_line, GetParam().running);
  const RunResult run = RunTripex(scratch, "<F2><snap>P<Enter><snap>", printer.Options());
  EXPECT_TRUE(run.WaitShowed(std::string("Printer Not Ready: ") + GetParam().reason));
  EXPECT_FALSE(run.WaitShowed("Printed"));
  EXPECT_FALSE(printer.Ran());
  EXPECT_EQ(VoucherText(run.Final()), VoucherText(run.screens[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Services, VoucherPrinterNotReadyTest,
    ::testing::Values(NotReadyCase{"NoLpstat", "", true, "lp is not installed"},
                      NotReadyCase{"NotRunning", kDefaultLine, false,
                                   "the print service is not running"},
                      NotReadyCase{"NoDestination", "no system default destination", true,
                                   "no default printer (set one: lpoptions -d NAME)"}),
    [](const ::testing::TestParamInfo<NotReadyCase>& info) { return info.param.name; });

// --- Print To File replaces nothing by surprise.

TEST(VoucherPrintE2eTest, PrintToFileKeepsTheTripAndAFileAnsweredNo) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems());
  scratch.Write("old.txt", "keep me\r\n");
  const std::string trip = scratch.Read(kTrip);
  const RunResult own = RunTripex(scratch, "<F2>" + PrintKeys(kTrip));
  EXPECT_TRUE(own.WaitShowed("Not Printed: 47110005.EXP is a trip file"));
  const RunResult answered_no = RunTripex(scratch, "<F2>" + PrintKeys("old.txt") + "<snap>N");
  EXPECT_TRUE(answered_no.screens[1].Contains("Replace old.txt?"));
  EXPECT_EQ(scratch.Read(kTrip), trip);
  EXPECT_EQ(scratch.Read("old.txt"), "keep me\r\n");
  EXPECT_FALSE(own.WaitShowed("║Printed║"));
  EXPECT_FALSE(answered_no.WaitShowed("║Printed║"));

  const RunResult answered_yes = RunTripex(scratch, "<F2>" + PrintKeys("old.txt") + "Y");
  EXPECT_TRUE(answered_yes.WaitShowed("Printed"));
  EXPECT_EQ(CrLfLines(scratch.Read("old.txt")).at(0), "03-10-2026 09:00:00 47110005.EXP");
}

TEST(VoucherPrintE2eTest, AFileThatCannotBeOpenedGivesTheSystemsWords) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems());
  const RunResult run = RunTripex(scratch, "<F2>" + PrintKeys("nodir/x.txt"));
  EXPECT_TRUE(run.WaitShowed("Error 2 No such file or directory Opening nodir/x.txt"));
  EXPECT_FALSE(run.WaitShowed("Printed"));
}

// The report is UTF-8 whatever the header file was written with: a code
// page 437 line is converted, a UTF-8 line kept, and a code 26 ends it.
TEST(VoucherPrintE2eTest, HeaderLinesOfEitherCodingComeOutAsUtf8) {
  Scratch scratch;
  WriteTrip(scratch, "260308", PrintItems());
  scratch.Write("4711.RPH",
                "Soci\x82t\x82 G\x82n\x82rale\r\nZ\xC3\xBCrich \xE2\x82\xAC 5\r\n\x1A\r\n");
  RunTripex(scratch, "<F2>" + PrintKeys("rep.txt"));
  const std::string report = scratch.Read("rep.txt");
  EXPECT_TRUE(IsValidUtf8(report));
  const std::vector<std::string> lines = CrLfLines(report);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale");
  EXPECT_EQ(lines[2], "Z\xC3\xBCrich \xE2\x82\xAC 5");
  // No line for the end mark: the empty line before the voucher rows follows.
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(report.find('\x1A'), std::string::npos);
}

// --- Amounts wider than their columns.

// The row's amounts from the first day's column on, one to a blank-separated
// word; empty when two of them run together or a word is no amount.
std::vector<std::string> RowAmounts(const std::string& row) {
  static const std::regex kAmount(R"(-?\d*\.\d\dc?|\*{7,8}c?)");
  std::vector<std::string> words;
  std::istringstream in(row.substr(DayColumn(1) - 1));
  for (std::string word; in >> word;) {
    if (!std::regex_match(word, kAmount)) return {};
    words.push_back(word);
  }
  return words;
}

// A day's amount too wide for its seven columns shows as "*******", its full
// figure counted in the Total column. The total moves left over Saturday's
// columns when they are free; with Saturday used it has columns 73-80, and a
// wider total shows as "********", the amount due box giving the figure. On
// the screen and in the printed report alike, neighbouring amounts keep a
// blank between them.
TEST(VoucherPrintE2eTest, AmountsPastTheirColumnsKeepABlankBetweenThem) {
  struct Case {
    const char* what;
    int sunday_items;  // of 6000.00 each
    bool saturday;     // 100.00 on Saturday
    std::vector<std::string> amounts;
    std::string due;
  };
  const Case cases[] = {
      {"a week of 13,500.00", 2, false, {"*******", "1500.00", "13500.00"}, "13500.00"},
      {"a week of 13,600.00 with Saturday",
       2,
       true,
       {"*******", "1500.00", "100.00", "13600.00"},
       "13600.00"},
      {"a week of 103,500.00", 17, false, {"*******", "1500.00", "103500.00"}, "103500.00"},
      {"a week of 103,600.00 with Saturday",
       17,
       true,
       {"*******", "1500.00", "100.00", "********"},
       "103600.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    std::vector<std::string> items(static_cast<std::size_t>(c.sunday_items),
                                   Item("260308", 'P', 'R', 600000, "Hotel"));
    items.push_back(Item("260309", 'P', 'R', 150000, "Hotel"));
    if (c.saturday) items.push_back(Item("260314", 'P', 'R', 10000, "Hotel"));
    WriteTrip(scratch, "260308", items);
    const RunResult run = RunTripex(scratch, "<F2><snap>" + PrintKeys("rep.txt"));
    const Screen& voucher = run.screens[0];
    const int row = voucher.RowOf("Total Pers");
    ASSERT_NE(row, 0) << voucher.Text();
    EXPECT_EQ(At(voucher, row, DayColumn(1), 8), "******* ");
    // The room row and the personal row hold the same amounts.
    for (const int r : {voucher.RowOf("Room"), row}) {
      EXPECT_EQ(RowAmounts(voucher.Row(r)), c.amounts) << voucher.Row(r);
    }
    EXPECT_TRUE(voucher.Contains("Amount Due Employee: " + c.due)) << voucher.Text();
    const std::vector<std::string> lines = CrLfLines(scratch.Read("rep.txt"));
    const auto printed = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("Total Pers", 0) == 0;
    });
    ASSERT_NE(printed, lines.end());
    EXPECT_EQ(RowAmounts(*printed), c.amounts) << *printed;
  }
}

}  // namespace
}  // namespace tripex::e2e
