// tripex --import and --import-receipts: statements of several banks' layouts
// made into items, every line accounted for, nothing doubled by a second
// import, the trip written as a save writes it, and receipts filed beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"
#include "platform/os/trip_lock.h"

namespace tripex::e2e {
namespace {

// The trip most of these tests import into. Arguments may name it with or without .EXP. Its lock
// is 47110001.LCK, and its receipts are filed in a folder that keeps the whole name,
// RECEIPTS/47110001.EXP.
constexpr const char* kTrip = "47110001.EXP";

// A trip that starts with a night on Monday 2026-03-09.
std::string TripWithOneNight() {
  // The header's start date and the item's date are the same day. A statement line of 2026-03-09
  // is therefore just inside the trip, and one of 2026-03-01 is before its start and refused. The
  // item's date, type, amount and description are also what the duplicate cases repeat, so a
  // change here changes their expected messages.
  return TripBytes(Header("4711", "260309", "Chicago"),
                   {Item("260309", 'P', 'R', 14900, "Hyatt Regency")});
}

// Runs the program with the scratch folder as its place of work and gives back its exit status,
// output and errors. The arguments are taken by value because the program's path is put in front
// of them, so callers list only what follows it.
CommandRun Tripex(const Scratch& scratch, std::vector<std::string> args,
                  const CommandOptions& options = {}) {
  args.insert(args.begin(), TripexPath());
  return RunIn(scratch, args, options);
}

// The last line of what a command printed.
std::string LastLine(const std::string& output) {
  // The trailing line ends go first, or the text after the last one would be empty: "a\nb\n"
  // becomes "a\nb" and gives "b".
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // With no line end left, rfind gives npos, and npos + 1 wraps round to 0, so a single line is
  // returned whole and empty output gives an empty string.
  return text.substr(text.rfind('\n') + 1);
}

// Puts each item on a line of its own in brackets, so a failed comparison shows which items
// differ, and blanks at an item's end can be seen.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + line + "]\n";
  return text;
}

// One statement, the options it is imported with and what must come of it. The summary is compared
// with the last line of standard output. The strings in said are looked for as parts of standard
// error, and their number must also be the number of lines there, so an unexpected message fails
// the case too.
struct Layout {
  const char* what;
  std::string statement;
  std::vector<std::string> options;
  std::vector<std::string> items;  // the trip's items afterwards, in date order
  std::string summary;
  int exit_status;
  std::vector<std::string> said;  // on standard error
};

// The exit status follows the refusals: 1 when a line was refused and others were imported, 0 when
// lines were merely skipped as duplicates or shown with "?". A case that has both a duplicate and
// a refusal therefore ends with 1.
TEST(ImportTest, StatementLayoutsGiveTheirItemsCountsAndStatus) {
  // The item the trip held before the import. It heads each expected list because no imported line
  // is dated earlier, and new items of the same day come after it.
  const std::string night = Item("260309", 'P', 'R', 14900, "Hyatt Regency");
  // Amounts end as cents with a charge positive. With --negate, -412.80 gives 41280 and the refund
  // 15.00 gives -1500. Without it, a Credit of 36.00 gives -3600 and a bracketed (41.20) gives
  // -4120. With --decimal-comma, "-1.234,56" negated gives 123456, while "12,50" without that
  // option is refused. A meal takes its type from the time: 07:45 gives B, 12:30 gives L and 20:15
  // gives D; a cafe with no time gets O. The apostrophe before a formula or a minus sign is
  // dropped.
  const Layout layouts[] = {
      {"a card that shows charges as negative, a category and a refund",
       "Transaction Date,Post Date,Description,Category,Type,Amount,Memo\r\n"
       "03/09/2026,03/10/2026,UNITED AIRLINES,Travel,Sale,-412.80,\r\n"
       "03/10/2026,03/11/2026,\"Joe's Cafe, Chicago\",Food & Drink,Sale,-12.40,\r\n"
       "03/11/2026,03/12/2026,YELLOW CAB,Travel,Return,15.00,\r\n",
       {"--negate"},
       {night, Item("260309", 'P', 'F', 41280, "UNITED AIRLINES"),
        Item("260310", 'P', 'O', 1240, "Joe's Cafe, Chicago"),
        Item("260311", 'P', 'C', -1500, "YELLOW CAB")},
       "Imported 3 items into 47110001.EXP, skipped 0 duplicates, refused 0",
       0,
       {}},
      {"a company card with Debit and Credit columns and thousands",
       "Transaction Date,Posted Date,Card No.,Description,Category,Debit,Credit\n"
       "2026-03-09,2026-03-10,1234,HILTON HOTEL CHICAGO,Lodging,149.00,\n"
       "2026-03-10,2026-03-11,1234,AIR CANADA,Airfare,\"$1,024.50\",\n"
       "2026-03-11,2026-03-12,1234,PARKING REFUND,Other Travel,,36.00\n",
       {"--allocation", "C"},
       {night, Item("260309", 'C', 'R', 14900, "HILTON HOTEL CHICAGO"),
        Item("260310", 'C', 'F', 102450, "AIR CANADA"),
        Item("260311", 'C', 'P', -3600, "PARKING REFUND")},
       "Imported 3 items into 47110001.EXP, skipped 0 duplicates, refused 0",
       0,
       {}},
      {"a European bank: byte order mark, day-first dates, decimal comma",
       "\xEF\xBB\xBF"
       "Booking Date,Payee,Details,Value\r\n"
       "09.03.2026,Hotel Adlon,\"Zimmer 12, 2 N\xC3\xA4"
       "chte\",\"-1.234,56\"\r\n"
       "10.03.2026,Caf\xC3\xA9 \xC3\x98rsted,Fr\xC3\xBChst\xC3\xBC"
       "ck,\"-12,40\"\r\n"
       "11.03.2026,Taxi Berlin,Fahrt,\"-23,00\"\r\n",
       {"--decimal-comma", "--negate"},
       {night, Item("260309", 'P', 'R', 123456, "Hotel Adlon"),
        Item("260310", 'P', 'O', 1240, "Caf\x82 ?rsted"),
        Item("260311", 'P', 'C', 2300, "Taxi Berlin")},
       "Imported 3 items into 47110001.EXP, skipped 0 duplicates, refused 0",
       0,
       {"statement.csv line 3: 1 character of the description shown as \"?\""}},
      {"day-first slashes: a duplicate, a refund in brackets, a bad date",
       "Date,Description,Amount\n"
       "09/03/2026,Hyatt Regency,149.00\n"
       "10/03/2026,Restaurant refund,(41.20)\n"
       "31/02/2026,No such day,10.00\n"
       "12/03/2026,Mobile roaming,$8.99\n",
       {"--date-format", "%d/%m/%Y"},
       {night, Item("260310", 'P', 'O', -4120, "Restaurant refund"),
        Item("260312", 'P', 'N', 899, "Mobile roaming")},
       "Imported 2 items into 47110001.EXP, skipped 1 duplicate, refused 1 (see above)",
       1,
       {"statement.csv line 2: skipped: the trip has it already (2026-03-09 P R 149.00 Hyatt "
        "Regency)",
        "statement.csv line 4: refused: bad date \"31/02/2026\" (not %d/%m/%Y)"}},
      {"meals by the statement's time, a quoted line end, a guarded formula",
       "Date,Time,Merchant,Amount\n"
       "2026-03-09,07:45,Station Cafe,4.50\n"
       "2026-03-09,12:30,Bar Luce,15.00\n"
       "2026-03-10 20:15,,\"Trattoria\nRestaurant\",38.60\n"
       "2026-03-11,,'=HYPERLINK(x),'-1.00\n",
       {},
       {night, Item("260309", 'P', 'B', 450, "Station Cafe"),
        Item("260309", 'P', 'L', 1500, "Bar Luce"),
        Item("260310", 'P', 'D', 3860, "Trattoria Restaurant"),
        Item("260311", 'P', 'O', -100, "=HYPERLINK(x)")},
       "Imported 4 items into 47110001.EXP, skipped 0 duplicates, refused 0",
       0,
       {}},
      {"lines no item can hold",
       "Date,Description,Amount\n"
       "2026-03-01,Before the trip,10.00\n"
       "2070-01-05,Past the year window,10.00\n"
       "2026-03-10,Too much,\"12,345.00\"\n"
       "2026-03-10,Comma for a point,\"12,50\"\n"
       "2026-03-10,,\n"
       "2026-03-11,Kept,-999.99\n",
       {},
       {night, Item("260311", 'P', 'O', -99999, "Kept")},
       "Imported 1 item into 47110001.EXP, skipped 0 duplicates, refused 5 (see above)",
       1,
       {"line 2: refused: date 2026-03-01 is before the trip's start 2026-03-09",
        "line 3: refused: date 2070-01-05 is outside the years 1969-2068",
        "line 4: refused: amount 12345.00 is more than an item holds",
        "line 5: refused: bad amount \"12,50\"", "line 6: refused: no amount"}},
  };
  // Each layout gets a fresh folder and trip, so no case sees the items of another as duplicates.
  for (const Layout& layout : layouts) {
    Scratch scratch;
    scratch.Write(kTrip, TripWithOneNight());
    scratch.Write("statement.csv", layout.statement);
    std::vector<std::string> args = {"--import", "statement.csv", kTrip};
    args.insert(args.end(), layout.options.begin(), layout.options.end());
    const CommandRun run = Tripex(scratch, args);
    EXPECT_EQ(run.exit_status, layout.exit_status) << layout.what << ": " << run.errors;
    EXPECT_EQ(LastLine(run.output), layout.summary) << layout.what;
    const DecodedTrip trip = DecodeTripBytes(scratch.Read(kTrip));
    // The whole list is compared in order, so this checks the sorting and the kept old item as
    // well as the new ones. The errors are printed with a failure, since a missing item is usually
    // explained by its refusal there.
    EXPECT_EQ(Joined(trip.items), Joined(layout.items)) << layout.what << ": " << run.errors;
    for (const std::string& said : layout.said) {
      EXPECT_NE(run.errors.find(said), std::string::npos)
          << layout.what << ": no \"" << said << "\" in " << run.errors;
    }
    // One line of standard error for each line refused or skipped (or shown with "?").
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'),
              static_cast<long>(layout.said.size()))
        << layout.what << ": " << run.errors;
    // The header holds the four characters of the id and then the six of the start date. An import
    // must leave that date at the first item's day.
    EXPECT_EQ(trip.header.substr(4, 6), ItemDate(trip.items.front())) << layout.what;
    // The import takes the trip's lock as a running tripex does, and must give it back, or the
    // trip would look as if it were in use.
    EXPECT_FALSE(scratch.Exists("47110001.LCK")) << layout.what;
  }
}

