// The printed voucher: the report's bytes, printing to a file, and handing
// the report to a stand-in print service put first on PATH.
#include "voucher/voucher_print.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "plain_user.h"
#include "platform/cp437.h"
#include "scratch_dir.h"
#include "table_test.h"
#include "voucher/print_to_file.h"
#include "voucher/voucher_weeks.h"
#include "voucher_fixture.h"

namespace tripex {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh scratch folder.
class PrintTest : public ScratchDirTest {
 protected:
  // Cuts at "\r\n" only, so a lone "\n" would stay inside a line and fail the comparison that
  // follows. After the loop, start stands just past the last line end. It equals the size only
  // when the report closes with a line end or is empty.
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
    // The voucher has to run first, because the report copies its rows off the screen. With no
    // keys typed the script ends at the first read, which Run() turns into false, and the first
    // week is left drawn.
    run.Run();
    const WeekTable table =
        BuildWeekTable(run.state.ItemList, ListCount(run.state.ItemList), run.state.Dates, 2026);
    // Finds the voucher's bottom row by its text, since the voucher's height isn't passed in. For
    // kWeekItems it stops at row 12; if no row matches, the search ends at 24.
    int last_row = 1;
    while (last_row < 24 && run.Row(last_row).rfind("Total Company", 0) != 0) ++last_row;
    std::string report;
    EXPECT_TRUE(
        BuildReport(run.tk, run.state, table.weeks.at(0), ReadVoucherRows(run.tk, last_row), report)
            .ok());
    return report;
  }

  // The description sits in the trip header from offset 10. Padding it to the full field length
  // overwrites whatever stood there and keeps the rest of the header in place. A header shorter
  // than 10 characters makes replace throw.
  static void SetDescription(TripState& state, const std::string& description) {
    state.TripHeader.replace(10, kDescriptionLength, PadRight(description, kDescriptionLength));
  }

  // Stand-ins for lp and lpstat in a folder of their own, which is the whole
  // PATH of the environment returned. lp_script is the body of lp after it
  // has kept its arguments and input.
  Environment PrintService(const std::string& lp_script, bool running = true,
                           bool default_destination = true) {
    // May be called again in the same test: an existing folder is no error for create_directory,
    // and both scripts are written anew. That lets the table tests change the behaviour of lp from
    // case to case.
    const fs::path bin = dir_ / "bin";
    fs::create_directory(bin);
    WriteBytes(bin / "lp", "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + (dir_ / "lp.args").string() +
                               "'\n/bin/cat > '" + (dir_ / "lp.input").string() + "'\n" +
                               lp_script + "\n");
    // Answers the two questions about the service: -r whether the scheduler runs, -d which
    // destination is the default. With running false the first reply becomes "scheduler is not
    // running". Other options print nothing.
    WriteBytes(bin / "lpstat", std::string("#!/bin/sh\ncase \"$1\" in\n-r) echo 'scheduler is ") +
                                   (running ? "" : "not ") + "running';;\n-d) echo '" +
                                   (default_destination ? "system default destination: fake"
                                                        : "no system default destination") +
                                   "';;\nesac\n");
    // Without the execute bit the scripts couldn't be started from PATH. The files must exist
    // before their permissions can be set.
    fs::permissions(bin / "lp", fs::perms::owner_all);
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    Environment environment;
    environment.Set("PATH", bin.string());
    return environment;
  }

  // Searches the dumps of all timed waits in the run, not the final screen. A message box is
  // therefore found even after the week has been drawn over it, and a false result means it was
  // not shown at any of those waits.
  static bool Showed(VoucherRun& run, const std::string& message) {
    return run.waits.str().find(message) != std::string::npos;
  }

  // Tests compare the whole list, so a leftover temporary file fails them as surely as a missing
  // report does.
  std::vector<std::string> FolderEntries() const { return scratch_->Names(); }
};

