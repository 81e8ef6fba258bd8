// The grid's currency and mileage dialogs run whole: the forms on screen, what
// they store in the items, and what reaches the trip file, TALMIR.EXC and
// EXP.SET.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr int kNormal = 0x1B;
constexpr int kHighlight = 0x3F;
constexpr int kBar = 0x70;  // the current column under the bar
// Item row 1 of the grid, and where its columns start.
constexpr int kFirstRow = 3;
constexpr int kTypeColumn = 24;
constexpr int kAmountColumn = 26;
constexpr int kDescriptionColumn = 34;
// Leaving: F10 saves and closes the grid, Esc leaves the trip list.
constexpr const char* kSaveAndExit = "<F10><Esc>";

void WriteTrip(const Scratch& scratch, const std::vector<std::string>& items) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(Header(kId, "260308", "Trip"), items));
}

std::string At(const Screen& screen, int row, int column, int width) {
  return CellText(screen.Row(row), column, width);
}

// The bytes of the trip file holding items.
std::string TripFile(const std::vector<std::string>& items) {
  return TripBytes(Header(kId, "260308", "Trip"), items);
}

// --- Currency dialog (Alt-X).

std::vector<std::string> CurrencyItems(std::int32_t lunch_cents) {
  return {Item("260308", 'P', 'L', lunch_cents, "Team lunch"),
          Item("260309", 'P', 'R', 8000, "Hotel")};
}

void WriteCurrencyTrip(const Scratch& scratch) {
  WriteTrip(scratch, CurrencyItems(1250));
  scratch.Write("TALMIR.EXC", "YEN 130\r\nEURO 1.1\r\nPOUND 1.6\r\n");
}

// 160.00 in field 1; in field 2 the first letter opens the list on its
// current entry and the second one searches.
constexpr const char* kPounds = "160.00<Enter>PP<Enter>";

TEST(DialogCurrencyE2eTest, TheFormConvertsAndF5StoresTheDollarAmount) {
  Scratch scratch;
  WriteCurrencyTrip(scratch);
  const RunResult run =
      RunTripex(scratch, std::string("<A-x><snap>") + kPounds + "<snap><F5><snap>" + kSaveAndExit);
  ASSERT_GE(run.screens.size(), 3u);

  // Opened below the bar's row: frame rows 4-8, columns 14-67.
  const Screen& form = run.screens[0];
  const Screen& attrs = run.attrs[0];
  EXPECT_EQ(At(form, 4, 14, 1), "\u2553");
  EXPECT_EQ(At(form, 4, 67, 1), "\u2556");
  EXPECT_EQ(At(form, 8, 14, 1), "\u2559");
  EXPECT_EQ(At(form, 8, 67, 1), "\u255c");
  EXPECT_EQ(At(form, 4, 16, 14), "F5=Save or Esc");
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"Non US Amount", "0000000.00"},
      // The sorted list's first entry, padded to the field.
      {"Currency & Exchange Rate", PadRight("EURO 1.1", 25)},
      {"US Dollars", "  12.50"}};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int row = 5 + static_cast<int>(i);
    const auto& [label, value] = fields[i];
    EXPECT_EQ(At(form, row, 15, 24), std::string(24 - label.size(), ' ') + label) << row;
    EXPECT_EQ(At(form, row, 39, 2), ": ");
    EXPECT_EQ(At(form, row, 41, static_cast<int>(value.size())), value) << row;
    EXPECT_EQ(AttributeAt(attrs, row, 38), kNormal);
    // Field 1 is being edited, in the normal attribute.
    EXPECT_EQ(AttributeAt(attrs, row, 41), row == 5 ? kNormal : kHighlight) << row;
  }

  const Screen& chosen = run.screens[1];
  EXPECT_EQ(At(chosen, 5, 41, 10), "    160.00");
  EXPECT_EQ(At(chosen, 6, 41, 25), PadRight("POUND 1.6", 25));
  // Exact decimals: 160.00 / 1.6 is 100.00, not a hair under.
  EXPECT_EQ(At(chosen, 7, 41, 7), " 100.00");

  // Stored in the item; the bar moves on to the Description column.
  const Screen& grid = run.screens[2];
  EXPECT_EQ(At(grid, kFirstRow, kAmountColumn, 7), " 100.00");
  EXPECT_FALSE(grid.Contains("F5=Save or Esc"));
  EXPECT_EQ(AttributeAt(run.attrs[2], kFirstRow, kDescriptionColumn), kBar);
  EXPECT_NE(AttributeAt(run.attrs[2], kFirstRow, kAmountColumn), kBar);

  EXPECT_EQ(scratch.Read(kTrip), TripFile(CurrencyItems(10000)));
  // The list, only chosen from in the run, is shown sorted but left in its
  // file as it was.
  EXPECT_EQ(scratch.Read("TALMIR.EXC"), "YEN 130\r\nEURO 1.1\r\nPOUND 1.6\r\n");
}

