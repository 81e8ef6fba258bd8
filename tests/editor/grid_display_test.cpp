/*
 * Draws the expense grid from scripted keys and checks the characters and colours on the captured
 * screens. A screen test creates a Session with its keys, gives it items, calls Run and reads
 * LastPoll, the screen at the last request for a key; poll_screens.front() is the one before the
 * first key. State that should affect the drawing must be set before Run. Item k stands on row k +
 * 2 until the list scrolls, and character n of its line in screen column 15 + n.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/browser_state.h"
#include "editor_test_support.h"
#include "table_test.h"

namespace tripex {
namespace {

using editor_test::Item;
using editor_test::Session;

// Code page 437's horizontal line, which the headings are drawn with.
const std::string kLine(1, '\xC4');

// Three days, Saturday to Monday, with three items on the Sunday. The personal total is 12.50 +
// 40.00 - 40.00 = 12.50, a figure the total tests below start from.
std::vector<std::string> DayItems() {
  return {Item("260228", 'P', 'L', 1250, "Lunch at the fair"), Item("260301", 'P', 'D', 4000),
          Item("260301", 'C', 'B', 500, "Hotel breakfast"), Item("260301", 'C', 'A', 4000),
          Item("260302", 'P', 'R', 0)};
}

TEST(GridDisplayTest, HeadingShowsTheFourDigitYearOfItemOne) {
  struct Case {
    std::string date;
    std::string year;
  };
  // Two-digit years from 69 up belong to the 1900s and those up to 68 to the 2000s; the last two
  // cases stand on either side of that border.
  const Case cases[] = {Case{"260301", "2026"}, Case{"951231", "1995"}, Case{"690101", "1969"},
                        Case{"680101", "2068"}};
  ForEachCase(cases, &Case::date, [&](const Case& c) {
    Session s("");
    s.SetItems({Item(c.date, 'P', 'L', 100), Item("260301", 'P', 'L', 100)});
    s.Run();
    const VideoMemory& screen = s.LastPoll();
    // The literals are split after \xC2 because a hex escape takes in every hex digit that
    // follows, and the A of "Amount" and the D of "Description" are such digits.
    EXPECT_EQ(Session::Text(screen, 2, 15, 49), kLine + c.year + kLine +
                                                    "\xC2P\xC2T\xC2"
                                                    "Amount" +
                                                    kLine +
                                                    "\xC2"
                                                    "Description" +
                                                    std::string(19, '\xC4'));
    EXPECT_EQ(screen.Attr(2, 16), s.tk.Colours.frame);
    // The bottom heading up to where the clock runs.
    EXPECT_EQ(Session::Text(screen, 23, 15, 44), std::string(6, '\xC4') + "\xC1P\xC1T\xC1" +
                                                     std::string(7, '\xC4') + "\xC1" +
                                                     std::string(25, '\xC4'));
  });
}

TEST(GridDisplayTest, DayLabelsWeekdayThenMonthDayThenBlank) {
  Session s("");
  s.SetItems(DayItems());
  s.Run();
  const VideoMemory& screen = s.LastPoll();
  // Item 1 is alone on its Saturday. The Sunday's three items show the weekday, then the month and
  // day, then nothing.
  EXPECT_EQ(Session::Text(screen, 3, 15, 6), "Sat   ");
  EXPECT_EQ(Session::Text(screen, 4, 15, 6), "Sun   ");
  EXPECT_EQ(Session::Text(screen, 5, 15, 6), "03/01 ");
  EXPECT_EQ(Session::Text(screen, 6, 15, 6), "      ");
  EXPECT_EQ(Session::Text(screen, 7, 15, 6), "Mon   ");
  // The weekday is in the normal colour, month/day in the item's.
  EXPECT_EQ(screen.Attr(4, 15), s.tk.Colours.normal);
  EXPECT_EQ(screen.Attr(5, 15), s.tk.Colours.normal);
  // The rest of the line as it stands.
  EXPECT_EQ(Session::Text(screen, 4, 21, 13),
            "\xB3P\xB3"
            "D\xB3  40.00\xB3");
  // Rows below the items are blank.
  EXPECT_EQ(Session::Text(screen, 8, 15, 52), std::string(52, ' '));
}

TEST(GridDisplayTest, SecondItemOfItemOnesDayShowsNoLabel) {
  Session s("");
  s.SetItems({Item("260301", 'P', 'L', 100), Item("260301", 'P', 'D', 100),
              Item("260301", 'P', 'B', 100)});
  s.Run();
  EXPECT_EQ(Session::Text(s.LastPoll(), 3, 15, 6), "Sun   ");
  // On item 1's own day the second line stays blank, where a later day would show 03/01.
  EXPECT_EQ(Session::Text(s.LastPoll(), 4, 15, 6), "      ");
  EXPECT_EQ(Session::Text(s.LastPoll(), 5, 15, 6), "      ");
}

TEST(GridDisplayTest, BlankDescriptionShowsTheTypeNameInNormalColour) {
  Session s("<Down>");
  s.SetItems(DayItems());
  s.Run();
  const VideoMemory& screen = s.LastPoll();
  // Item 2 carries the bar and has no description.
  EXPECT_EQ(Session::Text(screen, 4, 34, 14), "Dinner(+Tip)  ");
  // The type name keeps the normal colour even under the bar; the bar's colour shows again to the
  // right of it, at column 50.
  EXPECT_EQ(screen.Attr(4, 34), s.tk.Colours.normal);
  EXPECT_EQ(screen.Attr(4, 50), s.tk.Colours.highlight);
  EXPECT_EQ(Session::Text(screen, 5, 34, 15), "Hotel breakfast");
  EXPECT_EQ(Session::Text(screen, 6, 34, 7), "Advance");
}

TEST(GridDisplayTest, OnlyTheCurrentColumnIsBlackOnGrey) {
  Session s("<Tab><Tab><Tab>");
  s.SetItems(DayItems());
  s.Run();
  const VideoMemory& screen = s.LastPoll();
  EXPECT_EQ(s.tk.CurrentColumn, 4);
  for (int column = 15; column <= 66; ++column) {
    const std::uint8_t attr = screen.Attr(3, column);
    // The amount is characters 11 to 17 of the line, so it covers screen columns 26 to 32. The
    // three-letter day label is drawn over the bar and keeps its own colour.
    if (column >= 26 && column <= 32) {
      EXPECT_EQ(attr, kColumnAttr) << column;
    } else if (column <= 17) {
      EXPECT_EQ(attr, s.tk.Colours.normal) << column;  // the day label
    } else {
      EXPECT_EQ(attr, s.tk.Colours.highlight) << column;
    }
  }
  // No other row carries the column colour.
  for (int row = 4; row <= 22; ++row) EXPECT_NE(screen.Attr(row, 26), kColumnAttr) << row;
}

TEST(GridDisplayTest, CurrentColumnStartsAtOneOnEntry) {
  Session s("");
  // A column left over from earlier must not carry into a new run.
  s.tk.CurrentColumn = 4;
  s.SetItems(DayItems());
  s.Run();
  EXPECT_EQ(s.tk.CurrentColumn, 1);
  // With the date as the current column, its colour covers the day label too: six columns from 15
  // to 20, with the separator at 21 left out.
  EXPECT_EQ(s.LastPoll().Attr(3, 15), kColumnAttr);
  EXPECT_EQ(s.LastPoll().Attr(3, 20), kColumnAttr);
  EXPECT_NE(s.LastPoll().Attr(3, 21), kColumnAttr);
}

TEST(GridDisplayTest, PersonalTotalOnlyOnceAmountsWereTouched) {
  Session untouched("<Down>");
  untouched.SetItems(DayItems());
  untouched.Run();
  // Until the flag is set, the plain bottom line stands where the total would go.
  EXPECT_EQ(Session::Text(untouched.LastPoll(), 23, 25, 8), "\xC1" + std::string(7, '\xC4'));

  Session touched("<Down>");
  touched.state.AmountTouched = true;
  touched.SetItems(DayItems());
  touched.Run();
  // 12.50 + 40.00 personal, the company breakfast not counted, the advance taken off.
  EXPECT_EQ(Session::Text(touched.LastPoll(), 23, 25, 8), "$  12.50");
  EXPECT_EQ(touched.LastPoll().Attr(23, 25), touched.tk.Colours.normal);
}

TEST(GridDisplayTest, PersonalTotalFollowsEveryChange) {
  struct Case {
    std::string keys;
    std::string total;
  };
  // From 12.50: a dollar more gives 13.50; losing the 40.00 dinner gives -27.50; a 5.00 room gives
  // 17.50; and the dinner as an advance counts 40.00 off instead of on, a drop of 80.00 to -67.50.
  for (const Case& c : {Case{"<Tab><Tab><Tab>+", "$  13.50"},               // one item changed
                        Case{"<Down><Del>", "$ -27.50"},                    // a reopen
                        Case{"<End><Tab><Tab><Tab>5<Enter>Y", "$  17.50"},  // room rates
                        Case{"<Down><Tab><Tab>a", "$ -67.50"},  // Dinner becomes an advance
                        Case{"<F7><Down>", "$  12.50"}}) {
    Session s(c.keys);
    s.state.AmountTouched = true;
    s.SetItems(DayItems());
    s.Run();
    EXPECT_EQ(Session::Text(s.LastPoll(), 23, 25, 8), c.total) << c.keys;
  }
}

TEST(GridDisplayTest, PersonalTotalFollowsANewMileageRate) {
  // A new rate reprices the items the bar is not on.
  Session s("<F3>C300<Enter>");
  s.state.AmountTouched = true;
  s.SetItems({Item("260301", 'P', 'L', 1250), Item("260302", 'P', 'M', 1100, "  40 Miles")});
  s.Run();
  // At 30 cents, 40 miles cost 12.00, and 12.50 + 12.00 is 24.50. The old amount of 11.00 would
  // give 23.50.
  EXPECT_EQ(Session::Text(s.LastPoll(), 23, 25, 8), "$  24.50");
}

TEST(GridDisplayTest, PersonalTotalTable) {
  EXPECT_EQ(PersonalTotal(ItemBlock(10), 0), 0);
  const ItemBlock list = BlockOf({Item("260301", 'P', 'L', -50),
                                  // a personal advance is still an advance
                                  Item("260301", 'P', 'A', 1000), Item("260301", 'C', 'R', 9000)},
                                 10);
  // -0.50 less the 10.00 advance is -10.50, in cents; the company room does not count. The second
  // argument is the number of items in use, not the block's size of 10.
  EXPECT_EQ(PersonalTotal(list, 3), -1050);
}

TEST(GridDisplayTest, SubmissionsRowFromTheHeader) {
  Session s("");
  // From index 320 the header holds a month and a day byte for each submission, here 3/15 and
  // 12/1. The slots are six screen columns apart, and one without a date is drawn as a highlighted
  // blank.
  s.state.TripHeader[320] = 3;
  s.state.TripHeader[321] = 15;
  s.state.TripHeader[322] = 12;
  s.state.TripHeader[323] = 1;
  s.SetItems(DayItems());
  s.Run();
  const VideoMemory& screen = s.LastPoll();
  EXPECT_EQ(Session::Text(screen, 25, 34, 17), "Submissions(1-5):");
  EXPECT_EQ(Session::Text(screen, 25, 52, 4), "3/15");
  EXPECT_EQ(screen.Attr(25, 52), s.tk.Colours.normal);
  EXPECT_EQ(Session::Text(screen, 25, 58, 4), "12/1");
  for (int column : {64, 70, 76}) {
    EXPECT_EQ(Session::Text(screen, 25, column, 5), "     ");
    EXPECT_EQ(screen.Attr(25, column), s.tk.Colours.highlight);
  }
}

TEST(GridDisplayTest, PositionIndicatorAndClock) {
  Session s("<Down>");
  s.SetItems(DayItems());
  s.Run();
  const VideoMemory& first = s.console.poll_screens.front();
  EXPECT_EQ(Session::Text(first, 23, 59, 8), "09:30:15");
  EXPECT_EQ(Session::Text(first, 2, 55, 6), std::string(6, '\xC4'));  // none before a key
  // The position is written over the heading's line, which goes on right after it.
  EXPECT_EQ(Session::Text(s.LastPoll(), 2, 55, 8), "2 of 5" + std::string(2, '\xC4'));
}

TEST(GridDisplayTest, MovingTheBarRedrawsOnlyTheTwoItems) {
  Session s("<Down>");
  s.SetItems(DayItems());
  s.Run();
  const VideoMemory& before = s.console.poll_screens.front();
  const VideoMemory& after = s.LastPoll();
  for (int row = 5; row <= 22; ++row) {
    EXPECT_EQ(Session::Text(before, row, 15, 52), Session::Text(after, row, 15, 52)) << row;
  }
  // Column 22 is the allocation, outside the current date column, so it shows the bar's own
  // colour.
  EXPECT_EQ(after.Attr(3, 22), s.tk.Colours.normal);
  EXPECT_EQ(after.Attr(4, 22), s.tk.Colours.highlight);
}

TEST(GridDisplayTest, ScrollsPastTheTwentiethItem) {
  std::vector<std::string> items;
  for (int i = 1; i <= 25; ++i) items.push_back(Item("260301", 'P', 'L', i * 100));
  // Twenty spaces take the bar from item 1 to 21. Rows 3 to 22 hold twenty items, so the list
  // moves by one: 2.00 at the top, 21.00 at the bottom.
  Session s(std::string(20, ' '));
  s.SetItems(items);
  s.Run();
  const VideoMemory& screen = s.LastPoll();
  EXPECT_EQ(Session::Text(screen, 3, 26, 7), "   2.00");
  EXPECT_EQ(Session::Text(screen, 22, 26, 7), "  21.00");
  EXPECT_EQ(screen.Attr(22, 22), s.tk.Colours.highlight);
}

}  // namespace
}  // namespace tripex