// Duplicates are counted, not just looked up: a line is skipped when the trip held a matching item
// before this import, and a matching item accounts for one line. Were lines also compared with
// those just added, the second coffee would be lost in the first run.
TEST(ImportTest, TheSameStatementTwiceAddsNothingTheSecondTime) {
  Scratch scratch;
  const std::string trip =
      TripBytes(Header("4711", "260309"), {Item("260309", 'P', 'R', 14900, "Hyatt Regency"),
                                           Item("260311", 'P', 'C', 4100, "Taxi to O'Hare")});
  // Two of the statement's four lines are here already, so the first run adds the two coffees and
  // leaves 2 + 2 = 4 items.
  scratch.Write(kTrip, trip);
  // The same coffee twice on a day is two transactions, and stays two.
  scratch.Write("statement.csv",
                "Date,Description,Amount\n"
                "2026-03-09,Hyatt Regency,149.00\n"
                "2026-03-10,Coffee,3.50\n"
                "2026-03-10,Coffee,3.50\n"
                "2026-03-11,Taxi to O'Hare,41.00\n");
  const CommandRun first = Tripex(scratch, {"--import", "statement.csv", kTrip});
  EXPECT_EQ(first.exit_status, 0) << first.errors;
  // The complete text is compared, not a part of it, so a message about either coffee line would
  // fail here.
  EXPECT_EQ(first.errors,
            "tripex: statement.csv line 2: skipped: the trip has it already (2026-03-09 P R 149.00 "
            "Hyatt Regency)\n"
            "tripex: statement.csv line 5: skipped: the trip has it already (2026-03-11 P C 41.00 "
            "Taxi to O'Hare)\n");
  EXPECT_EQ(LastLine(first.output),
            "Imported 2 items into 47110001.EXP, skipped 2 duplicates, refused 0 (see above)");
  const std::string once = scratch.Read(kTrip);
  EXPECT_EQ(DecodeTripBytes(once).items.size(), 4u);

  const CommandRun second = Tripex(scratch, {"--import", "statement.csv", kTrip});
  EXPECT_EQ(second.exit_status, 0) << second.errors;
  // Now the trip has two coffees for the statement's two, and the hotel and the taxi as before, so
  // all four lines are skipped. Nothing was refused, so the status is still 0.
  EXPECT_EQ(LastLine(second.output),
            "Imported 0 items into 47110001.EXP, skipped 4 duplicates, refused 0 (see above)");
  // An import that adds nothing must leave the very same bytes, header included.
  EXPECT_EQ(scratch.Read(kTrip), once);
}