// A 79-character report line with texts at 1-based columns.
std::string Line79(std::initializer_list<std::pair<int, std::string>> parts) {
  // Columns count from 1, hence the minus one. Each text replaces as many blanks as it is long,
  // which keeps the line at 79 characters as long as the texts end within it.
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

// Checks one whole report, line by line. Amounts are given in cents: 8000 prints as 80.00. What
// the company paid stands in the left column, what the employee paid in the right one.
TEST_F(PrintTest, ReportHoldsHeadingDescriptionVoucherRowsAndDetail) {
  VoucherRun run("");
  SetItems(run.state, kWeekItems);
  // "Sales visit, " has 13 characters, and 66 more fill the first slice of 79 exactly, so "Zurich"
  // has to start the second one.
  SetDescription(run.state, "Sales visit, " + std::string(66, 'x') + "Zurich");
  const std::vector<std::string> lines = Lines(Report(run));

  std::vector<std::string> expected = {
      "03-14-2026 10:20:30 ABCD0001.EXP",
      "Sales visit, " + std::string(66, 'x'),
      "Zurich",
      "",
  };
  // The screen holds code page 437 while the report is UTF-8, so the rows are converted before
  // they are compared.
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
  // The advance prints as 100.00 but is subtracted in the employee's column: 80.00 + 9.50 - 100.00
  // = -10.50. The last line counts it as a positive amount instead: meals are 12.50 + 9.50 =
  // 22.00, other is 80.00 + 100.00 = 180.00, and the trip is 202.00.
  expected.insert(expected.end(), detail.begin(), detail.end());
  EXPECT_EQ(lines, expected);
  // The copied rows are the voucher itself, box and all.
  EXPECT_EQ(lines[3 + 10],
            "                                                   "
            "│Amount Due Company:   10.50│");
  // Heading, two description slices and a blank line take indexes 0 to 3, so screen row r is found
  // at lines[3 + r].
  EXPECT_EQ(lines[3 + 12].rfind("Total Company", 0), 0u);
}

// A blank description takes no line at all, and trailing blanks are dropped while leading ones
// stay. 310 characters give three slices of 79 and one of 73, since 3 * 79 = 237.
TEST_F(PrintTest, DescriptionIsWrittenInSlicesOf79) {
  struct Case {
    std::string description;
    std::vector<std::string> lines;
  };
  // A description of exactly 79 or 158 characters must not bring an empty slice after it; these
  // two cases guard that boundary.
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
  // The slices start at index 1, after the heading. The blank line and the first voucher row must
  // follow directly, which shows that no slice too many was written.
  ForEachCase(cases, &Case::description, [&](const Case& c) {
    VoucherRun run("");
    SetItems(run.state, kWeekItems);
    SetDescription(run.state, c.description);
    const std::vector<std::string> lines = Lines(Report(run));
    // Stops here when the report is too short, because the iterators and indexes below would run
    // past its end.
    ASSERT_GT(lines.size(), c.lines.size() + 2);
    const std::vector<std::string> slices(lines.begin() + 1, lines.begin() + 1 + c.lines.size());
    EXPECT_EQ(slices, c.lines);
    EXPECT_EQ(lines[1 + c.lines.size()], "");
    EXPECT_EQ(lines[2 + c.lines.size()], Cp437ToUtf8(run.Row(1)));
  });
}

// The report is UTF-8: a header line that already is UTF-8 stays as it is,
// any other is code page 437; a code 26 ends the file's text.
TEST_F(PrintTest, HeaderFileLinesFollowTheHeading) {
  // The file is named after the employee id, ABCD in the fixture. Its lines end in "\r\n" or a
  // lone "\n", and both must come out as separate report lines. The literals are split after \x81
  // and \x1A because the next letters are hex digits and would be read as part of the escape.
  WriteBytes("ABCD.RPH",
             "ACME Corp.\r\nTravel desk\nSoci\x82t\x82 \x81"
             "ber\r\nZ\xC3\xBCrich \xE2\x82\xAC\r\n\x1A"
             "after the end\r\n");
  VoucherRun run("");
  SetItems(run.state, kWeekItems);
  SetDescription(run.state, "Trip");
  const std::vector<std::string> lines = Lines(Report(run));
  // Index 6 is the highest one read below, so at least seven lines are needed before going on.
  ASSERT_GT(lines.size(), 7u);
  EXPECT_EQ(lines[0], "03-14-2026 10:20:30 ABCD0001.EXP");
  EXPECT_EQ(lines[1], "ACME Corp.");
  EXPECT_EQ(lines[2], "Travel desk");
  EXPECT_EQ(lines[3],
            "Soci\xC3\xA9t\xC3\xA9 \xC3\xBC"
            "ber");
  // Converting this line as code page 437 would turn each byte of the u-umlaut into a box
  // character, so valid UTF-8 has to be recognised line by line. The line before it isn't valid
  // UTF-8 and is converted.
  EXPECT_EQ(lines[4], "Z\xC3\xBCrich \xE2\x82\xAC");
  EXPECT_EQ(lines[5], "Trip");
  EXPECT_EQ(lines[6], "");
}

// The employee is ABCD, so WXYZ.RPH must be passed over. With no description set either, the blank
// line comes right after the heading; a header wrongly used would put "Someone else" there.
TEST_F(PrintTest, HeaderFileOfAnotherEmployeeIsNotUsed) {
  WriteBytes("WXYZ.RPH", "Someone else\n");
  VoucherRun run("");
  SetItems(run.state, kWeekItems);
  const std::vector<std::string> lines = Lines(Report(run));
  EXPECT_EQ(lines[1], "");
}

// P opens the print menu, F chooses a file, and the name is typed into the prompt. The keys run
// out after that, so the last checks see the screen as printing left it.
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

// The residual exists only on the screen reached with N, so the report must copy those rows and
// not compute the week afresh. The first week leaves -300.00, the second has 400.00, and 400.00 -
// 300.00 = 100.00 is due.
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

// The name field is 12 characters wide and filled up with blanks. Those at the end must not reach
// the file name, but the blank inside it must.
TEST_F(PrintTest, TrailingBlanksOfTheNameAreDropped) {
  VoucherRun run("PFa b<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a b"});
}

