// tripex --report, --export and --summary: the voucher report against what
// the voucher's P writes to a file, and the exports read back by the tools
// they are made for (Python's csv module, hledger).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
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

// Writes trip files into a scratch folder, runs the tripex binary there in its print modes and
// checks exit status, messages and output against literal text or against figures that came
// another way. WriteTrip supplies the trip most tests start from; Record builds items byte by byte
// for trips beyond what the grid saves. Amounts from hledger and from the report pass through
// Cents, so that Balances, ReadReport and the tests compare whole cents. OnTerminal stands in for
// Tripex where the output depends on standard output being a terminal. Each test has a Scratch of
// its own, and the steps that need python3 or hledger are skipped where these are not on the path.
constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110001.EXP";

// Three weeks of March 2026. The advance of week 1 is more than its
// expenses, so weeks 2 and 3 carry a residual.
void WriteTrip(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  // Amounts are in cents. Week by week the personal side gives 100.00 - 300.00 = -200.00, then
  // 110.00 leaves -90.00, then 20.00 leaves -70.00; the company items add up to 412.50. These sums
  // stand as literals in the journal and summary tests, so a changed item means changed figures
  // there. The comma, quotes, code page 437 letter and outer blanks in the descriptions are what
  // the CSV test reads back.
  scratch.Write(kTrip, TripBytes(Header(kId, "260301", "Spring sales tour"),
                                 {Item("260301", 'P', 'A', 30000, "Advance from cashier"),
                                  Item("260302", 'P', 'R', 10000, "Hotel"),
                                  Item("260303", 'C', 'L', 1250, "Team, \"working\" lunch"),
                                  Item("260308", 'P', 'R', 8000, "Caf\x82 du Parc"),
                                  Item("260309", 'P', 'D', 3000),
                                  Item("260316", 'P', 'G', 2000, "  Shell, I-90  "),
                                  Item("260317", 'C', 'F', 40000, "Air ORD-BOS")}));
}

// The binary's path goes in front of the arguments, so callers give only the options. The list is
// a copy, which leaves a test table's own list as it was. The exit status is handed back
// unchecked, because several tests expect a failure.
CommandRun Tripex(const Scratch& scratch, std::vector<std::string> args) {
  args.insert(args.begin(), TripexPath());
  return RunIn(scratch, args);
}

// The report without the date and time line that opens each week.
std::string WithoutDateLines(const std::string& report) {
  std::string kept;
  // Starts true so that the very first heading is dropped, though no form feed comes before it.
  bool at_week_start = true;
  for (const std::string& line : CrLfLines(report)) {
    // The flag is tested before it is set anew, so the form feed line itself is kept and the line
    // after it goes: heading, "a", form feed, heading, "b" becomes "a", form feed, "b". Two runs
    // made at different times can then be compared byte for byte.
    if (!at_week_start) kept += line + "\r\n";
    at_week_start = line == "\f";
  }
  return kept;
}

// Each week is made twice, through the voucher's keys and through --report --week, and the two
// must agree apart from the heading. The printed weeks are also joined end to end, which is what a
// report without --week has to equal.
TEST(ReportModeTest, GivesTheBytesThatPWritesToAFileForEveryWeek) {
  Scratch scratch;
  WriteTrip(scratch);
  // The header file carries the id in its name. With it in place the comparison covers its lines
  // as well as the voucher's own.
  scratch.Write("4711.RPH", "Acme Sales\r\nCost centre 42\r\n");
  std::string printed_weeks;
  // Every turn starts a new tripex on the first page, so week n takes n - 1 presses of N: none for
  // week 1, two for week 3.
  for (int week = 1; week <= 3; ++week) {
    const std::string file = "W" + std::to_string(week) + ".TXT";
    // The trip opens at once; N pages on, P prints to the file typed.
    RunTripex(scratch, "<F2>" + Repeat("N", week - 1) + "P<Down><Enter>" + file + "<Enter>");
    const std::string printed = scratch.Read(file);
    // Two empty texts would compare as equal, so the test stops here if nothing was printed.
    ASSERT_NE(printed, "") << file;
    printed_weeks += printed;

    const CommandRun report = Tripex(scratch, {"--report", kTrip, "--week", std::to_string(week)});
    EXPECT_EQ(report.exit_status, 0) << report.errors;
    EXPECT_EQ(report.errors, "");
    // The heading's date, time and the blanks after them fill 20 characters, as in "03-10-2026
    // 09:00:00 ", and the trip's name is the rest of the line.
    EXPECT_EQ(CrLfLines(report.output).at(0).substr(20), kTrip);
    EXPECT_EQ(WithoutDateLines(report.output), WithoutDateLines(printed)) << "week " << week;
  }
  // Makes sure that the weeks compared do include the carried residual; without it the loop could
  // pass on a trip that has none.
  EXPECT_NE(printed_weeks.find("Residual From Prior Week"), std::string::npos);

  // The name without .EXP means the same trip, and leaving out --week gives all three weeks in
  // order.
  const CommandRun all = Tripex(scratch, {"--report", "47110001"});
  EXPECT_EQ(all.exit_status, 0) << all.errors;
  EXPECT_EQ(WithoutDateLines(all.output), WithoutDateLines(printed_weeks));
  const CommandRun to_file = Tripex(scratch, {"--report", kTrip, "--output", "ALL.TXT"});
  EXPECT_EQ(to_file.exit_status, 0) << to_file.errors;
  EXPECT_EQ(to_file.output, "");
  EXPECT_EQ(WithoutDateLines(scratch.Read("ALL.TXT")), WithoutDateLines(printed_weeks));
}