// The example folder.
void CopyExamples(const Scratch& scratch) {
  // The tests change the trips they import into, so they work on copies in the scratch folder and
  // the source tree stays as it is.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TRIPEX_SOURCE_DIR) / "examples")) {
    std::filesystem::copy(entry.path(), scratch.Path(entry.path().filename().string()));
  }
}

// The export must carry everything an item holds, and the import must take it back without
// trimming or guessing. The items are compared as bytes, so even the blanks in front of a mileage
// item's miles have to survive the CSV.
TEST(ImportTest, TheExampleTripsExportImportedIntoAnEmptyTripGivesItsItemsByteForByte) {
  Scratch scratch;
  CopyExamples(scratch);
  const std::string example = scratch.Read("12340001.EXP");
  const CommandRun exported =
      Tripex(scratch, {"--export", "csv", "12340001", "--output", "items.csv"});
  ASSERT_EQ(exported.exit_status, 0) << exported.errors;
  // The mileage item's miles stand right-aligned, after two blanks.
  EXPECT_NE(scratch.Read("items.csv").find(",  40 Miles Joliet plant visit\r\n"),
            std::string::npos);
  // An empty trip is a header with no items after it. The first ten characters are the example's
  // id and start date; with the same start date, no exported item is refused for being too early.
  // The rest is filled up to the header's fixed length, as the items begin right behind it.
  scratch.Write("12340002.EXP", PadRight(example.substr(0, 10), kTripHeaderLength));
  const CommandRun imported = Tripex(scratch, {"--import", "items.csv", "12340002"});
  EXPECT_EQ(imported.exit_status, 0) << imported.errors;
  const std::string copy = scratch.Read("12340002.EXP");
  EXPECT_EQ(copy.substr(kTripHeaderLength), example.substr(kTripHeaderLength));
  // The header is compared no further than these ten characters, because the copy's was filled
  // with padding beyond them.
  EXPECT_EQ(copy.substr(0, 10), example.substr(0, 10));
  EXPECT_EQ(LastLine(imported.output),
            "Imported " + std::to_string(DecodeTripBytes(example).items.size()) +
                " items into 12340002.EXP, skipped 0 duplicates, refused 0");
}

