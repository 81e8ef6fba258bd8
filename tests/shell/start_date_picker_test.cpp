/*
 * Drives the starting-Sunday picker with scripted keys and reads the outcome from the shared trip
 * state. PickedSunday is a line number counted from 1, 0 for no pick yet, or -1 after Esc. A new
 * year replaces CurrentYear, YearText and the Sunday list together. Keys have to be typed before
 * PickStartDate runs, because Type builds the console and toolkit anew.
 */
#include "shell/start_date_picker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/calendar.h"
#include "platform/script_console.h"
#include "shell/shell_test_support.h"
#include "table_test.h"

namespace tripex {
namespace {

class PickStartDateTest : public shell_test::ShellTest {
 protected:
  // ScriptDone shows that the picker stayed open up to the last key; had it closed sooner, keys
  // would be left over.
  void Pick(const std::string& keys, int previous_pick = 0) {
    Type(keys);
    SetWorkingYear(state, 2026);
    state.PickedSunday = previous_pick;
    PickStartDate(*tk, state);
    EXPECT_TRUE(console->ScriptDone());
  }
};

TEST_F(PickStartDateTest, EnterPicksTheLineUnderTheBar) {
  Pick("<Down><Down><Enter>");
  EXPECT_EQ(state.PickedSunday, 3);
  Pick("<Enter>", 10);
  EXPECT_EQ(state.PickedSunday, 10);
}

TEST_F(PickStartDateTest, EscPicksNothing) {
  Pick("<Esc>", 4);
  EXPECT_EQ(state.PickedSunday, -1);
}

// Moving the bar alone picks nothing: F10 leaves 5 in place although the bar is on another line.
TEST_F(PickStartDateTest, AnotherCommandKeyKeepsThePreviousPick) {
  Pick("<Down><F10>", 5);
  EXPECT_EQ(state.PickedSunday, 5);
  Pick("<F10>", 0);
  EXPECT_EQ(state.PickedSunday, 0);
}

TEST_F(PickStartDateTest, ThePreviousPickCountsOnlyWhenTheNewYearHasThatSunday) {
  struct Case {
    int previous_pick;
    int picked;
  };
  // 1995 has 53 Sundays, 1996 only 52.
  const Case cases[] = {Case{53, 0}, Case{52, 52}};
  ForEachCase(cases, &Case::previous_pick, [&](const Case& c) {
    Type("<Ins>1996<Enter><F10>");
    SetWorkingYear(state, 1995);
    state.PickedSunday = c.previous_pick;
    PickStartDate(*tk, state);
    EXPECT_EQ(state.CurrentYear, 1996);
    EXPECT_EQ(state.PickedSunday, c.picked);
    EXPECT_TRUE(console->ScriptDone());
  });
}

TEST_F(PickStartDateTest, InsChangesTheYearAndStaysOpen) {
  Pick("<Ins>1995<Enter><Enter>");
  EXPECT_EQ(state.CurrentYear, 1995);
  EXPECT_EQ(state.YearText, "1995");
  EXPECT_EQ(state.Dates.SundayList[1], "01/01 ");
  EXPECT_EQ(ListCount(state.Dates.SundayList), 53);
  EXPECT_EQ(state.PickedSunday, 1);
}

TEST_F(PickStartDateTest, TheSameYearAgainKeepsTheListAndItsMarks) {
  Type("<Ins><Enter><Enter>");
  SetWorkingYear(state, 2026);
  // The sixth character of a line holds its mark. A rebuilt list would have a blank there, so the
  // star shows that the list was left alone.
  state.Dates.SundayList[3][5] = '*';
  PickStartDate(*tk, state);
  EXPECT_EQ(state.Dates.SundayList[3], "01/18*");
  EXPECT_EQ(state.CurrentYear, 2026);
}

TEST_F(PickStartDateTest, RefusedYears) {
  // In turn: a year of two digits, a prompt left with Esc, and the years just outside the window
  // on either side. The last Esc closes the picker itself.
  for (const char* keys : {"<Ins><Del><Del><Del><Del>27<Enter><Esc>", "<Ins>2030<Esc><Esc>",
                           "<Ins>2069<Enter><Esc>", "<Ins>1968<Enter><Esc>"}) {
    Pick(keys);
    EXPECT_EQ(state.CurrentYear, 2026) << keys;
    EXPECT_EQ(state.YearText, "2026") << keys;
    EXPECT_EQ(state.Dates.SundayList[1], "01/04 ") << keys;
  }
}

TEST_F(PickStartDateTest, TheCaptionShowsTheYear) {
  Type("<Ins>2027<Enter><snap><Esc>");
  StringDump screens;
  // Has to follow Type, which makes a new console with dump streams of its own.
  console->SetDumpStreams(&screens, nullptr, nullptr);
  SetWorkingYear(state, 2026);
  PickStartDate(*tk, state);
  EXPECT_NE(screens.str().find("Ins=New Year(2027)          "), std::string::npos);
}

// F1 offers the picker's own commands, and "Insert=Change Year" acts as Ins.
TEST_F(PickStartDateTest, F1OffersThePickersCommands) {
  Type("<F1><snap>I1995<Enter><Enter>");
  StringDump screens;
  console->SetDumpStreams(&screens, nullptr, nullptr);
  SetWorkingYear(state, 2026);
  PickStartDate(*tk, state);
  for (const char* entry : {"Enter=Select Starting Sunday Date", "Insert=Change Year",
                            "Escape=Exit", "Cursor Keys Navigate"}) {
    EXPECT_NE(screens.str().find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(state.CurrentYear, 1995);
  EXPECT_EQ(state.PickedSunday, 1);
}

// The window spans exactly 100 years, so a two-digit year has a single reading: 69 is 1969 and 68
// is 2068.
TEST(WorkingYearTest, TheCenturyWindow) {
  EXPECT_FALSE(IsWorkingYear(1968));
  EXPECT_TRUE(IsWorkingYear(1969));
  EXPECT_TRUE(IsWorkingYear(2068));
  EXPECT_FALSE(IsWorkingYear(2069));
  EXPECT_FALSE(IsWorkingYear(0));
}

}  // namespace
}  // namespace tripex