// Covers a week past the trip's end, a file that is not there and a file cut short: each must exit
// with 1, give its one message and leave both standard output and OUT.TXT unwritten. The cases
// share one folder, so an OUT.TXT left by one of them would fail the next.
TEST(ReportModeTest, SaysWhatIsWrongAndWritesNothing) {
  Scratch scratch;
  WriteTrip(scratch);
  // Ten bytes, far less than a header, which SummaryModeTest patches as far in as byte 323.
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
  // The folder is made only after the table has run, since the cases above require that OUT.TXT
  // does not exist. Only the start of the message is compared; the reason after the colon is left
  // open.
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
  // A summary holds no clock time, so this one text can be compared byte for byte with what later
  // runs write through links and the pipe.
  const std::string summary = Tripex(scratch, {"--summary"}).output;
  ASSERT_NE(summary, "");

  scratch.Write("REAL.TXT", "old");
  fs::create_symlink("REAL.TXT", scratch.Path("LINK.TXT"));
  // This link points to a file that does not exist yet: writing through it has to create made.txt.
  // LINK.TXT covers the other case, a target whose old content is replaced.
  fs::create_symlink("made.txt", scratch.Path("NEW.LNK"));
  for (const std::string name : {"LINK.TXT", "NEW.LNK"}) {
    const CommandRun run = Tripex(scratch, {"--summary", "--output", name});
    EXPECT_EQ(run.exit_status, 0) << name << ": " << run.errors;
    // If the output were put in place of the name itself, the link would turn into a plain file
    // and its target would keep the old text.
    EXPECT_TRUE(fs::is_symlink(scratch.Path(name))) << name;
  }
  EXPECT_EQ(scratch.Read("REAL.TXT"), summary);
  EXPECT_EQ(scratch.Read("made.txt"), summary);

  // A FIFO (or a terminal, or /dev/stdout) is written as it stands.
  ASSERT_EQ(mkfifo(scratch.Path("PIPE").c_str(), 0600), 0);
  std::string piped;
  // Opening a FIFO waits until its other end is opened too, so the reader needs a thread of its
  // own, started before tripex runs. The join comes before piped is compared, because the thread
  // writes that string.
  std::thread reader([&] { piped = ReadBytes(scratch.Path("PIPE")); });
  const CommandRun to_pipe = Tripex(scratch, {"--summary", "--output", "PIPE"});
  reader.join();
  EXPECT_EQ(to_pipe.exit_status, 0) << to_pipe.errors;
  EXPECT_EQ(piped, summary);
  // Still a FIFO afterwards: the bytes went through it and no regular file took its name.
  EXPECT_EQ(fs::status(scratch.Path("PIPE")).type(), fs::file_type::fifo);

  fs::create_symlink(kTrip, scratch.Path("TRIP.LNK"));
  // In any case and in any folder, as Print To File refuses them.
  fs::create_directory(scratch.Path("sub"));
  // The names reach a kept file in different ways: directly, through a link whose own name looks
  // harmless, in another case, and by a path that leaves the folder and comes back.
  // sub/47110009.exp does not exist, so it must be refused by its name alone; the check for an
  // empty folder at the end shows that nothing was made there.
  const std::vector<std::string> kept = {kTrip,
                                         "EXP.SET",
                                         "4711.RPH",
                                         "TRIP.LNK",
                                         "exp.set",
                                         "4711.rph",
                                         "sub/47110009.exp",
                                         "../" + scratch.Dir().filename().string() + "/EXP.SET"};
  // Read before the loop, so that the contents afterwards can be compared with what stood there
  // before the eight refusals.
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
  EXPECT_TRUE(fs::is_empty(scratch.Path("sub")));
}

// A strict reader raises an error on bad quoting instead of guessing, and newline='' leaves the
// line ends to the csv module. The fields are then joined by a byte that the trip's text does not
// hold, so commas and quotes inside a description cannot be mistaken for field limits.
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
  // The literals are broken wherever a hex digit follows \x1f, because a hex escape takes in every
  // hex digit after it: "\x1fA" would be one character, not a separator and an A. In the data, the
  // blanks before "Shell" are kept and those after it are gone, and the dinner without a
  // description ends in an empty field.
  EXPECT_EQ(python.output,
            "date\x1f"
            "allocation\x1ftype\x1ftype_name\x1f"
            "amount\x1f"
            "description\n"
            "2026-03-01\x1fP\x1f"
            "A\x1f"
            "Advance\x1f"
            "300.00\x1f"
            "Advance from cashier\n"
            "2026-03-02\x1fP\x1fR\x1fRoom\x1f"
            "100.00\x1fHotel\n"
            "2026-03-03\x1f"
            "C\x1fL\x1fLunch(+Tip)\x1f"
            "12.50\x1fTeam, \"working\" lunch\n"
            "2026-03-08\x1fP\x1fR\x1fRoom\x1f"
            "80.00\x1f"
            "Caf\u00e9 du Parc\n"
            "2026-03-09\x1fP\x1f"
            "D\x1f"
            "Dinner(+Tip)\x1f"
            "30.00\x1f\n"
            "2026-03-16\x1fP\x1fG\x1fGas\x1f"
            "20.00\x1f  Shell, I-90\n"
            "2026-03-17\x1f"
            "C\x1f"
            "F\x1f"
            "Fares(Air etc)\x1f"
            "400.00\x1f"
            "Air ORD-BOS\n");
}