// An existing file is replaced only after Yes; No and Esc keep it whole.
TEST_F(PrintTest, ReplacesAnExistingFileOnlyAfterAskingYes) {
  // Enter alone counts as Yes here, the same as Y.
  const struct {
    const char* answer;
    bool replaced;
  } kCases[] = {{"<Enter>", true}, {"Y", true}, {"N", false}, {"<Esc>", false}};
  const std::string old_bytes(100000, 'o');
  for (const auto& c : kCases) {
    // Written again for each answer, since the cases that say Yes replace it.
    WriteBytes("old.txt", old_bytes);
    VoucherRun run(std::string("PFold.txt<Enter><snap>") + c.answer);
    SetItems(run.state, kWeekItems);
    run.Run();
    EXPECT_TRUE(Showed(run, "Printed") == c.replaced) << c.answer;
    if (c.replaced) {
      EXPECT_EQ(ReadBytes("old.txt").rfind("03-14-2026", 0), 0u) << c.answer;
    } else {
      EXPECT_EQ(ReadBytes("old.txt"), old_bytes) << c.answer;
    }
    // Holds for all four answers: neither a replacement nor a refusal may leave a second file
    // beside the old one.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"old.txt"}) << c.answer;
    EXPECT_EQ(run.Row(3).substr(0, 4), "Room") << c.answer;
  }
  // This script stops while the question is still open, so the box can be read from the screen. In
  // the runs above the answer has already cleared it.
  VoucherRun asked("PFold.txt<Enter>");
  SetItems(asked.state, kWeekItems);
  asked.Run();
  EXPECT_NE(DumpScreen(asked.Video()).find("Replace old.txt?"), std::string::npos);
}

