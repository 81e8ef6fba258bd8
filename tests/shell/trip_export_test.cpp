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

std::string Line(const std::string& date, char allocation, char type, std::int32_t cents,
                 const std::string& description = "") {
  return PadRight(date + kSeparator + allocation + kSeparator + type + kSeparator +
                      FormatAmount7(cents).substr(0, 7) + kSeparator + description,
                  kItemLineLength);
}

TEST(TripExportTest, ShouldWriteDatesAmountsAndFieldsInTheirPlainForms) {
  const std::pair<std::string, std::string> dates[] = {
      {"260308", "2026-03-08"}, {"991231", "1999-12-31"},
      {"681231", "2068-12-31"}, {"690101", "1969-01-01"},
      {"      ", ""},           {"261301", ""},
      {"260300", ""},           {"2603", ""}};
  for (const auto& [yymmdd, iso] : dates) EXPECT_EQ(IsoDate(yymmdd), iso) << yymmdd;

  const std::pair<long long, std::string> amounts[] = {
      {0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {123456, "1234.56"}, {-99999, "-999.99"}};
  for (const auto& [cents, text] : amounts) EXPECT_EQ(DecimalAmount(cents), text) << cents;

  const std::pair<std::string, std::string> fields[] = {
      {"Hotel", "Hotel"},
      {"Air, coach", "\"Air, coach\""},
      {"the \"big\" one", "\"the \"\"big\"\" one\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"", ""}};
  for (const auto& [text, field] : fields) EXPECT_EQ(CsvField(text), field) << text;
}

TEST(TripExportTest, JournalBooksEachKindOfItemAndLeavesOutWhatItCannotBook) {
  ItemBlock items(kItemCapacity);
  items.Set(1, Line("260308", 'P', 'A', 20000, "Advance"));
  items.Set(2, Line("260308", 'C', 'K', 4550, "Hertz"));
  items.Set(3, Line("260309", 'P', 'P', -300));
  items.Set(4, Line("      ", 'P', 'R', 100));
  items.Set(5, Line("260310", 'X', 'R', 100));
  std::vector<std::string> left_out;
  EXPECT_EQ(ExportJournal(items, 5, "4711 trip.EXP", left_out),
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
            "    liabilities:employee            3.00\n");
  ASSERT_EQ(left_out.size(), 2u);
  EXPECT_EQ(left_out[0].rfind("item 4 has no date: ", 0), 0u) << left_out[0];
  EXPECT_EQ(left_out[1].rfind("item 5 has no allocation: ", 0), 0u) << left_out[1];
}

}  // namespace
}  // namespace tripex