// Cents of a decimal amount as hledger and the report print it ("-1,234.50",
// and "   .00" for a zero in the report).
long long Cents(std::string text) {
  std::erase(text, ',');
  // The sign is taken off first and put back at the end. Read as part of the whole number, "-0.50"
  // would give -0, which is 0, and the result would be 50 instead of -50.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  // Text that starts with the point, such as ".00", has an empty whole part, which counts as 0
  // because stoll throws on an empty string. "-1,234.50" goes through as 1234 * 100 + 50 and comes
  // back as -123450.
  long long cents = whole.empty() ? 0 : std::stoll(whole) * 100;
  // Two zeros are added and two digits kept, so that a single decimal counts as tenths: "1.5"
  // gives "500", then "50", and 150 cents in all. Text without a point has no cents to add.
  if (point != std::string::npos) cents += std::stoll((text.substr(point + 1) + "00").substr(0, 2));
  return negative ? -cents : cents;
}

// hledger's balances are set against the detail totals that the report prints for the same trip,
// then both against literals. In cents the accounts close to nothing: expenses 64250, card -41250,
// advances -30000, employee 7000. The employee's account is positive here because the advance was
// more than the personal expenses.
TEST(ExportModeTest, JournalReadsBackInHledgerWithTheVouchersTotals) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  Scratch scratch;
  WriteTrip(scratch);
  const CommandRun journal = Tripex(scratch, {"--export", "journal", kTrip});
  ASSERT_EQ(journal.exit_status, 0) << journal.errors;
  const CommandRun balance =
      RunIn(scratch, {"hledger", "-f", "-", "balance", "--flat", "--no-total"}, {journal.output});
  ASSERT_EQ(balance.exit_status, 0) << balance.errors;
  // Each balance line is an amount and then an account, neither with a blank inside, so two words
  // make an entry.
  std::map<std::string, long long> accounts;
  std::istringstream lines(balance.output);
  std::string amount, account;
  while (lines >> amount >> account) accounts[account] = Cents(amount);

  // The report's detail totals, week by week: company, then employee.
  const CommandRun report = Tripex(scratch, {"--report", kTrip});
  long long company = 0, employee = 0;
  const std::vector<std::string> report_lines = CrLfLines(report.output);
  // The bound leaves room for the line after the current one, where the totals stand, and holds
  // for an empty report too.
  for (std::size_t i = 0; i + 1 < report_lines.size(); ++i) {
    // The double rule stands right above the line with the two detail totals. The advance counts
    // there as a negative amount and the carried residual does not count at all: the three weeks
    // give -200.00, 110.00 and 20.00, which add up to the -7000 cents below.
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
  // Looked up with count because operator[] would add the account with a 0 and so could not tell
  // absent from zero. The advance has its own asset account and must not show up as an expense as
  // well.
  EXPECT_EQ(accounts.count("expenses:travel:advance"), 0u);
}

TEST(SummaryModeTest, ListsEveryTripOfTheFolderAsTextAndCsv) {
  Scratch scratch;
  WriteTrip(scratch);
  // The start date is the first item's, as every save makes it.
  std::string header = Header(kId, "260405", "Second trip");
  // Four bytes in the header hold two submission dates as month and day: 4, 11, 4, 12 come out as
  // 04-11 and 04-12. The header's start date, 260405, differs from the item's on purpose of the
  // check: the summary must show 2026-04-06.
  header.replace(320, 4, "\x04\x0b\x04\x0c");
  scratch.Write("47110002.EXP", TripBytes(header, {Item("260406", 'C', 'K', 12345)}));
  // Three bytes are no trip. The file is named in a message and makes the exit status 1, but the
  // other two trips are still listed and totalled.
  scratch.Write("47110003.EXP", "cut");
  const CommandRun text = Tripex(scratch, {"--summary"});
  EXPECT_EQ(text.exit_status, 1);
  EXPECT_EQ(text.errors,
            "tripex: 47110003.EXP is not a trip file: it is shorter than a trip header\n");
  // The voucher's figures: the advance of 300.00 outweighs the 230.00 of
  // personal expenses, so the company is due the last week's 70.00.
  EXPECT_EQ(text.output,
            "name          start       items    personal    advances  due_employee  due_company"
            "     company  submissions                    description\n"
            "47110001.EXP  2026-03-01      7      230.00      300.00          0.00        70.00"
            "      412.50  -                              Spring sales tour\n"
            "47110002.EXP  2026-04-06      1        0.00        0.00          0.00         0.00"
            "      123.45  04-11,04-12                    Second trip\n"
            "total                         8      230.00      300.00          0.00        70.00"
            "      535.95\n");
  const CommandRun csv = Tripex(scratch, {"--summary", "--csv"});
  // The CSV form parts from the text form in a few places: the two submission dates are joined by
  // a blank, since a comma would split the cell, a trip without any has an empty cell in place of
  // "-", and lines end in CR LF.
  EXPECT_EQ(csv.output,
            "name,start_date,items,personal,advances,due_employee,due_company,company,submissions,"
            "description\r\n"
            "47110001.EXP,2026-03-01,7,230.00,300.00,0.00,70.00,412.50,,Spring sales tour\r\n"
            "47110002.EXP,2026-04-06,1,0.00,0.00,0.00,0.00,123.45,04-11 04-12,Second trip\r\n"
            "total,,8,230.00,300.00,0.00,70.00,535.95,,\r\n");
}

// --- What the print modes cannot hold, hostile trips, terminals, formulas.