// The README's example: a company card's statement imported into the example
// trip. Each new item goes after the items of its day; the trip's own items
// keep their order.
TEST(ImportTest, TheReadmesCardStatementGoesInAmongTheExampleTripsItems) {
  Scratch scratch;
  CopyExamples(scratch);
  // Read before the import, which rewrites this same file; the expected list is built from these
  // items.
  const std::vector<std::string> before = DecodeTripBytes(scratch.Read("12340001.EXP")).items;
  scratch.Write("card.csv",
                "Transaction Date,Posted Date,Description,Category,Debit,Credit\n"
                "2026-03-12,2026-03-13,HILTON GARDEN INN,Lodging,149.00,\n"
                "2026-03-12,2026-03-13,\"LOU MALNATI'S, CHICAGO\",Dining,38.25,\n"
                "2026-03-13,2026-03-14,YELLOW CAB CHICAGO,Other Travel,27.60,\n"
                "2026-03-13,2026-03-14,AMERICAN AIRLINES,Airfare,,84.00\n"
                "2026-02-28,2026-03-01,SHELL OIL 5443,Gas/Automotive,45.10,\n");
  const CommandRun run = Tripex(scratch, {"--import", "card.csv", "12340001", "--allocation", "C"});
  // One refused line is enough for status 1, although the other four were imported.
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "tripex: card.csv line 6: refused: date 2026-02-28 is before the trip's start "
            "2026-03-08\n");
  EXPECT_EQ(run.output,
            "Imported 4 items into 12340001.EXP, skipped 0 duplicates, refused 1 (see above)\n");
  // The refused fuel line has no place here. The list must stay in date order, because the merge
  // below goes through it once from front to back. The airline's Credit of 84.00 becomes -8400,
  // and C is the allocation given on the command line.
  const std::vector<std::string> added = {Item("260312", 'C', 'R', 14900, "HILTON GARDEN INN"),
                                          Item("260312", 'C', 'O', 3825, "LOU MALNATI'S, CHICAGO"),
                                          Item("260313", 'C', 'C', 2760, "YELLOW CAB CHICAGO"),
                                          Item("260313", 'C', 'F', -8400, "AMERICAN AIRLINES")};
  std::vector<std::string> expected;
  std::size_t next = 0;
  for (const std::string& item : before) {
    // Strictly earlier is what puts a new item behind the old ones of its day. An added item of
    // 260312 waits while the trip's own 260312 items are copied, and goes in before the first item
    // of a later date. With <= it would come before them.
    while (next < added.size() && ItemDate(added[next]) < ItemDate(item)) {
      expected.push_back(added[next++]);
    }
    expected.push_back(item);
  }
  // New items dated on or after the trip's last day have met no later item in the loop and are
  // still to be added.
  expected.insert(expected.end(), added.begin() + static_cast<long>(next), added.end());
  EXPECT_EQ(Joined(DecodeTripBytes(scratch.Read("12340001.EXP")).items), Joined(expected));
}

