// Amounts under a dollar, as the dialogs work them out and as the grid then
// shows them: written without a zero before the point, the same as an amount
// loaded from the trip file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr int kFirstRow = 3;  // the grid's item 1
constexpr int kAmountColumn = 26;
// The currency form's values, from column 41; it opens below the bar's row.
constexpr int kFormValueColumn = 41;
constexpr int kNonUsField = 1;
constexpr int kUsDollarsField = 3;

int FieldRow(int bar_row, int field) {
  return bar_row + 1 + field;
}

std::vector<std::string> Items() {
  return {Item("260308", 'P', 'L', 1250, "Team lunch"), Item("260309", 'P', 'O', 50, "Stamps"),
          Item("260310", 'P', 'O', 5, "Pin")};
}

void WriteTrip(const Scratch& scratch, const std::vector<std::string>& items) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(Header(kId, "260308", "Trip"), items));
  scratch.Write("TALMIR.EXC", "EURO 1.1\r\nPOUND 1.6\r\n");
}

std::string At(const Screen& screen, int row, int column, int width) {
  return CellText(screen.Row(row), column, width);
}

TEST(NumberTextE2eTest, ACurrencyResultUnderADollarIsWrittenLikeALoadedAmount) {
  Scratch scratch;
  WriteTrip(scratch, Items());
  // 0.80 pounds at 1.6 are 50 cents; F5 stores them in item 1.
  const RunResult run = RunTripex(scratch, "<A-x>0.80<Enter>PP<Enter><snap><F5><snap><F10><Esc>");
  ASSERT_GE(run.screens.size(), 2u);
  EXPECT_EQ(At(run.screens[0], FieldRow(kFirstRow, kUsDollarsField), kFormValueColumn, 7),
            "    .50");
  const Screen& grid = run.screens[1];
  EXPECT_EQ(At(grid, kFirstRow, kAmountColumn, 7), "    .50");
  EXPECT_EQ(At(grid, kFirstRow + 1, kAmountColumn, 7), "    .50");  // loaded so
  std::vector<std::string> saved = Items();
  saved[0] = Item("260308", 'P', 'L', 50, "Team lunch");
  EXPECT_EQ(scratch.Read(kTrip), TripBytes(Header(kId, "260308", "Trip"), saved));
}

TEST(NumberTextE2eTest, AForeignAmountUnderADollarFillsItsTenCharacters) {
  Scratch scratch;
  WriteTrip(scratch, Items());
  // On item 3 (5 cents), field 1 left at 0: choosing EURO 1.1 gives
  // .05 x 1.1 = .055, cut to .05.
  const RunResult run = RunTripex(scratch, "<Down><Down><A-x><Enter>EE<Enter><snap><Esc><Esc>");
  const Screen& form = run.screens[0];
  EXPECT_EQ(At(form, FieldRow(kFirstRow + 2, kNonUsField), kFormValueColumn, 10), "       .05");
  EXPECT_EQ(At(form, FieldRow(kFirstRow + 2, kUsDollarsField), kFormValueColumn, 7), "    .05");
}

TEST(NumberTextE2eTest, AMileageAmountUnderADollarIsWrittenTheSameWay) {
  Scratch scratch;
  WriteTrip(scratch, Items());
  // Type M on item 1; 2 miles at 27.5 cents are 55 cents.
  const RunResult run =
      RunTripex(scratch, "<Tab><Tab>M<Enter>100<Enter>102<Enter><snap><F5><snap><F10><Esc>");
  ASSERT_GE(run.screens.size(), 2u);
  // The mileage form's "Exp Amount", values from column 43 on row 9.
  EXPECT_EQ(At(run.screens[0], 9, 43, 7), "    .55");
  EXPECT_EQ(At(run.screens[1], kFirstRow, kAmountColumn, 7), "    .55");
}

}  // namespace
}  // namespace tripex::e2e
