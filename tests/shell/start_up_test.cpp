#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <string>

#include "data/settings_file.h"
#include "shell/shell_test_support.h"
#include "table_test.h"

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

// Names that would lead out of the folder, or to another of its files
// tripex keeps, are not used; an id that cannot
// make a file name is asked for again. Ids and names that are merely odd are
// taken as they read.
TEST_F(StartUpTest, SettingsThatMakeNoPlainFileNameAreNotUsed) {
  struct Case {
    std::string id;
    std::string trip;
    std::string id_after;
    std::string trip_after;
  };
  const std::vector<Case> cases = {
      {"4711", "sub/47110001.EXP", "4711", ""},
      {"4711", "4711\0010001.EXP", "4711", ""},
      {"4711", "..", "4711", ""},
      // The folder's other files are no trips: saving one would replace it.
      {"4711", "4711.RPH", "4711", ""},
      {"4711", "exp.set", "4711", ""},
      {"4711", "TALMIR.EXC", "4711", ""},
      {"4711", "47110001.SAV", "4711", ""},
      {"4711", "47110001.LCK", "4711", ""},
      {"../e", "", "0042", ""},
      {"A\tB1", "47110001.EXP", "0042", "47110001.EXP"},
      {"    ", "", "0042", ""},
      {"", "", "0042", ""},
      {"AB", "AB0001.EXP", "AB", "AB0001.EXP"},
      {"4711", "", "4711", ""},
  };
  ForEachCase(cases, CaseInput(&Case::id, &Case::trip), [&](const Case& c) {
    WriteBytes("EXP.SET", c.id + "\r\n" + c.trip + "\r\n275\r\n2026\r\n");
    const bool id_asked = c.id_after != c.id;
    Type(id_asked ? "0042<Enter>" : "");
    StartUp(*tk, state);
    EXPECT_TRUE(console->ScriptDone());
    EXPECT_EQ(state.EmployeeId, c.id_after);
    EXPECT_EQ(state.CurrentTripFile, c.trip_after);
    EXPECT_EQ(state.CentsPerMile, 275);
    const bool trip_refused = c.trip_after != c.trip;
    EXPECT_EQ(waits.str().find("EXP.SET Trip Name Not Used") != std::string::npos, trip_refused);
    EXPECT_EQ(waits.str().find("EXP.SET Employee ID Not Used") != std::string::npos, id_asked);
  });
}

}  // namespace
}  // namespace tripex