TEST(ImportTest, AStatementThatCannotBeReadChangesNothing) {
  struct Case {
    const char* what;
    std::string statement;
    std::vector<std::string> options;
    std::string said;
  };
  const Case cases[] = {
      {"columns of other names",
       "Booked,Text,Sum\n2026-03-09,Hotel,1.00\n",
       {},
       "statement.csv: cannot find the date, amount and description columns; the statement's "
       "headers are \"Booked\", \"Text\", \"Sum\" (name them with --map "
       "date=COLUMN,amount=COLUMN,description=COLUMN)"},
      {"a map to a column it has not",
       "Date,Text,Amount\n2026-03-09,Hotel,1.00\n",
       {"--map", "description=Memo"},
       "no column \"Memo\" for --map description; the statement's headers are \"Date\", \"Text\", "
       "\"Amount\""},
      {"a quote out of its place",
       "Date,Description,Amount\n2026-03-09,Hotel,1.00\n"
       "2026-03-10,The \"Inn\",2.00\n",
       {},
       "statement.csv line 3: not CSV: a quote out of its place; nothing imported"},
      {"a quote never closed",
       "Date,Description,Amount\n2026-03-09,\"Hotel,1.00\n",
       {},
       "statement.csv line 2: not CSV: a quoted field that never ends; nothing imported"},
      {"every line refused",
       "Date,Description,Amount\n2026-02-09,Hotel,1.00\n",
       {},
       "statement.csv line 2: refused: date 2026-02-09 is before the trip's start"},
      {"an empty file", "", {}, "statement.csv is empty: it has no header line"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    scratch.Write(kTrip, TripWithOneNight());
    scratch.Write("statement.csv", c.statement);
    std::vector<std::string> args = {"--import", "statement.csv", kTrip};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CommandRun run = Tripex(scratch, args);
    EXPECT_EQ(run.exit_status, 2) << c.what << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.said), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(scratch.Read(kTrip), TripWithOneNight()) << c.what;
    // The exact list of names shows that no lock or other file is left in the folder after the
    // failure.
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{kTrip, "statement.csv"})) << c.what;
  }
  // Named, the columns are read.
  Scratch scratch;
  // The same headers that were refused above are accepted once --map names a column for the date,
  // the amount and the description, so the names were the only obstacle.
  scratch.Write(kTrip, TripWithOneNight());
  scratch.Write("statement.csv", "Booked,Text,Sum\n2026-03-10,Hotel,1.00\n");
  const CommandRun mapped = Tripex(scratch, {"--import", "statement.csv", kTrip, "--map",
                                             "date=Booked,amount=Sum,description=Text"});
  EXPECT_EQ(mapped.exit_status, 0) << mapped.errors;
  EXPECT_EQ(DecodeTripBytes(scratch.Read(kTrip)).items.back(),
            Item("260310", 'P', 'R', 100, "Hotel"));
}