// One item record of a trip file, byte by byte, with the three description
// records when there is a description: what the grid could never save.
std::string Record(int year, int month, int day, char allocation, char type, std::int32_t cents,
                   const std::string& description = "") {
  // Built from a list of characters, so a zero byte, such as the day in Record(26, 3, 0, ...),
  // stays in the string and does not end it.
  std::string record = {static_cast<char>(year), static_cast<char>(month), static_cast<char>(day),
                        allocation, type};
  const auto value = static_cast<std::uint32_t>(cents);
  // Lowest byte first: 10000 cents is 0x2710 and is stored as 10 27 00 00. The shifts work on the
  // unsigned value, so a negative amount gives its two's complement bytes.
  for (int i = 0; i < 4; ++i) record += static_cast<char>((value >> (8 * i)) & 0xFF);
  // Two FF bytes announce a description, two zero bytes say there is none. That makes an item 5 +
  // 4 + 2 = 11 bytes, and the 33 bytes of a padded description fill exactly three more records of
  // that size.
  record += description.empty() ? std::string(2, '\0') : std::string(2, '\xFF');
  if (!description.empty()) record += PadRight(description, 33);
  return record;
}

// Lines of a text with LF line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Account balances as hledger reports them, in cents.
std::map<std::string, long long> Balances(const Scratch& scratch, const std::string& journal) {
  const CommandRun balance =
      RunIn(scratch, {"hledger", "-f", "-", "balance", "--flat", "--no-total"}, {journal});
  // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. A
  // failed hledger run is reported here and the caller goes on with whatever was read.
  EXPECT_EQ(balance.exit_status, 0) << balance.errors;
  std::map<std::string, long long> accounts;
  std::istringstream lines(balance.output);
  std::string amount, account;
  while (lines >> amount >> account) accounts[account] = Cents(amount);
  return accounts;
}

// An item of 10000.00 and one of 1,234,567.89: more than an item line's
// seven characters hold.
TEST(PrintModesTest, ExportsHoldTheFullAmountsAndTheVoucherModesSayWhatTheyCannot) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, Header(kId, "260301", "Big spender") +
                           Record(26, 3, 2, 'P', 'R', 1000000, "Penthouse") +
                           Record(26, 3, 3, 'P', 'F', 123456789, "Private jet") +
                           Record(26, 3, 4, 'P', 'D', 4500));

  const CommandRun csv = Tripex(scratch, {"--export", "csv", kTrip});
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  EXPECT_EQ(csv.output,
            "date,allocation,type,type_name,amount,description\r\n"
            "2026-03-02,P,R,Room,10000.00,Penthouse\r\n"
            "2026-03-03,P,F,Fares(Air etc),1234567.89,Private jet\r\n"
            "2026-03-04,P,D,Dinner(+Tip),45.00,\r\n");

  if (OnPath("hledger")) {
    const CommandRun journal = Tripex(scratch, {"--export", "journal", kTrip});
    EXPECT_EQ(journal.exit_status, 0) << journal.errors;
    std::map<std::string, long long> accounts = Balances(scratch, journal.output);
    // The exports hold every cent, unlike the voucher modes further down: 1234567.89, 10000.00 and
    // 45.00 all count towards what the employee is owed.
    EXPECT_EQ(accounts["liabilities:employee"], -123456789 - 1000000 - 4500);
    EXPECT_EQ(accounts["expenses:travel:fares"], 123456789);
  }

  // The voucher holds seven characters an amount: it says which it took as
  // what, writes what it has and fails.
  const std::string said =
      "tripex: 47110001.EXP: the voucher takes 260302 P R 10000.00 as 260302 P R 0.00 in the "
      "report\n"
      "tripex: 47110001.EXP: the voucher takes 260303 P F 1234567.89 as 260303 P F 4567.89 in the "
      "report\n";
  // Only the last seven characters of an amount are left in the voucher: "10000.00" becomes
  // "0000.00", hence 0.00, and "1234567.89" becomes "4567.89". The report is still written in
  // full, and the exit status of 1 tells a script that its figures are not the file's.
  const CommandRun report = Tripex(scratch, {"--report", kTrip});
  EXPECT_EQ(report.exit_status, 1);
  EXPECT_EQ(report.errors, said);
  EXPECT_NE(report.output.find("Amount Due Employee"), std::string::npos);
  const CommandRun summary = Tripex(scratch, {"--summary"});
  EXPECT_EQ(summary.exit_status, 1);
  std::string summary_said = said;
  // The summary gives the same two messages with another ending. Both phrases have 13 characters,
  // and the loop ends because the new one does not contain the one searched for.
  for (std::size_t at; (at = summary_said.find("in the report")) != std::string::npos;) {
    summary_said.replace(at, 13, "in the totals");
  }
  EXPECT_EQ(summary.errors, summary_said);
}

