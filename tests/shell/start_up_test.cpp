#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <string>

#include "data/settings_file.h"
#include "shell/shell_test_support.h"

namespace tripex {
namespace {

class StartUpTest : public shell_test::ShellTest {};

TEST_F(StartUpTest, SettingsGiveTheStateAndTheScreenIsFilled) {
  WriteBytes("EXP.SET", "4711\r\n47110003.EXP\r\n275\r\n2025\r\n");
  WriteBytes("TALMIR.EXC", "Yen 150\r\nEuro .92\r\n");
  state.PickedSunday = 7;
  state.CurrencyIndex = 3;
  state.TripHeader = "x";
  console->ShowCursor(true);
  StartUp(*tk, state);
  EXPECT_EQ(state.EmployeeId, "4711");
  EXPECT_EQ(state.CurrentTripFile, "47110003.EXP");
  EXPECT_EQ(state.CentsPerMile, 275);
  EXPECT_EQ(state.CurrentYear, 2025);
  EXPECT_EQ(state.YearText, "2025");
  EXPECT_EQ(state.PickedSunday, 0);
  EXPECT_EQ(state.CurrencyIndex, 1);
  EXPECT_EQ(state.TripHeader, std::string(330, ' '));
  EXPECT_EQ(state.Dates.SundayList[1], "01/05 ");
  EXPECT_EQ(state.Currencies.Entries, (std::vector<std::string>{"Euro .92", "Yen 150"}));
  EXPECT_EQ(ListCount(state.ItemList), 0);
  EXPECT_EQ(tk->Dates, &state.Dates);
  EXPECT_FALSE(console->CursorVisible());
  const VideoMemory& video = console->Video();
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      ASSERT_EQ(video.Char(row, column), 177) << row << "," << column;
      ASSERT_EQ(video.Attr(row, column), 31) << row << "," << column;
    }
  }
}

TEST_F(StartUpTest, FirstRunQuestionsAreAskedUntilAnswered) {
  // Blanks inside the id, then a rate of 0 and one that starts with a point.
  Type("12<Enter>0042<Enter>0<Enter>.27<Enter>275<Enter>");
  StartUp(*tk, state);
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(state.EmployeeId, "0042");
  EXPECT_EQ(state.CentsPerMile, 275);
  EXPECT_EQ(state.CurrentYear, 2026);
  EXPECT_EQ(state.CurrentTripFile, "");
}

TEST_F(StartUpTest, AYearOutsideTheCenturyWindowGivesWayToTheSystemYear) {
  for (const char* year : {"0", "", "1950", "abcd", "2069"}) {
    WriteBytes("EXP.SET", std::string("4711\r\n\r\n275\r\n") + year + "\r\n");
    StartUp(*tk, state);
    EXPECT_EQ(state.CurrentYear, 2026) << year;
    EXPECT_EQ(state.YearText, "2026") << year;
  }
}

}  // namespace
}  // namespace tripex
