// The sample folder that make demo starts from must be what the program
// itself would write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/calendar.h"
#include "data/settings_file.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "scratch_dir.h"

namespace tripex {
namespace {

// Climbs from this source file through data and tests to the folder above them. The path comes
// from __FILE__, so where the compiler is given a relative path, the result depends on the current
// directory.
std::filesystem::path ExamplesDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
}

TEST(ExamplesTest, SampleTripRoundTripsByteForByte) {
  const std::string name = (ExamplesDir() / "12340001.EXP").string();
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(name, bytes).ok()) << name;
  std::string header;
  ItemBlock items(kItemCapacity);
  int count = 0;
  ASSERT_TRUE(LoadTrip(name, header, items, count).ok());
  // The lines at 1 and at count are read below, so an empty trip has to stop the test here.
  ASSERT_GT(count, 0);
  EXPECT_EQ(header.substr(0, 10), "1234260308");
  EXPECT_EQ(WeekdayName(std::string(items[1])), "Sun");
  EXPECT_EQ(WeekdayName(std::string(items[count])), "Sat");

  bool has_mileage = false;
  for (int k = 1; k <= count; ++k) {
    const std::string_view line = items[k];
    ASSERT_EQ(line.size(), static_cast<std::size_t>(kItemLineLength));
    EXPECT_FALSE(TypeName(line[9]).empty()) << line;
    if (line[9] == 'M') {
      has_mileage = true;
      // The rate is in tenths of a cent, hence the division by 10: 40 miles at 275 give 11000 / 10
      // = 1100 cents. Integer division cuts any rest.
      EXPECT_EQ(ParseAmount(line.substr(11, 7)), IntegerValue(line.substr(19, 4)) * 275 / 10);
      EXPECT_EQ(line.substr(23, 6), " Miles");
    }
  }
  EXPECT_TRUE(has_mileage);

  std::string encoded_header = header;
  EXPECT_EQ(EncodeTrip(encoded_header, items), bytes);
}

using ExamplesFolderTest = ScratchDirTest;

TEST_F(ExamplesFolderTest, SettingsAndCurrenciesReadAndWriteBackUnchanged) {
  for (const char* file : {kSettingsFileName, kCurrencyFileName}) {
    // The target is a bare file name, so the copy lands in the current directory and the sample
    // itself stays untouched by the writes below.
    std::filesystem::copy_file(ExamplesDir() / file, file);
  }
  // Both texts are taken before anything is written, since afterwards the files hold the program's
  // own output.
  const std::string settings_text = ReadBytes(kSettingsFileName);
  const std::string currency_text = ReadBytes(kCurrencyFileName);

  Settings settings;
  FileStatus status;
  ASSERT_TRUE(ReadSettings(settings, status));
  EXPECT_EQ(settings.EmployeeId, "1234");
  EXPECT_EQ(settings.CurrentTripFile, "12340001.EXP");
  EXPECT_EQ(settings.CentsPerMile, 275);
  EXPECT_EQ(settings.CurrentYear, 2026);
  ASSERT_TRUE(WriteSettings(settings).ok());
  EXPECT_EQ(ReadBytes(kSettingsFileName), settings_text);

  const CurrencyList list = ReadCurrencyList();
  EXPECT_GE(list.Count(), 3);
  ASSERT_TRUE(WriteCurrencyList(list).ok());
  EXPECT_EQ(ReadBytes(kCurrencyFileName), currency_text);
}

}  // namespace
}  // namespace tripex