TEST(PrintModesTest, AThousandItemsAreExportedWholeAndTheVoucherModesSayWhatTheyLeaveOut) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  std::string bytes = Header(kId, "260301", "Long haul");
  // 1,000 items of 1.00 in March: the last 200 are past the 800 a list holds.
  for (int i = 0; i < 1000; ++i) bytes += Record(26, 3, 1 + i % 28, 'P', 'N', 100);
  scratch.Write(kTrip, bytes);

  const CommandRun csv = Tripex(scratch, {"--export", "csv", kTrip});
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  // One heading line and 1,000 items: the CSV export is not bound by the voucher's 800.
  EXPECT_EQ(CrLfLines(csv.output).size(), 1001u);
  if (OnPath("hledger")) {
    const CommandRun journal = Tripex(scratch, {"--export", "journal", kTrip});
    EXPECT_EQ(journal.exit_status, 0) << journal.errors;
    EXPECT_EQ(Balances(scratch, journal.output)["liabilities:employee"], -100000);
  }
  // The word picks the mode to run and also stands in the message expected from it.
  for (const std::string output : {"report", "totals"}) {
    const CommandRun run =
        Tripex(scratch, output == "report" ? std::vector<std::string>{"--report", kTrip}
                                           : std::vector<std::string>{"--summary"});
    EXPECT_EQ(run.exit_status, 1) << output;
    EXPECT_EQ(run.errors,
              "tripex: 47110001.EXP: 200 items past the first 800 are left out of the " + output +
                  " (the voucher holds 800)\n");
  }
  const CommandRun summary = Tripex(scratch, {"--summary", "--csv"});
  // The item count is that of the file, 1000, while the amounts come from the 800 items the
  // voucher holds: 800 times 1.00.
  EXPECT_EQ(CrLfLines(summary.output).at(1),
            "47110001.EXP,2026-03-01,1000,800.00,0.00,800.00,0.00,0.00,,Long haul");
}

// Dates that do not exist, a year byte past the century, descriptions that
// hledger would take for comments, statuses or codes.
TEST(PrintModesTest, AHostileTripMakesAJournalThatHledgerReadsWhole) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  // The first five items have dates that do not exist and must stay out of the journal; 29
  // February 2024 does exist and must stay in. Of the items kept, six are lunches of 10.00, five
  // personal and one on the company card, which gives the 6000 and -1000 checked at the end.
  scratch.Write(kTrip, Header(kId, "260301") + Record(26, 2, 30, 'P', 'R', 100, "February 30") +
                           Record(255, 3, 2, 'P', 'R', 200, "Year byte 255") +
                           Record(26, 13, 1, 'P', 'R', 400, "Month 13") +
                           Record(26, 3, 0, 'P', 'R', 800, "Day 0") +
                           Record(25, 2, 29, 'P', 'R', 1600, "Not a leap year") +
                           Record(24, 2, 29, 'P', 'L', 1000, "; a comment?") +
                           Record(26, 3, 2, 'P', 'L', 1000, "*cleared") +
                           Record(26, 3, 2, 'P', 'L', 1000, "!pending") +
                           Record(26, 3, 2, 'P', 'L', 1000, "(code) lunch") +
                           Record(26, 3, 2, 'P', 'L', 1000, "Lunch; with a client") +
                           Record(26, 3, 2, 'C', 'L', 1000, "\x1b]0;PWN\x07=1+1|x") +
                           Record(26, 3, 3, 'P', 'D', 1000, "   "));
  const CommandRun journal = Tripex(scratch, {"--export", "journal", kTrip});
  EXPECT_EQ(journal.exit_status, 1);
  // A year byte of 255 cut down to its last two digits would pass for 2055, a valid year with a
  // wrong date.
  EXPECT_EQ(journal.output.find("2055"), std::string::npos) << journal.output;
  EXPECT_EQ(journal.output.find_first_of("\x1b\x07"), std::string::npos);
  // Each left out by its date as the file holds it.
  EXPECT_EQ(
      journal.errors,
      "tripex: 47110001.EXP: item 2 has no date: 250229 P R 16.00 (left out of the journal)\n"
      "tripex: 47110001.EXP: item 3 has no date: 260230 P R 1.00 (left out of the journal)\n"
      "tripex: 47110001.EXP: item 4 has no date: 260300 P R 8.00 (left out of the journal)\n"
      "tripex: 47110001.EXP: item 11 has no date: 261301 P R 4.00 (left out of the journal)\n"
      "tripex: 47110001.EXP: item 12 has no date: 255/3/2 P R 2.00 (left out of the journal)\n");

  const CommandRun check = RunIn(scratch, {"hledger", "-f", "-", "check"}, {journal.output});
  EXPECT_EQ(check.exit_status, 0) << check.errors;
  const CommandRun described =
      RunIn(scratch, {"hledger", "-f", "-", "register", "-O", "csv"}, {journal.output});
  ASSERT_EQ(described.exit_status, 0) << described.errors;
  // In hledger a semicolon starts a comment, so it comes out as a comma and the text after it is
  // kept. Control bytes come out as their code page 437 glyphs, and a description of nothing but
  // blanks gives way to the name of the item's type.
  for (const std::string description :
       {"\", a comment?\"", "\"*cleared\"", "\"!pending\"", "\"(code) lunch\"",
        "\"Lunch, with a client\"", "\"←]0,PWN•=1+1|x\"", "\"Dinner(+Tip)\""}) {
    EXPECT_NE(described.output.find(description), std::string::npos) << description << " in\n"
                                                                     << described.output;
  }
  std::map<std::string, long long> accounts = Balances(scratch, journal.output);
  EXPECT_EQ(accounts["expenses:travel:lunch"], 6000);
  EXPECT_EQ(accounts["liabilities:company-card"], -1000);
}