// The program's own files are never printed over, whatever way the name
// reaches them.
TEST_F(PrintTest, RefusesTheProgramsOwnFiles) {
  // The names are judged by pattern as well as by existing file: abcd0002.exp and ABCD0001.SAV
  // don't exist here and are refused all the same. The message repeats the name as typed, even for
  // a link.
  const std::string trip = "trip bytes", settings = "ABCD\r\n", currencies = "EUR .9\r\n",
                    header = "ACME\r\n";
  WriteBytes("ABCD0001.EXP", trip);
  WriteBytes("EXP.SET", settings);
  WriteBytes("TALMIR.EXC", currencies);
  WriteBytes("ABCD.RPH", header);
  // The link has a harmless name, so only following it to its target can reveal the settings file.
  fs::create_symlink("EXP.SET", "link.txt");
  fs::create_directory("sub");
  const struct {
    std::string typed;
    const char* message;
  } kCases[] = {
      {"ABCD0001.EXP", "Not Printed: ABCD0001.EXP is a trip file"},
      {"abcd0002.exp", "Not Printed: abcd0002.exp is a trip file"},
      {"./EXP.SET", "Not Printed: ./EXP.SET is the settings file"},
      {"TALMIR.EXC", "Not Printed: TALMIR.EXC is the currency list"},
      {"ABCD.RPH", "Not Printed: ABCD.RPH is a report header file"},
      {"ABCD0001.SAV", "Not Printed: ABCD0001.SAV is a trip's unsaved changes"},
      {"abcd0001.lck", "Not Printed: abcd0001.lck is a trip's lock"},
      {"link.txt", "Not Printed: link.txt is the settings file"},
      // A trip's folder may be any folder, and a folder may ignore case:
      // the same names elsewhere, or not there yet, are the program's too.
      {"sub/EXP.SET", "Not Printed: sub/EXP.SET is the settings file"},
      {"sub/ab09.exp", "Not Printed: sub/ab09.exp is a trip file"},
      {"exp.set", "Not Printed: exp.set is the settings file"},
  };
  for (const auto& c : kCases) {
    VoucherRun run("PF" + c.typed + "<Enter>");
    SetItems(run.state, kWeekItems);
    run.Run();
    EXPECT_TRUE(Showed(run, c.message)) << c.typed << "\n" << run.waits.str();
    EXPECT_FALSE(Showed(run, "Printed\xBA")) << c.typed;
    // The refusal has to come before the question about replacing, even for names that exist.
    EXPECT_FALSE(Showed(run, "Replace")) << c.typed;
  }
  EXPECT_EQ(ReadBytes("ABCD0001.EXP"), trip);
  EXPECT_EQ(ReadBytes("EXP.SET"), settings);
  EXPECT_EQ(ReadBytes("TALMIR.EXC"), currencies);
  EXPECT_EQ(ReadBytes("ABCD.RPH"), header);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  // A full listing also shows that the refused names that did not exist, such as exp.set, were not
  // created.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"ABCD.RPH", "ABCD0001.EXP", "EXP.SET",
                                                       "TALMIR.EXC", "link.txt", "sub"}));
  EXPECT_TRUE(fs::is_empty("sub"));
}

// A symbolic link is followed: what it names is written (after asking, when
// it exists) and the link stays a link.
TEST_F(PrintTest, FollowsASymbolicLink) {
  fs::create_directory("out");
  WriteBytes("out/kept.txt", "old");
  fs::create_symlink("out/kept.txt", "to-kept");
  // The target doesn't exist yet, so this link dangles until the report is printed through it.
  fs::create_symlink("out/new.txt", "to-new");
  VoucherRun asked("PFto-kept<Enter>");
  SetItems(asked.state, kWeekItems);
  asked.Run();
  EXPECT_NE(DumpScreen(asked.Video()).find("Replace to-kept?"), std::string::npos);
  // The first Enter ends the name, the second answers Yes to the question.
  VoucherRun replaced("PFto-kept<Enter><Enter>");
  SetItems(replaced.state, kWeekItems);
  replaced.Run();
  // No key is left for an answer: had the voucher asked about replacing, the script would have
  // ended before anything was written.
  VoucherRun made("PFto-new<Enter>");
  SetItems(made.state, kWeekItems);
  made.Run();
  EXPECT_TRUE(Showed(replaced, "Printed"));
  EXPECT_TRUE(Showed(made, "Printed"));
  EXPECT_EQ(ReadBytes("out/kept.txt").rfind("03-14-2026", 0), 0u);
  EXPECT_EQ(ReadBytes("out/new.txt").rfind("03-14-2026", 0), 0u);
  EXPECT_TRUE(fs::is_symlink("to-kept"));
  EXPECT_TRUE(fs::is_symlink("to-new"));
}

