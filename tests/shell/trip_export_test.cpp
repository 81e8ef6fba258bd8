// The export formats' pieces: dates, amounts and CSV fields, and how the
// journal books each kind of item.
#include "shell/trip_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/money.h"
#include "data/text_helpers.h"

namespace tripex {
namespace {

// The year is the two-digit one, held in a byte; 255 still fits and serves as a year that cannot
// be written in two digits. Without a description the field is 33 blanks, not an empty string.
TripRecord Record(int year, int month, int day, char allocation, char type, std::int32_t cents,
                  const std::string& description = "") {
  TripRecord record;
  record.year = static_cast<std::uint8_t>(year);
  record.month = static_cast<std::uint8_t>(month);
  record.day = static_cast<std::uint8_t>(day);
  record.allocation = allocation;
  record.type = type;
  record.cents = cents;
  record.description = PadRight(description, 33);
  return record;
}

TEST(TripExportTest, ShouldWriteDatesAmountsAndFieldsInTheirPlainForms) {
  // A date that does not exist gives an empty string, not the nearest day: 250229 is refused
  // because 2025 is no leap year, while 240229 passes. Two-digit years from 69 on belong to the
  // 1900s.
  const std::pair<std::string, std::string> dates[] = {
      {"260308", "2026-03-08"}, {"991231", "1999-12-31"},
      {"681231", "2068-12-31"}, {"690101", "1969-01-01"},
      {"      ", ""},           {"261301", ""},
      {"260300", ""},           {"2603", ""},
      {"260230", ""},           {"250229", ""},
      {"240229", "2024-02-29"}, {"260431", ""}};
  for (const auto& [yymmdd, iso] : dates) EXPECT_EQ(IsoDate(yymmdd), iso) << yymmdd;

  // For -5 the whole part is 0 and cannot carry the sign, so the minus has to be written
  // separately.
  const std::pair<long long, std::string> amounts[] = {
      {0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {123456, "1234.56"}, {-99999, "-999.99"}};
  for (const auto& [cents, text] : amounts) EXPECT_EQ(DecimalAmount(cents), text) << cents;

  // A comma, a quote or a line break puts the field in quotes, with inner quotes doubled. The
  // apostrophe against formulas goes in first and depends on the first character alone, so "a=b"
  // stays as it is. "@SUM(1,2)" gets both: the apostrophe, then quotes around it because of the
  // comma.
  const std::pair<std::string, std::string> fields[] = {
      {"Hotel", "Hotel"},
      {"Air, coach", "\"Air, coach\""},
      {"the \"big\" one", "\"the \"\"big\"\" one\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"", ""},
      // Whatever a spreadsheet would take for a formula is text.
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(1,2)", "\"'@SUM(1,2)\""},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"a=b", "a=b"},
      {"'quoted", "'quoted"}};
  for (const auto& [text, field] : fields) EXPECT_EQ(CsvField(text), field) << text;
}

TEST(TripExportTest, JournalBooksEachKindOfItemAndLeavesOutWhatItCannotBook) {
  // Allocation P books against the employee and C against the company card, while an advance (type
  // A) moves between the employee and the advances account. The amounts of an entry cancel out,
  // and a negative item swaps the signs: -300 cents gives -3.00 and 3.00. The third record has no
  // description, so its type's name stands in.
  const std::vector<TripRecord> records = {Record(26, 3, 8, 'P', 'A', 20000, "Advance"),
                                           Record(26, 3, 8, 'C', 'K', 4550, "Hertz"),
                                           Record(26, 3, 9, 'P', 'P', -300),
                                           Record(26, 2, 30, 'P', 'R', 100),
                                           Record(26, 3, 10, 'X', 'R', 100),
                                           Record(255, 3, 10, 'P', 'R', 100),
                                           Record(26, 3, 11, 'P', 'D', 123456789, ";tip"),
                                           Record(26, 3, 11, 'P', 'D', 5, "*(x); y")};
  std::vector<std::string> left_out;
  // In a journal a semicolon starts a comment, so it becomes a comma in descriptions. A leading
  // "*" would be read as a status mark and "(x)" as a code; the empty "()" in front takes the
  // code's place and leaves both as plain text.
  EXPECT_EQ(ExportJournal(records, "4711 trip.EXP", left_out),
            "; travel expenses of 4711 trip.EXP\n"
            "\n"
            "2026-03-08 Advance\n"
            "    liabilities:employee            200.00\n"
            "    assets:advances                 -200.00\n"
            "\n"
            "2026-03-08 Hertz\n"
            "    expenses:travel:kar-rentals     45.50\n"
            "    liabilities:company-card        -45.50\n"
            "\n"
            "2026-03-09 Parking/Tolls\n"
            "    expenses:travel:parking-tolls   -3.00\n"
            "    liabilities:employee            3.00\n"
            "\n"
            "2026-03-11 ,tip\n"
            "    expenses:travel:dinner          1234567.89\n"
            "    liabilities:employee            -1234567.89\n"
            "\n"
            "2026-03-11 () *(x), y\n"
            "    expenses:travel:dinner          0.05\n"
            "    liabilities:employee            -0.05\n");
  // Items are numbered by their place among all records, counted from 1, so the numbers still fit
  // the trip when some are left out. A year of 255 does not fit yymmdd, so that date is written
  // with slashes.
  const std::vector<std::string> expected = {"item 4 has no date: 260230 P R 1.00",
                                             "item 5 has no allocation: 260310 X R 1.00",
                                             "item 6 has no date: 255/3/10 P R 1.00"};
  EXPECT_EQ(left_out, expected);
}

}  // namespace
}  // namespace tripex