// Runs tripex with its standard output and error on a pseudo-terminal, as a
// user's shell would, and gives what the terminal received.
std::string OnTerminal(const Scratch& scratch, std::vector<std::string> args, int& exit_status,
                       const std::string& binary = TripexPath()) {
  // Has to come before argv is filled: argv points into these strings, and a later insert could
  // move them. The closing null pointer is what execv takes as the end of the list.
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // O_NOCTTY keeps the test process from taking the terminal as its own, and O_CLOEXEC closes this
  // side in the child once tripex starts.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    // Without a terminal the test fails here and exit_status stays as the caller set it, which is
    // why callers start with -1.
    ADD_FAILURE() << "no pseudo-terminal";
    return "";
  }
  const std::string slave_name = ptsname(master);
  const pid_t child = fork();
  if (child == 0) {
    // The child leaves the test's session, so the terminal it opens next can become its
    // controlling terminal. That is what makes /dev/tty mean this pseudo-terminal when a test
    // gives it to --output.
    setsid();
    const int terminal = open(slave_name.c_str(), O_RDWR);
    // The child leaves through _exit, here and after a failed execv, so that it does not run the
    // test program's own exit handlers or go on with its tests. The statuses 126 and 127 show that
    // tripex itself did not start.
    if (terminal < 0 || chdir(scratch.Dir().c_str()) != 0) _exit(126);
    // The bytes as the program wrote them, no LF made CR LF on the way.
    termios settings = {};
    tcgetattr(terminal, &settings);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(terminal, TCSANOW, &settings);
    dup2(terminal, STDOUT_FILENO);
    dup2(terminal, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string received;
  for (;;) {
    pollfd fd = {master, POLLIN, 0};
    // Gives up after five seconds without output, so a program that falls silent does not hold up
    // the test run.
    if (poll(&fd, 1, 5000) <= 0) break;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the program has closed its side
    received.append(buffer, static_cast<std::size_t>(got));
  }
  // Closed before the wait: a program still running then sees its terminal hang up, where the wait
  // alone could go on for as long as the program does.
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  // An end by a signal has no exit status and is given as -1, which no expected status equals.
  exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return received;
}

// No byte of the terminal's own control language, save the line ends.
bool HoldsNoControls(const std::string& text) {
  for (const char ch : text) {
    // As plain char, a byte from 0x80 up can be negative and would pass for one below 0x20; the
    // letters and glyphs of UTF-8 are made of such bytes.
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F) return false;
  }
  // These two bytes are U+009B in UTF-8, the one-character form of ESC [, which the test of single
  // bytes does not catch.
  return text.find("\xC2\x9B") == std::string::npos;
}