// Printing to a device or a FIFO writes into it, as printing to a port does;
// it is never replaced by a regular file.
TEST_F(PrintTest, WritesDevicesAndFifosInPlace) {
  // The device exists, yet no question is asked, because nothing in it could be lost. The file
  // type is checked afterwards to show that the device node was not swapped for a regular file.
  VoucherRun null_device("PF/dev/null<Enter>");
  SetItems(null_device.state, kWeekItems);
  null_device.Run();
  EXPECT_TRUE(Showed(null_device, "Printed"));
  EXPECT_FALSE(Showed(null_device, "Replace"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // /dev/full opens normally and fails each write with ENOSPC, so the message speaks of printing
  // and not of opening.
  VoucherRun full("PF/dev/full<Enter>");
  SetItems(full.state, kWeekItems);
  full.Run();
  EXPECT_TRUE(Showed(full, "Error " + std::string(std::strerror(ENOSPC)) + " Printing /dev/full"));
  EXPECT_FALSE(Showed(full, "Printed"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // A FIFO without a reader refuses a non-blocking open for writing with ENXIO, which is error 6
  // on Linux. A blocking open would wait for a reader and hang the test.
  ASSERT_EQ(mkfifo("port", 0600), 0);
  VoucherRun unread("PFport<Enter>");
  SetItems(unread.state, kWeekItems);
  unread.Run();  // nobody reads: refused at once instead of hanging
  EXPECT_TRUE(Showed(unread, "Error 6 " + std::string(std::strerror(ENXIO)) + " Opening port"));

  // A report is far smaller than a pipe holds: the reader can read after.
  const int reader = open("port", O_RDONLY | O_NONBLOCK);
  // From here on the FIFO has a reader, so the same keys that were refused above now succeed.
  ASSERT_GE(reader, 0);
  VoucherRun read("PFport<Enter>");
  SetItems(read.state, kWeekItems);
  read.Run();
  std::string received(1 << 16, '\0');
  const ssize_t got = ::read(reader, received.data(), received.size());
  close(reader);
  // read returns -1 on failure, which must not be turned into a size; the text is then cut to
  // nothing.
  received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  EXPECT_TRUE(Showed(read, "Printed"));
  EXPECT_EQ(received.rfind("03-14-2026 10:20:30 ABCD0001.EXP\r\n", 0), 0u);
  EXPECT_EQ(received.substr(received.size() - 3), "\f\r\n");
  EXPECT_TRUE(fs::is_fifo("port"));
}

// The box takes 76 characters. " Opening twelve chars" needs 21 and "Error 95 " needs 9, which
// leaves 46 of the 100 t's. Only the system's text is shortened; the number and the name stay
// whole.
TEST_F(PrintTest, OpeningErrorsFitTheMessageBox) {
  const std::string long_text(100, 't');
  EXPECT_EQ(OpeningErrorText(2, "No such file or directory", "nodir/x.txt "),
            "Error 2 No such file or directory Opening nodir/x.txt ");
  const std::string cut = OpeningErrorText(95, long_text, "twelve chars");
  EXPECT_EQ(cut.size(), 76u);
  EXPECT_EQ(cut.rfind("Error 95 ttt", 0), 0u);
  EXPECT_EQ(cut.substr(cut.size() - 21), " Opening twelve chars");
}

// Letters that are no menu choice, as in "Pabc", leave the menu open, so the Esc after them still
// cancels it. The \xBA on both sides is the box's edge, which pins the message to the full width
// between them.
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
       "Error 2 No such file or directory Opening             \xBA"},
      {"PF<Enter>",
       "\xBA"
       "Error 2 No such file or directory Opening             \xBA"},
      {"PF   <Enter>",
       "\xBA"
       "Error 2 No such file or directory Opening             \xBA"},
  };
  for (const auto& c : kCases) {
    VoucherRun run(c.keys);
    SetItems(run.state, kWeekItems);
    run.Run();
    EXPECT_TRUE(FolderEntries().empty()) << c.keys;
    // A cancelled menu must show no box of any kind, so the check is that no timed wait happened
    // at all.
    if (*c.message == '\0') {
      EXPECT_TRUE(run.waits.str().empty()) << c.keys;
    } else {
      EXPECT_TRUE(Showed(run, Cp437ToUtf8(c.message))) << c.keys;
    }
    EXPECT_FALSE(Showed(run, "Printed")) << c.keys;
    EXPECT_EQ(run.Row(3).substr(0, 4), "Room") << c.keys;
  }
}

// Error 2 comes from the missing folder nodir, which printing must not create.
TEST_F(PrintTest, AFileThatCannotBeOpenedGivesItsErrorNumber) {
  VoucherRun run("PFnodir/x.txt<Enter>");
  SetItems(run.state, kWeekItems);
  run.Run();
  // The name as typed: the 12-character field keeps its trailing blank.
  EXPECT_TRUE(
      Showed(run, Cp437ToUtf8("\xBA"
                              "Error 2 No such file or directory Opening nodir/x.txt \xBA")));
  // Failing to open has its own wording; "Printing" belongs to errors that come after the file was
  // opened.
  EXPECT_FALSE(Showed(run, "Printing"));
  EXPECT_FALSE(Showed(run, "Printed"));
  EXPECT_TRUE(FolderEntries().empty());
  EXPECT_EQ(run.Row(3).substr(0, 4), "Room");
}

TEST_F(PrintTest, AReadOnlyFolderIsReportedAndKeepsTheOldFile) {
  // Root is not held back by permission bits, so the test would print successfully if it ran as
  // root.
  AsPlainUser([] {
    fs::create_directory("locked");
    WriteBytes("locked/v.txt", "old");
    // Read and execute let the old file be found and asked about, but no entry in the folder can
    // be made or replaced. The file's own bits are left alone; the folder is what refuses.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    VoucherRun run("PFlocked/v.txt<Enter><Enter>");
    SetItems(run.state, kWeekItems);
    run.Run();
    // Given back before the checks, since a folder without write permission can't be emptied when
    // the scratch folder is removed.
    fs::permissions("locked", fs::perms::owner_all);
    EXPECT_TRUE(Showed(run, "Error 13 Permission denied Opening locked/v.txt"));
    EXPECT_FALSE(Showed(run, "Printed"));
    EXPECT_EQ(ReadBytes("locked/v.txt"), "old");
  });
}

// A write that fails after the file was opened (here: over the file size
// limit) is reported with the system's text, and nothing is left behind.
TEST_F(PrintTest, AFailedWriteIsReportedAndLeavesNoFile) {
  WriteBytes("full.txt", "old");
  VoucherRun run("PFfull.txt<Enter><Enter>");
  SetItems(run.state, kWeekItems);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // privileges. A report is longer than 100 bytes, so its writing is sure to fail.
  small.rlim_cur = 100;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns EFBIG and the voucher can report it.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  run.Run();
  // The limit holds for the whole process, so it is lifted as soon as the voucher has run, before
  // anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(Showed(run, "Error " + std::string(std::strerror(EFBIG)) + " Printing full.txt"));
  EXPECT_FALSE(Showed(run, "Opening"));
  EXPECT_FALSE(Showed(run, "Printed"));
  // The old bytes survive although Yes was answered and writing had begun, so the old file may be
  // replaced only after the new report is complete.
  EXPECT_EQ(ReadBytes("full.txt"), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"full.txt"});
  EXPECT_EQ(run.Row(3).substr(0, 4), "Room");
}