// The two paths are resolved differently: the statement from the folder the program was started
// in, the trip in its own folder, here trips. The trip is also given without its .EXP.
TEST(ImportTest, TheStatementIsNamedFromWhereTripexStartedAndTheTripInItsFolder) {
  Scratch scratch;
  std::filesystem::create_directories(scratch.Path("trips"));
  scratch.Write("trips/" + std::string(kTrip), TripWithOneNight());
  scratch.Write("statement.csv", "Date,Description,Amount\n2026-03-10,Taxi,20.00\n");
  const CommandRun run = Tripex(scratch, {"--import", "statement.csv", "trips/47110001"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(DecodeTripBytes(scratch.Read("trips/" + std::string(kTrip))).items.back(),
            Item("260310", 'P', 'C', 2000, "Taxi"));
  EXPECT_EQ(NamesIn(scratch.Path("trips")), (std::vector<std::string>{kTrip}));

  // A trip that is there but cannot be read is not taken for an empty one.
  chmod(scratch.Path("trips/" + std::string(kTrip)).c_str(), 0);
  // Root reads a file whatever its mode, so when the tests run as root, mode 0 alone would not
  // stop the program. It has to run as another user for the read to fail.
  CommandOptions unprivileged;
  unprivileged.unprivileged = true;
  // When the tests run as root, that other user must be able to work in both folders, or the run
  // could fail for a reason other than the unreadable trip. For any other user, geteuid() ends the
  // condition before chown is tried.
  for (const std::filesystem::path& folder : {scratch.Dir(), scratch.Path("trips")}) {
    if (geteuid() == 0 && chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
      ADD_FAILURE() << "cannot hand " << folder << " over";
    }
  }
  const CommandRun unreadable =
      Tripex(scratch, {"--import", "statement.csv", "trips/47110001"}, unprivileged);
  EXPECT_EQ(unreadable.exit_status, 2) << unreadable.errors;
  EXPECT_NE(unreadable.errors.find("cannot read 47110001.EXP: Permission denied"),
            std::string::npos)
      << unreadable.errors;
  // The test itself has to read the trip again. It must still hold two items, the night and the
  // taxi of the first import; a trip taken for an empty one would have lost them.
  chmod(scratch.Path("trips/" + std::string(kTrip)).c_str(), 0644);
  EXPECT_EQ(DecodeTripBytes(scratch.Read("trips/" + std::string(kTrip))).items.size(), 2u);
}

// A dry run goes through the same reading and duplicate check as an import, so its counts can be
// relied on beforehand. The new item is listed on standard output; the duplicate is reported on
// standard error, which "see above" refers to.
TEST(ImportTest, ADryRunSaysWhatItWouldAddAndWritesNothing) {
  Scratch scratch;
  scratch.Write(kTrip, TripWithOneNight());
  scratch.Write(
      "statement.csv",
      "Date,Description,Amount\n2026-03-09,Hyatt Regency,149.00\n2026-03-10,Taxi,20.00\n");
  const CommandRun run = Tripex(scratch, {"--import", "statement.csv", kTrip, "--dry-run"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "Would add 2026-03-10 P C 20.00 Taxi\n"
            "Would import 1 item into 47110001.EXP, skip 1 duplicate, refuse 0 (see above); "
            "nothing written\n");
  EXPECT_EQ(scratch.Read(kTrip), TripWithOneNight());
  // Neither a lock nor any other new file may remain, since a dry run promises that nothing is
  // written.
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{kTrip, "statement.csv"}));
}

TEST(ImportTest, TheTripIsWrittenAsASaveWritesItOrNotAtAll) {
  // A trip open in a running tripex is refused: that run would save over the import.
  {
    Scratch scratch;
    scratch.Write(kTrip, TripWithOneNight());
    scratch.Write("statement.csv", "Date,Description,Amount\n2026-03-10,Taxi,20.00\n");
    // The lock holds the host and a process number. It names this test's own process, which is
    // certain to be running while the import looks at it.
    const std::string lock = ThisTripLockHolder().host + " " + std::to_string(getpid()) + "\n";
    scratch.Write("47110001.LCK", lock);
    const CommandRun run = Tripex(scratch, {"--import", "statement.csv", kTrip});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find("47110001.EXP is in use on " + ThisTripLockHolder().host +
                              " by process " + std::to_string(getpid()) + ": nothing imported"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(scratch.Read(kTrip), TripWithOneNight());
    // The lock belongs to the other run, so the refused import must neither remove nor rewrite it.
    EXPECT_EQ(scratch.Read("47110001.LCK"), lock);
  }
  // The mode stays, and the new items are sorted in among the old.
  {
    Scratch scratch;
    scratch.Write(kTrip, TripWithOneNight());
    // A mode that a newly created file would not usually get, so it shows whether the trip's own
    // mode was kept.
    chmod(scratch.Path(kTrip).c_str(), 0640);
    scratch.Write("statement.csv",
                  "Date,Description,Amount\n2026-03-10,Taxi,20.00\n2026-03-09,Air fare,300.00\n");
    const CommandRun run = Tripex(scratch, {"--import", "statement.csv", kTrip});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    struct stat status = {};
    ASSERT_EQ(stat(scratch.Path(kTrip).c_str(), &status), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    const DecodedTrip trip = DecodeTripBytes(scratch.Read(kTrip));
    // The statement has the taxi first, but the air fare is a day earlier and goes before it,
    // behind the hotel of the same day.
    EXPECT_EQ(Joined(trip.items), Joined({Item("260309", 'P', 'R', 14900, "Hyatt Regency"),
                                          Item("260309", 'P', 'F', 30000, "Air fare"),
                                          Item("260310", 'P', 'C', 2000, "Taxi")}));
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{kTrip, "statement.csv"}));
  }
  // Item 801 is refused; the 800 before it are kept.
  {
    Scratch scratch;
    // One short of the limit: the first taxi becomes item 800 and fits, the second would be 801.
    // The lunches are identical on purpose of count alone, and all of them must still be there
    // afterwards.
    std::vector<std::string> items(799, Item("260309", 'P', 'L', 1000, "Lunch"));
    scratch.Write(kTrip, TripBytes(Header("4711", "260308"), items));
    scratch.Write("statement.csv",
                  "Date,Description,Amount\n2026-03-10,Taxi,20.00\n2026-03-11,Taxi,21.00\n");
    const CommandRun run = Tripex(scratch, {"--import", "statement.csv", kTrip});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.errors.find("statement.csv line 3: refused: item 801: a trip holds 800 items"),
              std::string::npos)
        << run.errors;
    const DecodedTrip trip = DecodeTripBytes(scratch.Read(kTrip));
    ASSERT_EQ(trip.items.size(), 800u);
    EXPECT_EQ(trip.items.back(), Item("260310", 'P', 'C', 2000, "Taxi"));
  }
}

// A stand-in for tripex-receipt: one line per receipt of its table, in the
// order given, written where --output says.
constexpr const char* kFakeReceiptReader = R"(#!/bin/sh
out=
files=
while [ $# -gt 0 ]; do
  case "$1" in
    --output) out="$2"; shift 2 ;;
    *) files="$files $1"; shift ;;
  esac
done
printf 'Date,Amount,Description,Type,File,Confidence\r\n' > "$out"
for f in $files; do
  case "$f" in
    *folio.pdf) printf '2026-03-09,149.00,Hyatt Regency Chicago,Room,%s,high\r\n' "$f" ;;
    *taxi.png) printf '2026-03-10,38.50,"Yellow Cab, Chicago",Cab(+Tip),%s,low\r\n' "$f" ;;
    *dinner.jpg) printf '2026-03-10,41.20,The Berghoff,Dinner(+Tip),%s,high\r\n' "$f" ;;
    *blurred.png) printf ',12.00,Parking,Parking/Tolls,%s,low\r\n' "$f" ;;
  esac
done >> "$out"
# As the real reader: status 1 when a receipt was read with low confidence.
if grep -q ',low' "$out"; then exit 1; fi
)";