TEST(PrintModesTest, ATerminalSeesAHeadersControlsAsGlyphsAndAFileGetsItsBytes) {
  Scratch scratch;
  WriteTrip(scratch);
  const std::string header =
      "\x1b]0;PWN\x07 HEADER\x1b[1;31m red\xC2\x9B"
      "2J\r\n";
  // The header tries both forms of a terminal command, ESC with a bracket and the single U+009B.
  // Its literal is split after \x9B because the 2 that follows would be read as part of the hex
  // escape.
  scratch.Write("4711.RPH", header);
  int status = -1;
  const std::string shown = OnTerminal(scratch, {"--report", kTrip, "--week", "1"}, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(HoldsNoControls(shown)) << shown;
  EXPECT_NE(shown.find("←]0;PWN• HEADER←[1;31m red¢2J\r\n"), std::string::npos) << shown;
  // The report's last line is its form feed: on a screen, its glyph.
  EXPECT_NE(shown.find("♀\r\n"), std::string::npos);

  // A file, and a terminal named as the file, as a printer port would be.
  const CommandRun to_file = Tripex(scratch, {"--report", kTrip, "--output", "W1.TXT"});
  EXPECT_EQ(to_file.exit_status, 0) << to_file.errors;
  // In a regular file the header stands byte for byte, controls included, right after the line end
  // of what comes before it.
  EXPECT_NE(scratch.Read("W1.TXT").find("\r\n" + header), std::string::npos);
  const std::string via_tty =
      OnTerminal(scratch, {"--report", kTrip, "--week", "1", "--output", "/dev/tty"}, status);
  EXPECT_EQ(status, 0);
  // Named by --output, the terminal gets glyphs too: what counts is where the bytes arrive, not
  // which option sent them there.
  EXPECT_TRUE(HoldsNoControls(via_tty)) << via_tty;
  EXPECT_NE(via_tty.find("←]0;PWN• HEADER"), std::string::npos) << via_tty;
}

// A PDF is no text for a screen: on a terminal --report --pdf says where it
// can go and writes none of its bytes; --output still takes the terminal.
TEST(PrintModesTest, APdfReportIsNotPouredOntoATerminal) {
  Scratch scratch;
  WriteTrip(scratch);
  int status = -1;
  const std::string shown = OnTerminal(scratch, {"--report", kTrip, "--pdf"}, status);
  EXPECT_EQ(status, 1);
  // A PDF begins with these characters, so their absence shows that not even its start was
  // written.
  EXPECT_EQ(shown.find("%PDF"), std::string::npos) << shown.substr(0, 200);
  EXPECT_NE(shown.find("tripex: will not write a PDF to a terminal: name a file with --output"),
            std::string::npos)
      << shown.substr(0, 200);
}

TEST(PrintModesTest, MessagesShowTheControlsOfTheNamesAndFilesTheyQuote) {
  Scratch scratch;
  WriteTrip(scratch);
  const std::string hostile = "\x1b]0;PWN\x07\x1b[2J";
  // The control bytes are in the file's name, and the content is too short for a trip, so
  // --summary has to quote that name in its message.
  scratch.Write(hostile + ".EXP", "cut");
  int status = -1;
  const std::string summary = OnTerminal(scratch, {"--summary"}, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(HoldsNoControls(summary)) << summary;
  EXPECT_NE(summary.find("tripex: ←]0;PWN•←[2J.EXP is not a trip file"), std::string::npos)
      << summary;

  // tripex-submit quotes the lock file's holder and the name it was given.
  scratch.Write("47110001.LCK", hostile + "host " + std::to_string(getpid()) + "\n");
  const std::string submit_binary = SubmitPath();
  const std::string held = OnTerminal(scratch, {kTrip}, status, submit_binary);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(HoldsNoControls(held)) << held;
  EXPECT_NE(held.find("47110001.LCK"), std::string::npos) << held;
  const std::string missing = OnTerminal(scratch, {hostile + "X.EXP"}, status, submit_binary);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(HoldsNoControls(missing)) << missing;
  EXPECT_NE(missing.find("←]0;PWN•←[2JX.EXP"), std::string::npos) << missing;
}

TEST(PrintModesTest, CsvCellsThatWouldBeFormulasAreText) {
  if (!OnPath("python3")) GTEST_SKIP() << "python3 is not installed";
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  // Each of the signs =, +, - and @ opens a description, and one item has "=" as its type. The
  // last description has its "=" in the middle, where it starts no formula.
  scratch.Write(kTrip, TripBytes(Header(kId, "260301", "=HYPERLINK(\"http://x\")"),
                                 {Item("260302", 'P', 'R', 1000, "=cmd|' /C calc'!A0"),
                                  Item("260302", 'P', 'R', 1000, "+1+1"),
                                  Item("260302", 'P', 'R', -300, "-2+3"),
                                  Item("260302", 'P', 'R', 1000, "@SUM(1,2)"),
                                  Item("260302", 'P', '=', 1000, "a=b")}));
  // The cells as Python's csv module reads them.
  auto cells = [&](const std::string& csv) {
    const CommandRun python = RunIn(
        scratch,
        {"python3", "-c",
         "import csv, io, sys\n"
         "rows = csv.reader(io.TextIOWrapper(sys.stdin.buffer, 'utf-8', newline=''), strict=True)\n"
         "for row in rows: print('\\x1f'.join(row))\n"},
        {csv});
    EXPECT_EQ(python.exit_status, 0) << python.errors;
    return Lines(python.output);
  };
  const CommandRun csv = Tripex(scratch, {"--export", "csv", kTrip});
  EXPECT_EQ(csv.exit_status, 0) << csv.errors;
  // An apostrophe goes before a cell that begins with one of the four signs, the type "="
  // included. The amount -3.00 stays a plain number although it begins with a minus, and "a=b" is
  // left alone.
  const std::vector<std::string> expected = {
      "date\x1f"
      "allocation\x1ftype\x1ftype_name\x1f"
      "amount\x1f"
      "description",
      "2026-03-02\x1fP\x1fR\x1fRoom\x1f"
      "10.00\x1f'=cmd|' /C calc'!A0",
      "2026-03-02\x1fP\x1fR\x1fRoom\x1f"
      "10.00\x1f'+1+1",
      "2026-03-02\x1fP\x1fR\x1fRoom\x1f-3.00\x1f'-2+3",
      "2026-03-02\x1fP\x1fR\x1fRoom\x1f"
      "10.00\x1f'@SUM(1,2)",
      "2026-03-02\x1fP\x1f'=\x1f\x1f"
      "10.00\x1f"
      "a=b"};
  EXPECT_EQ(cells(csv.output), expected);
  const CommandRun summary = Tripex(scratch, {"--summary", "--csv"});
  // The count covers all five items, but the amount leaves out the one whose type the voucher does
  // not know: 10.00 + 10.00 - 3.00 + 10.00 = 27.00.
  EXPECT_EQ(cells(summary.output).at(1),
            "47110001.EXP\x1f"
            "2026-03-02\x1f"
            "5\x1f"
            "27.00\x1f"
            "0.00\x1f"
            "27.00\x1f"
            "0.00\x1f"
            "0.00\x1f\x1f'=HYPERLINK(\"http://x\")");
  // The voucher has no row for a type "=".
  EXPECT_EQ(summary.errors,
            "tripex: 47110001.EXP: item 5 (260302 P = 10.00) has a type the voucher has no row "
            "for, left out of the totals\n");
}

// The voucher's figures, week by week, as --report prints them.
struct ReportFigures {
  long long total_pers = 0;
  long long advances = 0;
  long long due_employee = 0;
  // Holds the last week's figure and no sum: what the company is due is carried into the next
  // week, so adding up the weeks would count the same money again.
  long long due_company_last = 0;
  long long company = 0;
};

// The last amount of a line (the Total column).
long long LastAmount(const std::string& line) {
  std::istringstream words(line);
  std::string word, last;
  while (words >> word) last = word;
  // A "c" right behind the amount is no part of the number. A line without words leaves last
  // empty, and Cents makes that 0.
  if (!last.empty() && last.back() == 'c') last.pop_back();
  return Cents(last);
}

ReportFigures ReadReport(const std::string& report) {
  ReportFigures figures;
  for (const std::string& line : CrLfLines(report)) {
    if (line.rfind("Total Pers", 0) == 0) figures.total_pers += LastAmount(line);
    // The report prints an advance as a negative amount; subtracting it makes the figure positive,
    // as the summary has it.
    if (line.rfind("Advance ", 0) == 0) figures.advances -= LastAmount(line);
    if (line.rfind("Total Company", 0) == 0) figures.company += LastAmount(line);
    for (const std::string label : {"Amount Due Employee: ", "Amount Due Company: "}) {
      const std::size_t at = line.find(label);
      if (at == std::string::npos) continue;
      // The amount lies between the label and the next upright line of the frame, so the length is
      // the distance between the two less the label.
      const long long due =
          Cents(line.substr(at + label.size(), line.find("\u2502", at) - at - label.size()));
      if (label == "Amount Due Employee: ") {
        // A week that owes the employee has used up what was carried over, so the company's figure
        // goes back to 0. The second trip below runs 180.00 due to the company, then 250.00 -
        // 180.00 = 70.00 and 40.00 due to the employee: 110.00 and 0.00 at the end.
        figures.due_employee += due;
        figures.due_company_last = 0;
      } else {
        figures.due_company_last = due;
      }
    }
  }
  return figures;
}

// Takes the summary's CSV as the starting point and holds each trip's row against the figures read
// from its report and the balances of its journal. The row of totals is then held against the sums
// of the trips' rows.
TEST(PrintModesTest, SummaryReportAndJournalAgreeOnEveryFigure) {
  if (!OnPath("hledger")) GTEST_SKIP() << "hledger is not installed";
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  // One week whose advance is more than its expenses; three weeks, the
  // advance of the first carried into the second and used up there.
  scratch.Write("47110001.EXP",
                TripBytes(Header(kId, "260308", "One week"),
                          {Item("260308", 'P', 'A', 20000, "Advance"),
                           Item("260308", 'C', 'F', 41280), Item("260309", 'P', 'R', 14900),
                           Item("260310", 'P', 'D', 3275), Item("260311", 'P', 'M', 1100)}));
  scratch.Write("47110002.EXP",
                TripBytes(Header(kId, "260405", "Three weeks"),
                          {Item("260405", 'P', 'A', 30000), Item("260406", 'P', 'R', 12000),
                           Item("260407", 'C', 'K', 9900), Item("260413", 'P', 'R', 25000),
                           Item("260420", 'P', 'D', 4000), Item("260421", 'C', 'F', 50000)}));
  const CommandRun summary = Tripex(scratch, {"--summary", "--csv"});
  ASSERT_EQ(summary.exit_status, 0) << summary.errors;
  const std::vector<std::string> rows = CrLfLines(summary.output);
  // A heading, two trips and the totals, so the trip number is also the index of its row.
  ASSERT_EQ(rows.size(), 4u);
  long long folder[5] = {};
  for (int trip = 1; trip <= 3; ++trip) {
    std::vector<long long> column;
    std::istringstream cells(rows[static_cast<std::size_t>(trip)]);
    for (std::string cell; std::getline(cells, cell, ',');) {
      // Only the figures count: items and the amounts after it.
      const bool figure = column.size() >= 3 && column.size() < 8;
      // The first three cells are stored as 0 to keep the positions, so that column[3] is the
      // personal amount and column[7] the company's. Cells past the eighth are ignored.
      if (column.size() < 8) column.push_back(figure ? Cents(cell) : 0);
    }
    const long long personal = column[3], advances = column[4], due_employee = column[5],
                    due_company = column[6], company = column[7];
    // The third row is the folder's total. It can only be checked last, once both trips have been
    // added to folder.
    if (trip == 3) {
      EXPECT_EQ(std::vector<long long>(column.begin() + 3, column.end()),
                std::vector<long long>(folder, folder + 5));
      break;
    }
    const std::string name = "4711000" + std::to_string(trip) + ".EXP";
    const CommandRun report = Tripex(scratch, {"--report", name});
    ASSERT_EQ(report.exit_status, 0) << report.errors;
    const ReportFigures voucher = ReadReport(report.output);
    // The report's personal total has the advance already taken off: 192.75 - 200.00 = -7.25 for
    // the first trip.
    EXPECT_EQ(personal - advances, voucher.total_pers) << name;
    EXPECT_EQ(advances, voucher.advances) << name;
    EXPECT_EQ(due_employee, voucher.due_employee) << name;
    EXPECT_EQ(due_company, voucher.due_company_last) << name;
    EXPECT_EQ(company, voucher.company) << name;

    const CommandRun journal = Tripex(scratch, {"--export", "journal", name});
    ASSERT_EQ(journal.exit_status, 0) << journal.errors;
    std::map<std::string, long long> accounts = Balances(scratch, journal.output);
    // The journal has one account for both directions, so the two amounts due are netted and the
    // sign turned: 7.25 due to the company stands as 725, 110.00 due to the employee as -11000.
    EXPECT_EQ(accounts["liabilities:employee"], -(due_employee - due_company)) << name;
    EXPECT_EQ(accounts["assets:advances"], -advances) << name;
    EXPECT_EQ(accounts["liabilities:company-card"], -company) << name;
    long long expenses = 0;
    for (const auto& [account, cents] : accounts) {
      if (account.rfind("expenses:", 0) == 0) expenses += cents;
    }
    // The advance is left out on purpose of the sum: it is money handed over and no cost, so the
    // first trip's expenses are 192.75 + 412.80 = 605.55.
    EXPECT_EQ(expenses, personal + company) << name;
    for (int i = 0; i < 5; ++i) folder[i] += column[static_cast<std::size_t>(3 + i)];
  }
  // The company is due what the first trip's advance left over; the
  // second's is used up in its second week.
  EXPECT_EQ(rows[1], "47110001.EXP,2026-03-08,5,192.75,200.00,0.00,7.25,412.80,,One week");
  EXPECT_EQ(rows[2], "47110002.EXP,2026-04-05,6,410.00,300.00,110.00,0.00,599.00,,Three weeks");
}

}  // namespace
}  // namespace tripex::e2e