// The print service pages the report itself: the closing form feed line
// would come out as blank sheets.
TEST_F(PrintTest, HandsTheReportToThePrintServiceWithoutTheFormFeed) {
  // Prints twice in one run: PP sends the week to the printer, then PF writes it to a file, so
  // that the two outputs can be compared.
  VoucherRun run("PPPFweek.txt<Enter>");
  // Must be set before Run(), which is when lp and lpstat are looked up.
  run.console.Env() = PrintService("exit 0");
  SetItems(run.state, kWeekItems);
  run.Run();
  const std::string input = ReadBytes(dir_ / "lp.input");
  const std::vector<std::string> lines = Lines(input);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "03-14-2026 10:20:30 ABCD0001.EXP");
  EXPECT_EQ(lines.back().rfind("Total Meals/Entertainment=", 0), 0u);
  EXPECT_EQ(input.find('\f'), std::string::npos);
  // The same report but its first line, whose time has moved on.
  const std::string file = ReadBytes("week.txt");
  // Both texts are compared from the end of their first line on. The closing form feed line is
  // added to what lp received, as it is the only other difference allowed.
  EXPECT_EQ(input.substr(input.find('\n')) + "\f\r\n", file.substr(file.find('\n')));
  // The job is titled after the trip and the week.
  EXPECT_EQ(ReadBytes(dir_ / "lp.args"), "-t ABCD0001.EXP week 1\n");
  EXPECT_TRUE(Showed(run, "Printed"));
}

