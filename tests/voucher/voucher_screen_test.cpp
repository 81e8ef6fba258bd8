// The voucher screen: layout, attributes and keys, on a scripted console.
#include "voucher/voucher_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cp437.h"
#include "probe_console.h"
#include "voucher_fixture.h"

namespace tripex {
namespace {

// Drives the voucher screen with scripted keys and checks what stays in video memory: text,
// attribute bytes, the key line and the order of the items. A test typically builds a VoucherRun
// from a key script, fills its state with SetItems, calls Run and reads cells back through Row,
// Text, Attr or Video. Items must be set before Run, and the reads show the last picture drawn
// before the keys ran out or Esc left the screen. Rows and columns count from 1. ResidualKeysTest
// shares one three-week trip among the tests that follow the residual from week to week.
constexpr std::uint8_t kFrame = 31;   // the colour scheme's frame
// The same value as the literal 0x1B used below. On a monochrome display the tests still expect
// 0x1B, while the frame changes to 15.
constexpr std::uint8_t kNormal = 27;  // the colour scheme's normal
constexpr std::uint8_t kHot = 0x1C;   // a hot letter on the normal background

// The screen's rows as UTF-8 without trailing blanks.
std::vector<std::string> ScreenRows(const VideoMemory& video, int count) {
  std::vector<std::string> rows;
  for (int row = 1; row <= count; ++row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += Cp437ToUtf8(video.Char(row, column));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the row becomes an empty string.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// Both ends of the column range are included. EXPECT_EQ does not stop the loop, so a wrong stretch
// is reported cell by cell with its row and column.
void ExpectAttr(VoucherRun& run, int row, int first, int last, std::uint8_t attr) {
  for (int column = first; column <= last; ++column) {
    EXPECT_EQ(run.Attr(row, column), attr) << "row " << row << " column " << column;
  }
}

// Week of Sunday 1 March 2026.
TEST(VoucherScreenTest, DrawsTheWeekAsLaidOut) {
  VoucherRun run("");
  SetItems(run.state, {Item("260301", 'C', 'A', 10000), Item("260302", 'P', 'R', 8000),
                       Item("260303", 'P', 'L', 1250), Item("260304", 'C', 'L', 1250)});
  // Run gives false when the script ends without Esc, as here with no keys, and true in the tests
  // that leave by Esc.
  EXPECT_FALSE(run.Run());
  const std::vector<std::string> expected = {
      "                  03/01   03/02   03/03   03/04   03/05   03/06   03/07   Total",
      "                   Sun     Mon     Tue     Wed     Thu     Fri     Sat  Personal",
      "Room                      80.00                                           80.00",
      "Lunch                             12.50   12.50c                          12.50",
      "Advance          100.00c                                                -100.00",
      "",
      "Total Pers                80.00   12.50                                   -7.50",
      "                                                   ┌───────────────────────────┐",
      "                                                   │Amount Due Company:    7.50│",
      "                                                   └───────────────────────────┘",
      "Total Company                             12.50                           12.50",
      "",
      "",
  };
  // The personal net is 80.00 + 12.50 - 100.00 = -7.50, so the box shows 7.50 due to the company.
  // Wednesday's company-paid 12.50 stays out of Lunch's own total and appears only under Total
  // Company.
  EXPECT_EQ(ScreenRows(run.Video(), 13), expected);
  EXPECT_EQ(run.Row(24), "");
  EXPECT_EQ(run.Row(25),
            "ABCD0001.EXP: 1 of 1   N=Next Week       Esc=Exit  P=Print  03-14-2026 10:20:30");

  ExpectAttr(run, 1, 1, 80, kNormal);
  ExpectAttr(run, 3, 1, 80, 0x1B);
  ExpectAttr(run, 4, 33, 39, 0x1B);
  // Day d starts at column 8 * d + 9, so Wednesday, day 4, starts at 41. Seven columns hold the
  // amount and the eighth holds the "c" mark, which is why this range ends at 48 and the personal
  // one above at 39.
  ExpectAttr(run, 4, 41, 48, kFrame);  // company-paid Lunch
  ExpectAttr(run, 4, 73, 79, 0x1B);
  ExpectAttr(run, 5, 17, 24, 0x1C);  // the advance and its total
  ExpectAttr(run, 5, 73, 79, 0x1C);
  ExpectAttr(run, 6, 1, 80, 0x1B);
  ExpectAttr(run, 7, 25, 39, 0x1B);
  ExpectAttr(run, 7, 73, 79, 0x1C);  // a negative personal sum
  ExpectAttr(run, 8, 52, 80, 0x1C);
  ExpectAttr(run, 9, 52, 80, 0x1C);  // due to the company
  ExpectAttr(run, 10, 52, 80, 0x1C);
  ExpectAttr(run, 11, 1, 13, kFrame);
  ExpectAttr(run, 11, 41, 47, kFrame);
  ExpectAttr(run, 11, 73, 79, kFrame);
  ExpectAttr(run, 11, 14, 40, 0x1B);
  ExpectAttr(run, 12, 1, 80, 0x1B);
  ExpectAttr(run, 24, 1, 80, 0x1B);

  ExpectAttr(run, 25, 1, 22, kFrame);
  ExpectAttr(run, 25, 23, 23, kNormal);
  ExpectAttr(run, 25, 25, 41, kNormal);
  ExpectAttr(run, 25, 45, 51, kNormal);
  ExpectAttr(run, 25, 53, 70, kNormal);
  // The hot cells are the N of "N=Next", the three letters of "Esc" and the P of "P=Print". They
  // move with the wording of the key line.
  for (int column : {24, 42, 43, 44, 52}) ExpectAttr(run, 25, column, column, kHot);
  ExpectAttr(run, 25, 71, 80, kFrame);
}

TEST(VoucherScreenTest, AmountDueToTheEmployeeIsBrightWhite) {
  VoucherRun run("");
  // One cell of 10.00 personal and 15.00 company: net zero, owed to the employee.
  SetItems(run.state, {Item("260303", 'P', 'L', 1000), Item("260303", 'C', 'L', 1500)});
  run.Run();
  EXPECT_EQ(run.Row(3), "Lunch" + std::string(30, ' ') + "5.00c");
  EXPECT_EQ(run.Row(5), "Total Pers");
  // The literal is split after \xB3 because a hex escape takes every hex digit that follows:
  // written together, the A of "Amount" would become part of the escape.
  const std::string middle =
      "\xB3"
      "Amount Due Employee:     .00\xB3";
  // The box ends at column 80 and its left edge depends on the wording. This text has 30
  // characters, so it starts at 81 - 30 = 51, one column left of the company's box.
  const int column = 81 - static_cast<int>(middle.size());
  EXPECT_EQ(run.Text(7, column, static_cast<int>(middle.size())), middle);
  ExpectAttr(run, 6, column, 80, 0x1C);
  ExpectAttr(run, 7, column, 80, 0x1F);
  ExpectAttr(run, 8, column, 80, 0x1C);
  EXPECT_EQ(run.Row(9),
            "Total Company" + std::string(22, ' ') + "5.00" + std::string(36, ' ') + "5.00");
}

// The rows close up: Room and Lunch take 3 and 4, then come a blank row, Total Pers on 6, the box
// on 7 to 9 and Total Company on 10, which is drawn even with no company amount.
TEST(VoucherScreenTest, TypesWithoutAmountsTakeNoRow) {
  VoucherRun run("");
  SetItems(run.state, {Item("260302", 'P', 'R', 8000), Item("260305", 'P', 'L', 1200)});
  run.Run();
  EXPECT_EQ(run.Row(3).substr(0, 5), "Room ");
  EXPECT_EQ(run.Row(4).substr(0, 6), "Lunch ");
  EXPECT_EQ(run.Row(5), "");
  ExpectAttr(run, 5, 1, 80, 0x1B);
  EXPECT_EQ(run.Row(6).substr(0, 10), "Total Pers");
  EXPECT_EQ(run.Row(10).substr(0, 13), "Total Company");
  EXPECT_EQ(run.Row(11), "");
}

TEST(VoucherScreenTest, AllFifteenTypesAndAResidualFillRowsOneToTwentyFour) {
  VoucherRun run("N");
  // The advance falls in the week before the other items, so that the second week, reached with N,
  // opens with a residual. That line is what pushes Total Company down to row 24.
  std::vector<std::string> items = {Item("260301", 'C', 'A', 50000)};
  for (char letter : std::string("RBLDAFGKCEOTPMN")) {
    items.push_back(Item("260310", 'P', letter, 100));
  }
  SetItems(run.state, items);
  run.Run();
  const char* names[] = {"Room",  "Breakfast", "Lunch",         "Dinner",  "Advance",
                         "Fares", "Gas",       "Kar Rentals",   "Cab",     "Entertainment",
                         "Other", "Tips",      "Parking/Tolls", "Mileage", "Telephone"};
  for (int i = 0; i < 15; ++i) {
    const std::string name = names[i];
    // The blank after the name is compared too, so a name that runs on past the expected text
    // fails.
    EXPECT_EQ(run.Row(3 + i).substr(0, name.size() + 1), name + " ") << name;
  }
  EXPECT_EQ(run.Row(18), "");
  EXPECT_EQ(run.Row(19).substr(0, 10), "Total Pers");
  EXPECT_EQ(run.Row(20), std::string(46, ' ') + "Residual From Prior Week: -500.00");
  ExpectAttr(run, 20, 47, 79, 0x1C);
  EXPECT_EQ(run.Text(21, 52, 1), "\xDA");
  EXPECT_EQ(run.Text(23, 52, 1), "\xC0");
  // 14 personal items less an advance of 1.00, less the 500.00 carried in.
  EXPECT_NE(run.Row(22).find("Amount Due Company:  487.00"), std::string::npos);
  EXPECT_EQ(run.Row(24).substr(0, 13), "Total Company");
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 2 of 2");
}

class ResidualKeysTest : public ::testing::Test {
 protected:
  // Three weeks: advances of 300.00 and 100.00, then 50.00 of spending.
  void Run(VoucherRun& run) {
    // Each week's net includes the residual brought in: -300.00, then -400.00, then -350.00. With
    // only the Advance row above them, the residual line is row 6 and the middle of the box row 8;
    // without a residual the box moves up one row.
    SetItems(run.state, {Item("260301", 'C', 'A', 30000), Item("260309", 'P', 'A', 10000),
                         Item("260317", 'P', 'R', 5000)});
    run.Run();
  }
};

TEST_F(ResidualKeysTest, NextCarriesTheResidualForward) {
  VoucherRun run("N");
  Run(run);
  EXPECT_EQ(run.Row(6), std::string(46, ' ') + "Residual From Prior Week: -300.00");
  EXPECT_NE(run.Row(8).find("Amount Due Company:  400.00"), std::string::npos);
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 2 of 3");
}

TEST_F(ResidualKeysTest, NextOnTheLastWeekWrapsAndDropsTheResidual) {
  VoucherRun run("NNN");
  Run(run);
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 1 of 3");
  // Row gives one byte per cell, so offset 51 is column 52. A residual line would have text there
  // instead of the box corner.
  EXPECT_EQ(run.Row(6).substr(51, 1), "\xDA");  // the box right after "Total Pers"
  EXPECT_NE(run.Row(7).find("Amount Due Company:  300.00"), std::string::npos);

  // One more N shows week 2 with -300.00 again. Had the wrap kept the -350.00 left by week 3, week
  // 1 would have ended at -650.00 and passed that on.
  VoucherRun again("NNNN");
  Run(again);
  EXPECT_EQ(again.Row(6), std::string(46, ' ') + "Residual From Prior Week: -300.00");
}

TEST_F(ResidualKeysTest, PrintRedrawsTheWeekWithoutTheResidual) {
  // The Esc after P ends the print step and not the voucher screen: in the second script the N
  // that follows it still moves to the next week.
  VoucherRun run("NP<Esc>");
  Run(run);
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 2 of 3");
  EXPECT_EQ(run.Row(6).substr(51, 1), "\xDA");
  EXPECT_NE(run.Row(7).find("Amount Due Company:  100.00"), std::string::npos);
  EXPECT_EQ(run.Row(7).find("Residual"), std::string::npos);

  // The next week carries what the redraw left.
  VoucherRun next("NP<Esc>N");
  Run(next);
  EXPECT_EQ(next.Row(6), std::string(46, ' ') + "Residual From Prior Week: -100.00");
  // Week 2 redrawn alone is -100.00, so week 3 comes to -100.00 + 50.00 = -50.00, where it would
  // be -350.00 without the P.
  EXPECT_NE(next.Row(8).find("Amount Due Company:   50.00"), std::string::npos);
}

TEST(VoucherScreenTest, OtherKeysChangeNothingButTheClock) {
  // Two weeks are needed here. With one week, a key wrongly taken as N would wrap to the same week
  // and the pictures would still match.
  const std::vector<std::string> items = {Item("260302", 'P', 'R', 8000),
                                          Item("260309", 'P', 'R', 8000)};
  VoucherRun quiet("");
  SetItems(quiet.state, items);
  quiet.Run();
  VoucherRun busy("X5q<F1><F10><Up><Down><Home><Enter><Del> <Tab><A-x>");
  SetItems(busy.state, items);
  busy.Run();
  // All of video memory is compared, clock cells included, so both runs must also end on the same
  // displayed time.
  EXPECT_TRUE(std::equal(quiet.Video().Bytes(), quiet.Video().Bytes() + VideoMemory::kBytes,
                         busy.Video().Bytes()));
  EXPECT_EQ(busy.console.Beeps(), 0);
  EXPECT_TRUE(busy.waits.str().empty());
}

TEST(VoucherScreenTest, ClockIsRewrittenAtEveryPoll) {
  ProbeConsole console(ParseKeyNotation("xyz"), DateTime{2026, 3, 14, 10, 20, 30});
  // Each of the three keys moves the time on by one second, so the last poll shows 10:20:30 + 3 =
  // 10:20:33 before the script ends with ScriptEnded.
  console.second_before_each_key = true;
  Toolkit tk(console);
  TripState state;
  SetYear(state, 2026);
  SetItems(state, {Item("260302", 'P', 'R', 8000)});
  EXPECT_THROW(Voucher(tk, state, 1), ScriptEnded);
  std::string clock;
  for (int column = 72; column <= 79; ++column)
    clock += static_cast<char>(tk.Video().Char(25, column));
  EXPECT_EQ(clock, "10:20:33");
  for (int column = 72; column <= 79; ++column) EXPECT_EQ(tk.Video().Attr(25, column), kFrame);
}

TEST(VoucherScreenTest, EscLeavesTheScreenAsDrawn) {
  VoucherRun run("<Esc>");
  SetItems(run.state, {Item("260302", 'P', 'R', 8000)});
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.Row(3).substr(0, 4), "Room");
}

TEST(VoucherScreenTest, LeavesTheItemsSortedByDate) {
  VoucherRun run("<Esc>");
  const std::vector<std::string> items = {Item("260310", 'P', 'R', 1), Item("260302", 'P', 'L', 2),
                                          Item("260305", 'C', 'D', 3)};
  SetItems(run.state, items);
  run.Run();
  // ItemList counts from 1 and items from 0, so the earliest item, items[1], belongs in slot 1.
  // Slot 4 must stay empty: sorting adds nothing after the last item.
  EXPECT_EQ(run.state.ItemList[1], items[1]);
  EXPECT_EQ(run.state.ItemList[2], items[2]);
  EXPECT_EQ(run.state.ItemList[3], items[0]);
  EXPECT_TRUE(run.state.ItemList[4].empty());
}

TEST(VoucherScreenTest, ATripWithoutItemsSaysSoAndOnlyEscActs) {
  VoucherRun before("");
  before.Run();
  VoucherRun run("NnPp<Esc>");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.Row(12), std::string(32, ' ') + "No Expense Items");
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 0 of 0");
  EXPECT_EQ(run.Text(25, 42, 8), "Esc=Exit");
  EXPECT_EQ(run.Row(25).find("N=Next"), std::string::npos);
  // The run without keys gives the reference picture, so N and P in either case must leave every
  // byte as it was.
  EXPECT_TRUE(std::equal(before.Video().Bytes(), before.Video().Bytes() + VideoMemory::kBytes,
                         run.Video().Bytes()));
  EXPECT_TRUE(run.waits.str().empty());
}

TEST(VoucherScreenTest, ItemsOutsideTheYearsWeeksAreCountedOnScreen) {
  VoucherRun run("");
  SetItems(run.state, {Item("160308", 'P', 'R', 8000), Item("260102", 'P', 'R', 8000),
                       Item("260308", 'P', 'R', 8000)});
  run.Run();
  // The note takes the 16 label columns left of the day names, and "Sun" must still start at
  // column 20.
  EXPECT_EQ(run.Text(2, 1, 17), "Outside Weeks: 2 ");
  ExpectAttr(run, 2, 1, 16, 0x1C);
  EXPECT_EQ(run.Text(2, 20, 3), "Sun");
  EXPECT_EQ(run.Row(25).substr(0, 20), "ABCD0001.EXP: 1 of 1");

  VoucherRun none("");
  // With every item outside there is no week to draw, so the count note appears together with a
  // message that names the year.
  SetItems(none.state, {Item("250308", 'P', 'R', 8000), Item("270308", 'P', 'R', 8000)});
  none.Run();
  EXPECT_EQ(none.Text(2, 1, 16), "Outside Weeks: 2");
  EXPECT_NE(none.Row(12).find("No Expense Items In The Weeks Of 2026"), std::string::npos);
  EXPECT_EQ(none.Row(25).substr(0, 20), "ABCD0001.EXP: 0 of 0");
}

TEST(VoucherScreenTest, WeekAcrossAMonthEndHeadsEachColumnWithItsDate) {
  VoucherRun run("");
  SetYear(run.state, 2018);
  SetItems(run.state, {Item("180201", 'P', 'R', 8000)});
  run.Run();
  EXPECT_EQ(run.Row(1),
            "                  01/28   01/29   01/30   01/31   02/01   02/02   02/03   Total");
  EXPECT_EQ(run.Text(3, 8 * 5 + 9, 7), "  80.00");
}

// A day too wide for its columns shows stars; the total, with Saturday's
// columns free, keeps every digit on the row.
TEST(VoucherScreenTest, LargeAmountsKeepTheirTotalOnTheirRow) {
  VoucherRun run("");
  std::vector<std::string> items(200, Item("260302", 'P', 'R', 999999));
  SetItems(run.state, items);
  run.Run();
  EXPECT_EQ(run.Text(3, 25, 8), "******* ");
  // The total is 200 * 9999.99 = 1999998.00, ten characters. It fills columns 71 to 80, reaching
  // into Saturday's 65 to 72, and the blank row 4 shows that nothing ran over.
  EXPECT_EQ(run.Text(3, 70, 11), " 1999998.00");
  EXPECT_EQ(run.Row(4), "");
}

TEST(VoucherScreenTest, FixedAttributesStayOnAMonochromeDisplay) {
  VoucherRun run("", true);
  SetItems(run.state, {Item("260302", 'P', 'R', 8000), Item("260303", 'C', 'L', 1250)});
  run.Run();
  ExpectAttr(run, 1, 1, 80, 0x1B);
  ExpectAttr(run, 3, 25, 31, 0x1B);
  ExpectAttr(run, 4, 33, 40, 15);  // the monochrome frame
  ExpectAttr(run, 10, 1, 13, 15);
  ExpectAttr(run, 25, 1, 22, 15);
}

TEST(VoucherTypeNameTest, CutsBeforeTheBracketAndAfterTheEquals) {
  // The part in brackets goes, as does a leading letter with its equals sign; a slash stays in the
  // name.
  EXPECT_EQ(VoucherTypeName("Breakfast(+Tip)"), "Breakfast");
  EXPECT_EQ(VoucherTypeName("Tips(Not Meals/Cab)"), "Tips");
  EXPECT_EQ(VoucherTypeName("N=Telephone"), "Telephone");
  EXPECT_EQ(VoucherTypeName("Parking/Tolls"), "Parking/Tolls");
}

}  // namespace
}  // namespace tripex