// A statement that is a FIFO or a huge file is refused at once, naming it,
// and the trip stays as it was.
TEST(ImportTest, AStatementThatIsNoRegularFileOrTooLargeIsRefused) {
  // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
  // here, so a program that simply opened the statement would hang instead of failing.
  Scratch scratch;
  scratch.Write(kTrip, TripWithOneNight());
  ASSERT_EQ(mkfifo(scratch.Path("pipe.csv").c_str(), 0600), 0);
  {
    // The block closes the stream, so the file has its full size before the program runs.
    std::ofstream huge(scratch.Path("huge.csv"), std::ios::binary);
    huge << "Date,Amount,Description\r\n";
    // Seeking 17 MiB in (17 << 20 = 17825792 bytes) and writing one byte makes the file that large
    // without writing what lies between; on most file systems the gap takes up no space.
    huge.seekp(std::streamoff{17} << 20);
    huge << '\n';
  }
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"pipe.csv", "Not a regular file"}, {"huge.csv", "File too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun run = Tripex(scratch, {"--import", c.name, kTrip});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find(std::string("cannot read ") + c.name + ": " + c.reason),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(scratch.Read(kTrip), TripWithOneNight());
  }
}

// The reader turns receipts into a CSV, its lines become items as a statement's do, and each
// receipt whose item was added is copied under a name made of date, type, amount and a number. A
// receipt that was refused gets no copy.
TEST(ImportTest, ReceiptsBecomeItemsAndAreFiledBesideTheTrip) {
  Scratch scratch;
  scratch.Write(kTrip, TripWithOneNight());
  std::filesystem::create_directory(scratch.Path("inbox"));
  scratch.Write("inbox/folio.pdf", "%PDF folio");
  scratch.Write("inbox/taxi.png", "PNG taxi");
  scratch.Write("inbox/dinner.jpg", "JPEG dinner");
  scratch.Write("inbox/blurred.png", "PNG blurred");
  // The reader lives in a folder of its own, so it does not turn up in the list of the scratch
  // folder's names checked below.
  const ScratchDir tools(ScratchDir::Enter::kNo);
  const std::string reader = (tools.Dir() / "tripex-receipt").string();
  WriteBytes(reader, kFakeReceiptReader);
  chmod(reader.c_str(), 0755);
  CommandOptions options;
  options.environment = {"TRIPEX_RECEIPT=" + reader};
  // A copy that is there already is never replaced.
  std::filesystem::create_directories(scratch.Path("RECEIPTS/47110001.EXP"));
  // This is the name the dinner receipt would get first. As it is taken, the new copy must get the
  // next number, 2, and the old contents must stay.
  scratch.Write("RECEIPTS/47110001.EXP/260310-D-41.20-1.jpg", "an earlier dinner");

  const CommandRun run = Tripex(scratch,
                                {"--import-receipts", "inbox/folio.pdf", "inbox/taxi.png",
                                 "inbox/dinner.jpg", "inbox/blurred.png", kTrip},
                                options);
  // The status comes from the refused receipt, not from the reader, which also ends with 1 here.
  // The second run below shows the difference: its reader again ends with 1 because of the taxi,
  // and the import with 0.
  EXPECT_EQ(run.exit_status, 1) << run.errors;
  EXPECT_EQ(run.output,
            "Check 2026-03-10 P C 38.50 Yellow Cab, Chicago: read from inbox/taxi.png with low "
            "confidence\n"
            "Imported 3 items into 47110001.EXP, skipped 0 duplicates, refused 1 (see above)\n");
  EXPECT_NE(run.errors.find("tripex: inbox/blurred.png: refused: no date"), std::string::npos)
      << run.errors;
  // The reader's status 1 only says what the Check line says already.
  EXPECT_EQ(run.errors.find("ended with exit status"), std::string::npos) << run.errors;
  // The hotel receipt has the date, type and amount of the night already there but another
  // description, so it is a new item and not a duplicate.
  EXPECT_EQ(Joined(DecodeTripBytes(scratch.Read(kTrip)).items),
            Joined({Item("260309", 'P', 'R', 14900, "Hyatt Regency"),
                    Item("260309", 'P', 'R', 14900, "Hyatt Regency Chicago"),
                    Item("260310", 'P', 'C', 3850, "Yellow Cab, Chicago"),
                    Item("260310", 'P', 'D', 4120, "The Berghoff")}));
  const std::string filed = "RECEIPTS/47110001.EXP/";
  EXPECT_EQ(scratch.Read(filed + "260309-R-149.00-1.pdf"), "%PDF folio");
  EXPECT_EQ(scratch.Read(filed + "260310-C-38.50-1.png"), "PNG taxi");
  EXPECT_EQ(scratch.Read(filed + "260310-D-41.20-1.jpg"), "an earlier dinner");
  EXPECT_EQ(scratch.Read(filed + "260310-D-41.20-2.jpg"), "JPEG dinner");
  EXPECT_FALSE(scratch.Exists(filed + "260310-P-12.00-1.png"));
  // Copied, not moved; and nothing of the reader's output is left.
  EXPECT_EQ(scratch.Read("inbox/taxi.png"), "PNG taxi");
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{kTrip, "RECEIPTS", "inbox"}));

  // The same receipts again: duplicates, and no second copies.
  const CommandRun again =
      Tripex(scratch, {"--import-receipts", "inbox/folio.pdf", "inbox/taxi.png", kTrip}, options);
  EXPECT_EQ(again.exit_status, 0) << again.errors;
  EXPECT_EQ(LastLine(again.output),
            "Imported 0 items into 47110001.EXP, skipped 2 duplicates, refused 0 (see above)");
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path(filed))) {
    copies.push_back(entry.path().filename().string());
  }
  // The three copies of the first run and the earlier dinner. A receipt skipped as a duplicate
  // must not be filed again under the next number.
  EXPECT_EQ(copies.size(), 4u);
}