// A failing lp is shown in its own words; one that says nothing by its code.
TEST_F(PrintTest, PrintServiceFailureShowsWhatItSaid) {
  // What lp says is shown whether it went to standard error or standard output. The exit code
  // appears only when both are empty, as with "exit 3".
  const struct {
    const char* lp_script;
    const char* message;
  } kCases[] = {
      {"echo 'lp: Destination \"PDF\" is not accepting jobs.' >&2; exit 1",
       "\xBAlp: Destination \"PDF\" is not accepting jobs.\xBA"},
      {"echo 'lp: Error - scheduler not responding.'; exit 2",
       "\xBAlp: Error - scheduler not responding.\xBA"},
      {"exit 3",
       "\xBA"
       "Error 3 Opening LPT1\xBA"},
  };
  for (const auto& c : kCases) {
    VoucherRun run("PP");
    run.console.Env() = PrintService(c.lp_script);
    SetItems(run.state, kWeekItems);
    run.Run();
    // Shows that lp was really started and given the report, so the message comes from its failure
    // and not from an earlier check.
    EXPECT_TRUE(fs::exists(dir_ / "lp.input")) << c.lp_script;
    EXPECT_TRUE(Showed(run, Cp437ToUtf8(c.message))) << c.lp_script << "\n" << run.waits.str();
    EXPECT_FALSE(Showed(run, "Printed")) << c.lp_script;
    // Removed so that the next case can't pass this check with the input kept from the one before.
    fs::remove(dir_ / "lp.input");
  }
}

// Each case fails one condition and meets the other two, so each message is tied to its own cause.
TEST_F(PrintTest, PrinterNotReadySaysWhyAndSendsNothing) {
  const struct {
    bool installed, running, default_destination;
    const char* message;
  } kCases[] = {
      {false, true, true, "Printer Not Ready: lp is not installed"},
      {true, false, true, "Printer Not Ready: the print service is not running"},
      {true, true, false, "Printer Not Ready: no default printer (set one: lpoptions -d NAME)"},
  };
  for (const auto& c : kCases) {
    VoucherRun run("PP");
    run.console.Env() = PrintService("exit 0", c.running, c.default_destination);
    // Has to follow the assignment above, which replaces the whole environment. The folder named
    // here is not created, so no lp can be found in it.
    if (!c.installed) run.console.Env().Set("PATH", (dir_ / "empty").string());
    SetItems(run.state, kWeekItems);
    run.Run();
    EXPECT_TRUE(Showed(run, c.message)) << c.message << "\n" << run.waits.str();
    EXPECT_FALSE(fs::exists(dir_ / "lp.input")) << c.message;
    EXPECT_FALSE(Showed(run, "Printed")) << c.message;
    EXPECT_EQ(run.Row(3).substr(0, 4), "Room") << c.message;
  }
}

}  // namespace
}  // namespace tripex
