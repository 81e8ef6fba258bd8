// The statement reader's pieces: the CSV reader's rows and line numbers, the
// date and amount forms, and the type a cell or a description gives.
#include "data/statement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/csv_reader.h"

namespace tripex {
namespace {

TEST(CsvReaderTest, RowsKeepTheLineTheyStartOnAndTheirBlanks) {
  const CsvTable table = ReadCsv(
      "\xEF\xBB\xBF"
      "Date,Description\r\n"
      "\r\n"
      "2026-03-09,\"Two\r\nlines, one field\"\r\n"
      "2026-03-10,  leading blanks \r\n"
      "2026-03-11,\"a \"\"quote\"\"\"\n"
      " , \n"
      "2026-03-12,no line end");
  ASSERT_TRUE(table.ok()) << table.error;
  // The checks below index into the rows, so a wrong count has to stop the test here.
  ASSERT_EQ(table.rows.size(), 5u);
  EXPECT_EQ(table.rows[0].fields, (std::vector<std::string>{"Date", "Description"}));
  EXPECT_EQ(table.rows[1].line, 3);
  EXPECT_EQ(table.rows[1].fields[1], "Two\r\nlines, one field");
  EXPECT_EQ(table.rows[2].line, 5);
  EXPECT_EQ(table.rows[2].fields[1], "  leading blanks ");
  EXPECT_EQ(table.rows[3].fields[1], "a \"quote\"");
  // The row of blanks only is left out; the last row needs no line end.
  EXPECT_EQ(table.rows[4].line, 8);
  EXPECT_EQ(table.rows[4].fields[1], "no line end");
}

TEST(CsvReaderTest, AQuoteOutOfItsPlaceStopsAtItsLine) {
  struct Case {
    const char* text;
    int line;
  };
  // A quote is out of place inside an unquoted field, or when text follows the closing quote. A
  // quote that is never closed is reported on the line of its row, 3, and not at the end of the
  // text where the reader finds out.
  const Case cases[] = {
      {"a,b\n1,x\"y\n", 2},
      {"a,b\n1,\"x\"y\n", 2},
      {"a,b\n1,2\n3,\"never\nclosed\n", 3},
  };
  for (const Case& c : cases) {
    const CsvTable table = ReadCsv(c.text);
    EXPECT_FALSE(table.ok()) << c.text;
    EXPECT_EQ(table.error_line, c.line) << c.text;
  }
}

TEST(StatementTest, DatesInTheirForms) {
  struct Case {
    const char* text;
    const char* format;
    // An hour of -1 means that the date came without a time, which keeps it apart from midnight,
    // hour 0.
    int year, month, day, hour;  // year 0: none
  };
  // Without a format, slashes put the month first and dots the day. A two-digit 26 is 2026 and 69
  // is 1969. No second order is tried: 13/03/2026 is refused because there is no month 13, and a
  // given format is held to just as strictly. Impossible days and hours and trailing words refuse
  // the whole text.
  const Case cases[] = {
      {"2026-03-09", "", 2026, 3, 9, -1},
      {"03/09/2026", "", 2026, 3, 9, -1},
      {"3/9/2026", "", 2026, 3, 9, -1},
      {"09.03.2026", "", 2026, 3, 9, -1},
      {"9 Mar 2026", "", 2026, 3, 9, -1},
      {"09-MAR-2026", "", 2026, 3, 9, -1},
      {"03/09/26", "", 2026, 3, 9, -1},
      {"03/09/69", "", 1969, 3, 9, -1},
      {"2026-03-09 19:30", "", 2026, 3, 9, 19},
      {"2026-03-09T07:05:00", "", 2026, 3, 9, 7},
      {"03/09/2026 7:30 PM", "", 2026, 3, 9, 19},
      {"03/09/2026 12:10 AM", "", 2026, 3, 9, 0},
      {"09/03/2026", "%d/%m/%Y", 2026, 3, 9, -1},
      {"13/03/2026", "", 0, 0, 0, 0},
      {"03/13/2026", "%d/%m/%Y", 0, 0, 0, 0},
      {"2026-02-29", "", 0, 0, 0, 0},
      {"2024-02-29", "", 2024, 2, 29, -1},
      {"2026-03-09 lunch", "", 0, 0, 0, 0},
      {"2026-03-09 25:00", "", 0, 0, 0, 0},
      {"March", "", 0, 0, 0, 0},
      {"", "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<StatementDate> date = ParseStatementDate(c.text, c.format);
    if (c.year == 0) {
      EXPECT_FALSE(date.has_value()) << c.text;
      // There is no date to look into, so the field checks are skipped.
      continue;
    }
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_EQ(date->year, c.year) << c.text;
    EXPECT_EQ(date->month, c.month) << c.text;
    EXPECT_EQ(date->day, c.day) << c.text;
    EXPECT_EQ(date->hour, c.hour) << c.text;
  }
}

TEST(StatementTest, AmountsInTheirForms) {
  struct Case {
    const char* text;
    bool decimal_comma;
    std::optional<long long> cents;
  };
  // The sign may be given once, as a minus before or after, as parentheses or as CR. Thousands
  // separators must stand before groups of three, and at most two decimals are taken. So "12,50"
  // with a decimal point is refused instead of being read as 1250, and "12.345" is not rounded.
  const Case cases[] = {
      {"12.40", false, 1240},
      {"-12.40", false, -1240},
      {"+12.40", false, 1240},
      {"(12.40)", false, -1240},
      {"12.40-", false, -1240},
      {"12.40 CR", false, -1240},
      {"$1,234.56", false, 123456},
      {"-$1,234.56", false, -123456},
      {"$-12.40", false, -1240},
      {"USD 12.40", false, 1240},
      {"12.40 EUR", false, 1240},
      {"\xE2\x82\xAC"
       "12,40",
       true, 1240},
      {"1.234,56", true, 123456},
      {"-1.234,56", true, -123456},
      {"1 234,56", true, 123456},
      {"12.5", false, 1250},
      {"12", false, 1200},
      {".05", false, 5},
      {"1,234,567.00", false, 123456700},
      {"1,23", false, std::nullopt},
      {"12,50", false, std::nullopt},
      {"1.234,56", false, std::nullopt},
      {"1,234.56", true, std::nullopt},
      {"12.345", false, std::nullopt},
      {"1,2345.00", false, std::nullopt},
      {"--12.40", false, std::nullopt},
      {"(-12.40)", false, std::nullopt},
      {"12.40abc", false, std::nullopt},
      {"$", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::int64_t> cents = ParseStatementAmount(c.text, c.decimal_comma);
    EXPECT_EQ(cents.has_value(), c.cents.has_value()) << c.text;
    // The check above does not stop the test when it fails, so both values must be present before
    // either is read.
    if (cents && c.cents) {
      EXPECT_EQ(*cents, *c.cents) << c.text;
    }
  }
}

TEST(StatementTest, TypesFromNamesWordsLettersAndTheHour) {
  struct Case {
    const char* cell;
    char letter;
  };
  // A cell counts as a type name only as a whole, in any case, with or without its bracketed part.
  // "Travel" starts with the type letter T and still gives 0, the value for no type.
  const Case named[] = {
      {"Room", 'R'},
      {"Fares(Air etc)", 'F'},
      {"Fares", 'F'},
      {"cab(+tip)", 'C'},
      {"Cab", 'C'},
      {"Parking/Tolls", 'P'},
      {"Parking", 'P'},
      {"Dinner", 'D'},
      {"Breakfast(+Tip)", 'B'},
      {"N=Telephone", 'N'},
      {"Telephone", 'N'},
      {"D", 'D'},
      {"m", 'M'},
      {"Tips", 'T'},
      {"Other", 'O'},
      {"X", 0},
      {"Sale", 0},
      {"Travel", 0},
      {"", 0},
  };
  for (const Case& c : named) EXPECT_EQ(TypeLetterOf(c.cell), c.letter) << c.cell;

  struct Guess {
    const char* words;
    int hour;
    char letter;
  };
  // Words decide first and the hour refines them: "Joe's Cafe" is O without a time and B at 8,
  // while a bar at 12 gives L and a restaurant at 19 gives D. Words match whole, so "AIRPORT" is
  // not AIR, "Barnes" is not a bar and "Cabela's" is not a cab.
  const Guess guesses[] = {
      {"HILTON HOTEL CHICAGO", -1, 'R'},
      {"Red Roof Inn", -1, 'R'},
      {"AIR CANADA", -1, 'F'},
      {"UNITED AIRLINES", -1, 'F'},
      {"Amtrak rail", -1, 'F'},
      {"YELLOW CAB", -1, 'C'},
      {"Lyft ride", -1, 'C'},
      {"I-PASS TOLLS", -1, 'P'},
      {"Joe's Cafe", -1, 'O'},
      {"Joe's Cafe", 8, 'B'},
      {"Bar Luce", 12, 'L'},
      {"Restaurant", 19, 'D'},
      {"Caf\xC3\xA9 du Parc", 10, 'B'},
      {"Verizon mobile", -1, 'N'},
      {"AIRPORT SHUTTLE", -1, 0},
      {"Barnes & Noble", -1, 0},
      {"Cabela's", -1, 0},
  };
  for (const Guess& g : guesses) {
    EXPECT_EQ(GuessTypeLetter(g.words, g.hour), g.letter) << g.words << " at " << g.hour;
  }
}

TEST(StatementTest, DescriptionsAreCodePage437CutTo33) {
  struct Case {
    const char* text;
    const char* description;
    int missing;
  };
  // A letter that code page 437 lacks becomes a question mark and is counted. The leading
  // apostrophe goes when = or a minus follows, and stays before a word. Leading blanks are kept,
  // trailing ones dropped.
  const Case cases[] = {
      {"Caf\xC3\xA9 \xC3\x98rsted", "Caf\x82 ?rsted", 1},
      {"'=SUM(A1)", "=SUM(A1)", 0},
      {"'-12", "-12", 0},
      {"'Quoted", "'Quoted", 0},
      {"  40 Miles Joliet plant visit  ", "  40 Miles Joliet plant visit", 0},
      {"A description of more than thirty-three characters", "A description of more than thirty",
       0},
      // What is cut off is not counted.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x98\x83",
       "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82"
       "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82",
       0},
      {"Line one\nline two", "Line one line two", 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that the count is set to 0 when nothing is missing, not just left
    // alone.
    int missing = -1;
    EXPECT_EQ(StatementDescription(c.text, missing), c.description) << c.text;
    EXPECT_EQ(missing, c.missing) << c.text;
  }
}

TEST(StatementTest, ColumnsByHeaderNameOrMap) {
  StatementColumns columns;
  std::string error;
  ASSERT_TRUE(FindStatementColumns(
      {"Transaction Date", "Post Date", "Description", "Category", "Type", "Amount", "Memo"}, "",
      columns, error))
      << error;
  // Two headers could serve as the date, and two as the type. The position found is that of
  // "Transaction Date" and of "Category".
  EXPECT_EQ(columns.date, 0);
  EXPECT_EQ(columns.description, 2);
  EXPECT_EQ(columns.type, 3);
  EXPECT_EQ(columns.amount, 5);
  EXPECT_EQ(columns.debit, -1);

  // Headers match in any case and with blanks around them. Debit and credit together stand in for
  // the amount, and its index must go back to -1 although the same struct held 5 from the call
  // before.
  ASSERT_TRUE(
      FindStatementColumns({" posted date ", "PAYEE", "debit", "credit"}, "", columns, error))
      << error;
  EXPECT_EQ(columns.date, 0);
  EXPECT_EQ(columns.description, 1);
  EXPECT_EQ(columns.amount, -1);
  EXPECT_EQ(columns.debit, 2);
  EXPECT_EQ(columns.credit, 3);

  // The map names columns by their headers and leaves out the date, which is still found by its
  // own name.
  ASSERT_TRUE(FindStatementColumns({"Date", "Amount", "Text", "Memo"},
                                   "description=Text, amount=Amount", columns, error))
      << error;
  EXPECT_EQ(columns.description, 2);

  // The message has to name the missing field, the headers that are there and the option that
  // helps, so that the user can act on it.
  EXPECT_FALSE(FindStatementColumns({"Date", "Amount"}, "", columns, error));
  EXPECT_EQ(error,
            "cannot find the description column; the statement's headers are \"Date\", \"Amount\" "
            "(name them with --map description=COLUMN)");
  EXPECT_FALSE(FindStatementColumns({"Date", "Amount"}, "colour=Red", columns, error));
  EXPECT_NE(error.find("--map wants FIELD=COLUMN"), std::string::npos) << error;
}

}  // namespace
}  // namespace tripex