// One receipt named twice, by another path or through a link, is one
// transaction: it is read and filed once, and the other names are skipped.
TEST(ImportTest, AReceiptNamedTwiceGivesOneItemAndOneCopy) {
  Scratch scratch;
  scratch.Write(kTrip, TripWithOneNight());
  std::filesystem::create_directory(scratch.Path("inbox"));
  scratch.Write("inbox/folio.pdf", "%PDF folio");
  std::filesystem::create_symlink("folio.pdf", scratch.Path("inbox/link-folio.pdf"));
  const ScratchDir tools(ScratchDir::Enter::kNo);
  const std::string reader = (tools.Dir() / "tripex-receipt").string();
  WriteBytes(reader, kFakeReceiptReader);
  chmod(reader.c_str(), 0755);
  CommandOptions options;
  options.environment = {"TRIPEX_RECEIPT=" + reader};

  const CommandRun run = Tripex(
      scratch,
      {"--import-receipts", "inbox/folio.pdf", "./inbox/folio.pdf", "inbox/link-folio.pdf", kTrip},
      options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(LastLine(run.output),
            "Imported 1 item into 47110001.EXP, skipped 2 duplicates, refused 0 (see above)");
  // Each skipped name is reported as it was typed, together with the first name given for the same
  // file. Skips are not refusals, so the status stays 0.
  EXPECT_EQ(run.errors,
            "tripex: ./inbox/folio.pdf: skipped: the same receipt as inbox/folio.pdf\n"
            "tripex: inbox/link-folio.pdf: skipped: the same receipt as inbox/folio.pdf\n");
  EXPECT_EQ(Joined(DecodeTripBytes(scratch.Read(kTrip)).items),
            Joined({Item("260309", 'P', 'R', 14900, "Hyatt Regency"),
                    Item("260309", 'P', 'R', 14900, "Hyatt Regency Chicago")}));
  EXPECT_EQ(scratch.Read("RECEIPTS/47110001.EXP/260309-R-149.00-1.pdf"), "%PDF folio");
  EXPECT_FALSE(scratch.Exists("RECEIPTS/47110001.EXP/260309-R-149.00-2.pdf"));
}

TEST(ImportTest, WithoutTheReceiptReaderNothingIsImported) {
  Scratch scratch;
  scratch.Write(kTrip, TripWithOneNight());
  scratch.Write("folio.pdf", "%PDF");
  CommandOptions options;
  // The variable names a file that does not exist. The import must stop there with status 2 and
  // say which path it tried.
  options.environment = {"TRIPEX_RECEIPT=" + scratch.Path("no-such-reader").string()};
  const CommandRun run = Tripex(scratch, {"--import-receipts", "folio.pdf", kTrip}, options);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.errors.find("cannot read receipts: TRIPEX_RECEIPT names " +
                            scratch.Path("no-such-reader").string() +
                            ", which is not a program here or on PATH"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(scratch.Read(kTrip), TripWithOneNight());
  // Neither a lock nor a RECEIPTS folder may be left behind when the reader cannot be started.
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{kTrip, "folio.pdf"}));
}

// Among these are a missing trip, an allocation other than the letters in use, receipts to import
// with none named, a dry run of nothing, import and export together, and a date format without %
// fields. Whatever the mistake, the trip must keep its bytes.
TEST(ImportTest, WrongCommandLinesAreRefusedWithStatus2) {
  const std::vector<std::vector<std::string>> lines = {
      {"--import", "a.csv"},
      {"--import", "a.csv", kTrip, "--allocation", "X"},
      {"--import-receipts", kTrip},
      {"--dry-run", kTrip},
      {"--import", "a.csv", kTrip, "--export", "csv"},
      {"--import", "a.csv", kTrip, "--date-format", "dd/mm/yyyy"},
  };
  for (const auto& args : lines) {
    Scratch scratch;
    scratch.Write(kTrip, TripWithOneNight());
    const CommandRun run = Tripex(scratch, args);
    EXPECT_EQ(run.exit_status, 2) << args.back() << ": " << run.errors;
    EXPECT_EQ(scratch.Read(kTrip), TripWithOneNight());
  }
}

}  // namespace
}  // namespace tripex::e2e