TEST(DialogCurrencyE2eTest, EscLeavesTheItemAndTheTripUnchanged) {
  Scratch scratch;
  WriteCurrencyTrip(scratch);
  const std::string before = scratch.Read(kTrip);
  // The second Esc leaves the grid: without a change it asks nothing.
  const RunResult run =
      RunTripex(scratch, std::string("<A-x>") + kPounds + "<Esc><snap><Esc><snap>");
  const Screen& grid = run.screens[0];
  EXPECT_FALSE(grid.Contains("F5=Save or Esc"));
  EXPECT_EQ(At(grid, kFirstRow, kAmountColumn, 7), "  12.50");
  EXPECT_EQ(AttributeAt(run.attrs[0], kFirstRow, kAmountColumn), kBar);
  EXPECT_TRUE(run.screens[1].Contains("Exit!/Quit!/Finis!"));
  EXPECT_FALSE(run.screens[1].Contains("Changed"));
  EXPECT_EQ(scratch.Read(kTrip), before);
}

TEST(DialogCurrencyE2eTest, AnEntryAddedInThePickListIsWrittenBackSorted) {
  Scratch scratch;
  WriteCurrencyTrip(scratch);
  // Enter leaves field 1 at 0; Ins in field 2 adds an entry, typed in lower
  // case, which is accepted at once.
  const RunResult run = RunTripex(
      scratch, std::string("<A-x><Enter><Ins>dollar can 1.3<Enter><snap><Esc>") + kSaveAndExit);
  const Screen& form = run.screens[0];
  EXPECT_EQ(At(form, 6, 41, 25), PadRight("DOLLAR CAN 1.3", 25));
  // Field 1 was 0: it is worked out from the item's 12.50 at 1.3.
  EXPECT_EQ(At(form, 5, 41, 10), "     16.25");
  EXPECT_EQ(At(form, 7, 41, 7), "  12.50");
  EXPECT_EQ(scratch.Read(kTrip), TripFile(CurrencyItems(1250)));
  EXPECT_EQ(scratch.Read("TALMIR.EXC"), "DOLLAR CAN 1.3\r\nEURO 1.1\r\nPOUND 1.6\r\nYEN 130\r\n");
}

TEST(DialogCurrencyE2eTest, ChangesAndDeletionsInThePickListAreWrittenBackEvenAfterEsc) {
  Scratch scratch;
  WriteCurrencyTrip(scratch);
  // The list opens on EURO 1.1; F2 makes it ZAR 9, which moves to the end.
  // Down wraps to POUND 1.6, Del removes it, and Esc leaves the form.
  const RunResult run =
      RunTripex(scratch, std::string("<A-x><Enter><Enter><F2>zar 9<Del><Del><Del><Enter><snap>"
                                     "<Down><Del><snap><Esc>") +
                             kSaveAndExit);
  EXPECT_EQ(At(run.screens[0], 6, 41, 25), PadRight("ZAR 9", 25));
  // The position after the deleted first one is the second, ZAR 9.
  EXPECT_EQ(At(run.screens[1], 6, 41, 25), PadRight("ZAR 9", 25));
  EXPECT_EQ(scratch.Read(kTrip), TripFile(CurrencyItems(1250)));
  // A changed entry keeps the field's width, trailing blanks and all.
  EXPECT_EQ(scratch.Read("TALMIR.EXC"), "YEN 130\r\n" + PadRight("ZAR 9", 25) + "\r\n");
}

// --- Mileage dialog (type M) and the mileage rate.

// A lunch to be turned into mileage, a mileage item of 40 miles and one whose
// description holds no miles.
std::vector<std::string> MileageItems(std::int32_t lunch_cents, char lunch_type,
                                      const std::string& lunch_description,
                                      std::int32_t mileage_cents) {
  return {Item("260308", 'P', lunch_type, lunch_cents, lunch_description),
          Item("260309", 'P', 'M', mileage_cents, "  40 Miles to Bonn"),
          Item("260310", 'P', 'M', 500, "Visit")};
}

// To the T column of item 1, M takes Mileage from the type menu.
constexpr const char* kMileage = "<Tab><Tab>M";

