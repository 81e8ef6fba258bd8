/*
 * Runs the currency and mileage dialogs from scripted keys and checks the text they return, the
 * trip state and the toolkit's flags. Each dialog test builds a DialogRun, sets the index, rate or
 * column it needs, then calls the dialog, which reads its keys from the console behind the
 * toolkit. The RecalcMileage tests need no keys: they fill an item list, reprice it and read the
 * fixed-width lines back.
 */
#include "editor/expense_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "item_builder.h"
#include "platform/keys.h"
#include "platform/script_console.h"

namespace tripex {
namespace {

// Characters 11 to 17 of an item line hold the amount, leading blanks included, as in "  12.00".
std::string AmountOf(std::string_view line) {
  return std::string(line.substr(11, 7));
}

// The console must be declared before the toolkit: members are built in declaration order, and the
// toolkit is given the console. Currency entries count from 1, and the rate is in tenths of a
// cent, so 275 is 27.5 cents a mile.
struct DialogRun {
  explicit DialogRun(const std::string& keys) : console(ParseKeyNotation(keys)), tk(console) {
    console.SetCursor(8, 20);
    state.Currencies.Entries = {"EURO 1.1", "POUND 1.6", "YEN 130"};
    state.CentsPerMile = 275;
  }

  ScriptConsole console;
  Toolkit tk;
  TripState state;
};

TEST(CurrencyDialogTest, SavedFormGivesTheDollarAmount) {
  DialogRun run("160.00<Enter><F5>");
  // Entry 2 is POUND 1.6, so 160.00 / 1.6 gives 100.00, padded to seven characters.
  run.state.CurrencyIndex = 2;
  run.tk.CurrentColumn = 5;
  EXPECT_EQ(CurrencyDialog(run.tk, run.state, "  12.34"), " 100.00");
  EXPECT_TRUE(run.state.TripChanged);
  EXPECT_TRUE(run.tk.FieldChanged);
  EXPECT_EQ(run.tk.KeyCode, KeyCodeOf(kKeyF5));
  // The form edits amounts wherever the grid stands, and leaves its column.
  EXPECT_EQ(run.tk.CurrentColumn, 5);
  EXPECT_TRUE(run.tk.ScreenSave.empty());
}

TEST(CurrencyDialogTest, FormShowsItsStartingValues) {
  DialogRun run("");
  run.state.CurrencyIndex = 3;
  // With no keys the first request for one throws, which leaves the untouched form on the screen
  // to be read.
  EXPECT_THROW(CurrencyDialog(run.tk, run.state, "  12.34"), ScriptEnded);
  const VideoMemory& video = run.console.Video();
  auto text_at = [&](int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(video.Char(row, column + i)));
    return text;
  };
  EXPECT_EQ(text_at(10, 41, 10), "0000000.00");
  EXPECT_EQ(text_at(11, 41, 25), PadRight("YEN 130", 25));
  EXPECT_EQ(text_at(12, 41, 7), "  12.34");
  EXPECT_EQ(text_at(12, 29, 12), "US Dollars: ");
}

TEST(CurrencyDialogTest, EscKeepsTheAmountButNotTheCurrencyChoice) {
  DialogRun run("<Down><Enter><Down><Enter><Esc>");
  // Down and Enter in the list took entry 2 at once; the later Esc drops the amounts but does not
  // put the index back.
  EXPECT_EQ(CurrencyDialog(run.tk, run.state, "  12.34"), "  12.34");
  EXPECT_EQ(run.state.CurrencyIndex, 2);
  EXPECT_FALSE(run.state.TripChanged);
  EXPECT_FALSE(run.tk.FieldChanged);
  EXPECT_EQ(run.tk.KeyCode, kKeyEsc);
}

TEST(CurrencyDialogTest, ChoosingACurrencyWithTheForeignAmountAtZero) {
  // The foreign amount is computed from the dollars; the dollars stay.
  DialogRun run("<Down><Enter><Up><Enter><F5>");
  EXPECT_EQ(CurrencyDialog(run.tk, run.state, "  12.34"), "  12.34");
  // Up from entry 1 wraps round to entry 3.
  EXPECT_EQ(run.state.CurrencyIndex, 3);
  EXPECT_TRUE(run.state.TripChanged);
}

TEST(CurrencyDialogTest, PickListF5SavesAndLeavesTheKeyForTheGridToFlush) {
  DialogRun run("5.00<Enter><Enter><F5>");
  run.state.CurrencyIndex = 1;
  // 5.00 at 1.1 is 4.5454...: cut to 4.54.
  EXPECT_EQ(CurrencyDialog(run.tk, run.state, "   0.00"), "   4.54");
  // The script is used up, yet one more poll gives F5: the dialog left that key for its caller.
  EXPECT_TRUE(run.console.ScriptDone());
  EXPECT_EQ(run.console.PollKey(), kKeyF5);
}

TEST(CurrencyDialogTest, IndexOutsideTheListOpensOnABlankField) {
  // The entries are numbered 1 to 3, so 0 and 9 miss the list on either side. Passing over the
  // field must not correct the index.
  for (int index : {0, 9}) {
    SCOPED_TRACE(index);
    DialogRun run("<Down><Esc>");
    run.state.CurrencyIndex = index;
    EXPECT_EQ(CurrencyDialog(run.tk, run.state, "  12.34"), "  12.34");
    EXPECT_EQ(run.state.CurrencyIndex, index);
  }
}

TEST(MileageDialogTest, SavedFormGivesAmountAndMiles) {
  DialogRun run("<Down>100<Enter>140<Enter><F5>");
  run.tk.CurrentColumn = 3;
  // 140 - 100 is 40 miles, and 40 * 275 is 11000 tenths of a cent, or 11.00. The result is the
  // seven-character amount followed directly by the four-character miles.
  EXPECT_EQ(MileageDialog(run.tk, run.state, "   0.00", "    "), "  11.00  40");
  EXPECT_TRUE(run.tk.FieldChanged);
  EXPECT_EQ(run.state.CentsPerMile, 275);
  EXPECT_EQ(run.tk.CurrentColumn, 3);
}

TEST(MileageDialogTest, EscGivesBackWhatWasPassedButKeepsTheRate) {
  DialogRun run("300<Enter>100<Enter>140<Enter><Esc>");
  // Enter had already taken the rate of 300, so Esc keeps it. The amount and miles come back as
  // passed, even "Taxi", which is no number.
  EXPECT_EQ(MileageDialog(run.tk, run.state, "   5.00", "Taxi"), "   5.00Taxi");
  EXPECT_FALSE(run.tk.FieldChanged);
  EXPECT_EQ(run.state.CentsPerMile, 300);
}

TEST(MileageDialogTest, EscInTheRateFieldKeepsTheOldRate) {
  DialogRun run("300<Esc>");
  EXPECT_EQ(MileageDialog(run.tk, run.state, "   5.00", "  20"), "   5.00  20");
  EXPECT_EQ(run.state.CentsPerMile, 275);
}

TEST(MileageDialogTest, IsAMileageFormEvenOnTheAmountColumn) {
  DialogRun run("<Down>100<Enter>140<Enter><F5>");
  // Column 4 is the grid's amount column; the odometer readings must still be taken as whole miles
  // there.
  run.tk.CurrentColumn = 4;
  EXPECT_EQ(MileageDialog(run.tk, run.state, "   0.00", "    "), "  11.00  40");
  EXPECT_EQ(run.tk.CurrentColumn, 4);
}

TEST(MileageDialogTest, RatesThreeDigitsCannotHoldSurviveTheForm) {
  // 1234 is too wide for a three-digit field and -5 has a sign, so writing the field's text back
  // on Esc could damage the rate.
  for (int rate : {1234, -5, 0, 7}) {
    SCOPED_TRACE(rate);
    DialogRun run("<Esc>");
    run.state.CentsPerMile = rate;
    MileageDialog(run.tk, run.state, "   0.00", "    ");
    EXPECT_EQ(run.state.CentsPerMile, rate);
  }
}

TEST(RecalcMileageTest, PricesEveryMileageItemAgain) {
  TripState state;
  state.CentsPerMile = 300;
  state.ItemList.Set(1, Item("260105", 'P', 'M', "  11.00", "  40 Miles to the airport"));
  state.ItemList.Set(2, Item("260105", 'P', 'R', "  80.00", "  40 nights"));
  state.ItemList.Set(3, Item("260105", 'P', 'M', "   3.00", "Taxi"));
  state.ItemList.Set(4, Item("260105", 'P', 'M', "   3.00", "   0 Miles"));
  state.ItemList.Set(5, Item("260105", 'P', 'M', "   0.00", "9999 Miles"));
  state.ItemList.Set(6, Item("260105", 'P', 'M', "   1.00", "   7 Miles"));
  // Copied before the call, so the comparison is with the old text.
  const std::string before_room(state.ItemList[2]);
  RecalcMileage(state);
  EXPECT_TRUE(state.TripChanged);
  // 40 * 300 is 12000 tenths of a cent, or 12.00. The room is skipped for its type although its
  // text starts with a number, and "Taxi" and 0 miles give nothing to price, so those amounts
  // stay.
  EXPECT_EQ(AmountOf(state.ItemList[1]), "  12.00");
  EXPECT_EQ(state.ItemList[2], before_room);
  EXPECT_EQ(AmountOf(state.ItemList[3]), "   3.00");
  EXPECT_EQ(AmountOf(state.ItemList[4]), "   3.00");
  EXPECT_EQ(AmountOf(state.ItemList[5]), "2999.70");
  EXPECT_EQ(AmountOf(state.ItemList[6]), "   2.10");
  EXPECT_EQ(state.ItemList[1].substr(19, 33), PadRight("  40 Miles to the airport", 33));
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(state.ItemList[i].size(), 52u);
}

TEST(RecalcMileageTest, RateZeroAndAmountsTooLarge) {
  TripState state;
  state.ItemList.Set(1, Item("260105", 'P', 'M', "  11.00", "  40 Miles"));
  state.ItemList.Set(2, Item("260105", 'P', 'M', "  11.00", "9999 Miles"));
  state.CentsPerMile = 0;
  RecalcMileage(state);
  EXPECT_EQ(ParseAmount(AmountOf(state.ItemList[1])), 0);
  EXPECT_EQ(AmountOf(state.ItemList[1]), FormatAmount7(0));

  // 9999 miles at 1001 tenths of a cent do not fit the column: left alone.
  state.ItemList.Set(1, Item("260105", 'P', 'M', "  11.00", "  40 Miles"));
  state.CentsPerMile = 1001;
  RecalcMileage(state);
  EXPECT_EQ(AmountOf(state.ItemList[1]), "  40.04");
  // 9999 * 1001 tenths of a cent is 10008.99, eight characters. The line keeps the zero from the
  // first pass because just item 1 was set again.
  EXPECT_EQ(AmountOf(state.ItemList[2]), FormatAmount7(0));
}

// The block has no empty lines: a mileage line past the count (written, then
// the block emptied) stands where the first empty line stood.
TEST(RecalcMileageTest, StopsAtTheFirstEmptyLine) {
  TripState state;
  state.CentsPerMile = 300;
  state.ItemList.Set(2, Item("260105", 'P', 'M', "   0.00", "  40 Miles"));
  EmptyList(state.ItemList);
  RecalcMileage(state);
  EXPECT_TRUE(state.TripChanged);
  // Read by line number, past the emptied count. Had the line been priced, 40 miles at 300 would
  // show 12.00.
  EXPECT_EQ(AmountOf(std::string_view(state.ItemList.Line(2), kItemLineLength)), "   0.00");
}

}  // namespace
}  // namespace tripex