TEST(DialogMileageE2eTest, OdometerReadingsGiveMilesAndTheAmount) {
  Scratch scratch;
  // Item 2's amount is stale: an unchanged rate reprices nothing.
  WriteTrip(scratch, MileageItems(1250, 'L', "Team lunch at the depot", 999));
  const RunResult run =
      RunTripex(scratch, std::string(kMileage) +
                             "<snap><Enter>100<Enter>140<Enter><snap><F5><snap>" + kSaveAndExit);
  ASSERT_GE(run.screens.size(), 3u);
  // Frame columns 30-51, values from column 43, rows 4-10 below the bar.
  const Screen& form = run.screens[0];
  EXPECT_EQ(At(form, 4, 30, 1), "\u2553");
  EXPECT_EQ(At(form, 4, 51, 1), "\u2556");
  EXPECT_EQ(At(form, 10, 30, 1), "\u2559");
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"Cents/Mile", "275"},
      {"OD Start", "       "},
      {"OD Stop", "       "},
      {"Miles", "Team"},  // the first four characters of the description
      {"Exp Amount", "  12.50"}};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int row = 5 + static_cast<int>(i);
    const auto& [label, value] = fields[i];
    EXPECT_EQ(At(form, row, 31, 12), std::string(10 - label.size(), ' ') + label + ": ") << row;
    EXPECT_EQ(At(form, row, 43, static_cast<int>(value.size())), value) << row;
  }
  const Screen& filled = run.screens[1];
  EXPECT_EQ(At(filled, 8, 43, 4), "  40");
  EXPECT_EQ(At(filled, 9, 43, 7), "  11.00");

  // Same rate: the bar moves on to the Amount column.
  const Screen& grid = run.screens[2];
  EXPECT_EQ(At(grid, kFirstRow, kTypeColumn, 43),
            "M\u2502  11.00\u2502" + PadRight("  40 Miles at the depot", 33));
  EXPECT_EQ(AttributeAt(run.attrs[2], kFirstRow, kAmountColumn), kBar);

  EXPECT_EQ(scratch.Read(kTrip), TripFile(MileageItems(1100, 'M', "  40 Miles at the depot", 999)));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(2), "275");
}

TEST(DialogMileageE2eTest, ARateChangedInTheFormRepricesEveryMileageItem) {
  Scratch scratch;
  WriteTrip(scratch, MileageItems(1250, 'L', "Team lunch at the depot", 999));
  const RunResult run = RunTripex(
      scratch, std::string(kMileage) + "300<Enter>100<Enter>140<Enter><F5><snap>" + kSaveAndExit);
  const Screen& grid = run.screens[0];
  EXPECT_EQ(At(grid, kFirstRow, kAmountColumn, 7), "  12.00");
  EXPECT_EQ(At(grid, kFirstRow + 1, kAmountColumn, 7), "  12.00");
  // After the repricing the bar stays on the T column.
  EXPECT_EQ(AttributeAt(run.attrs[0], kFirstRow, kTypeColumn), kBar);
  // 40 miles at 30.0 cents; "Visit" holds no miles and keeps its amount.
  EXPECT_EQ(scratch.Read(kTrip),
            TripFile(MileageItems(1200, 'M', "  40 Miles at the depot", 1200)));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(2), "300");
}

TEST(DialogMileageE2eTest, EscInTheFormStillMakesAMileageItem) {
  Scratch scratch;
  WriteTrip(scratch, MileageItems(1250, 'L', "Team lunch at the depot", 1100));
  RunTripex(scratch, std::string(kMileage) + "<Esc>" + kSaveAndExit);
  // Amount and the first four characters kept, " Miles" after them.
  EXPECT_EQ(scratch.Read(kTrip),
            TripFile(MileageItems(1250, 'M', "Team Miles at the depot", 1100)));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(2), "275");
}

struct RateCase {
  const char* label;
  const char* answer;  // keys typed over the default in the rate box
  const char* saved_rate;
  std::int32_t mileage_cents;
};

class DialogRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(DialogRateTest, F3CentsPerMileRepricesTheMileageItems) {
  const RateCase& c = GetParam();
  Scratch scratch;
  // Item 2's amount is stale, so that a repricing shows.
  WriteTrip(scratch, MileageItems(1250, 'L', "Team lunch", 999));
  // F3, C for Cents/Mile; the box holds 275.
  const RunResult run =
      RunTripex(scratch, std::string("<F3>C<snap>") + c.answer + "<Enter><snap>" + kSaveAndExit);
  EXPECT_TRUE(run.screens[0].Contains("Cents/Mile (1/100)"));
  EXPECT_TRUE(run.screens[0].Contains("275"));
  EXPECT_EQ(At(run.screens[1], kFirstRow + 1, kAmountColumn, 7), FormatAmount7(c.mileage_cents));
  EXPECT_EQ(scratch.Read(kTrip), TripFile(MileageItems(1250, 'L', "Team lunch", c.mileage_cents)));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(2), c.saved_rate);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogRateTest,
                         ::testing::Values(RateCase{"Blank", "<Del><Del><Del>", "0", 0},
                                           RateCase{"Higher", "300", "300", 1200},
                                           // Kept as it was: nothing is repriced.
                                           RateCase{"Same", "", "275", 999}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                           return info.param.label;
                         });

}  // namespace
}  // namespace tripex::e2e
