/*
 * Drives the expense grid with key scripts and checks what is stored, where the bar and
 * CurrentColumn end up, and whether TripChanged is set. The columns are 1 date, 2 allocation, 3
 * type, 4 amount and 5 description, and a run starts on item 1, column 1, so three Tabs lead to
 * the amount. A script may stop while a question or menu is open; the test then finds its title in
 * the last screen. The closing test calls GridFieldRules directly, with no grid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/browser_state.h"
#include "editor_test_support.h"
#include "platform/keys.h"
#include "table_test.h"

namespace tripex {
namespace {

using editor_test::AmountOf;
using editor_test::DateOf;
using editor_test::DescriptionOf;
using editor_test::Item;
using editor_test::Session;

// Item writes amounts in its own form, so the text "  -0.50", zero included, is put in by hand; a
// test can then tell an untouched amount from one written again. The last date is the end of a
// month, for the step into April.
std::vector<std::string> ThreeItems() {
  std::string minus_half = Item("260302", 'C', 'D', 0);
  minus_half.replace(11, 7, "  -0.50");
  return {Item("260301", 'P', 'L', 1250, "Lunch"), minus_half, Item("260331", 'P', 'B', 700)};
}

// The row of the bar in the last screen shown, from its highlighted allocation.
int BarRow(const Session& s) {
  for (int row = 3; row <= 22; ++row) {
    const std::uint8_t attr = s.LastPoll().Attr(row, 22);
    if (attr == s.tk.Colours.highlight || attr == kColumnAttr) return row;
  }
  return 0;
}

TEST(GridKeysTest, TypingADigitOverAnAmountStartsTheEditor) {
  Session s("<Tab><Tab><Tab>7<Enter>");
  s.SetItems(ThreeItems());
  s.Run();
  // The digit replaces the whole amount instead of being put into 12.50.
  EXPECT_EQ(AmountOf(s.state.ItemList[1]), "   7.00");
  EXPECT_EQ(s.tk.CurrentColumn, 5);
  EXPECT_TRUE(s.state.TripChanged);
  EXPECT_TRUE(s.state.AmountTouched);
}

TEST(GridKeysTest, TypingEscapedStoresNothingButCountsAsTouched) {
  Session s("<Tab><Tab><Tab>7<Esc>");
  s.SetItems(ThreeItems());
  s.Run();
  EXPECT_EQ(s.Items(), ThreeItems());
  EXPECT_EQ(s.tk.CurrentColumn, 4);
  EXPECT_FALSE(s.state.TripChanged);
  // Opening the editor is enough to mark the amounts as touched, though nothing was stored.
  EXPECT_TRUE(s.state.AmountTouched);
}

TEST(GridKeysTest, PlusAndMinusStepDateAndAmount) {
  struct Case {
    std::string keys;
    int item;
    std::string date;
    std::string amount;
  };
  // A step is one dollar on the amount and one day elsewhere on the date: -0.50 becomes .50,
  // written without a zero, and March 31 becomes April 1. Stepping the date leaves the text "
  // -0.50" as it was. Plus in column 2 followed by minus in column 3 ends with both values
  // unchanged.
  for (const Case& c :
       {Case{"<Down><Tab><Tab><Tab>+", 2, "260302", "    .50"},
        Case{"<Tab><Tab><Tab>--", 1, "260301", "  10.50"}, Case{"<End>+", 3, "260401", "   7.00"},
        Case{"<Down>-", 2, "260301", "  -0.50"}, Case{"<Tab>+<Tab>-", 1, "260301", "  12.50"}}) {
    Session s(c.keys);
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_EQ(DateOf(s.state.ItemList[c.item]), c.date) << c.keys;
    EXPECT_EQ(AmountOf(s.state.ItemList[c.item]), c.amount) << c.keys;
  }
}

TEST(GridKeysTest, PlusStopsWhereTheAmountTextEnds) {
  Session s("<Tab><Tab><Tab>+");
  s.SetItems({Item("260301", 'P', 'L', 999999)});
  s.Run();
  // 10000.99 - 0.00 would need eight characters, so the step is refused with a beep and the trip
  // does not count as changed.
  EXPECT_EQ(AmountOf(s.state.ItemList[1]), "9999.99");
  EXPECT_EQ(s.console.Beeps(), 1);
  EXPECT_FALSE(s.state.TripChanged);
}

TEST(GridKeysTest, ColumnMovesStayWithinOneToFive) {
  struct Case {
    std::string keys;
    int row;     // the bar's row
    int column;  // CurrentColumn
  };
  // Tab past column 5 starts the next item at column 1, and S-Tab before column 1 goes to column 5
  // of the item above; both wrap at the ends of the list. Right and Left change the item at the
  // edges too but keep the column: the fifth Right lands on row 4, still in column 5.
  for (const Case& c :
       {Case{"<Tab>", 3, 2}, Case{"<Tab><Tab><Tab><Tab><Tab>", 4, 1}, Case{"<Down><S-Tab>", 3, 5},
        Case{"<S-Tab>", 5, 5}, Case{"<Right><Right><Right><Right><Right>", 4, 5},
        Case{"<Down><Left>", 3, 1}, Case{"<Tab><Left>", 3, 1},
        Case{"<End><Tab><Tab><Tab><Tab><Tab>", 3, 1}, Case{"<Down><S-Tab><Tab>", 4, 1}}) {
    Session s(c.keys);
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_EQ(BarRow(s), c.row) << c.keys;
    EXPECT_EQ(s.tk.CurrentColumn, c.column) << c.keys;
  }
}

TEST(GridKeysTest, TabFromColumnFiveOfAMileageItemGoesToTheNextItem) {
  Session s("<Tab><Tab><Tab><Tab><Tab>");
  s.SetItems({Item("260301", 'P', 'M', 1100, "  40 Miles"), Item("260302", 'P', 'L', 100)});
  s.Run();
  EXPECT_EQ(s.tk.CurrentColumn, 1);
  EXPECT_EQ(BarRow(s), 4);
  EXPECT_EQ(s.LastPoll().Attr(4, 15), kColumnAttr);
}

TEST(GridKeysTest, EnterOnDateThenUpStoresAndMovesUp) {
  Session s("<Down><Enter>0<Right><Right><Right><Right><Right>9<Up>");
  s.SetItems(ThreeItems());
  s.Run();
  // 0 was typed over the first digit of 260302 and 9 over the last. Up both ends the editor and
  // moves the bar.
  EXPECT_EQ(DateOf(s.state.ItemList[2]), "060309");
  EXPECT_EQ(BarRow(s), 3);
  EXPECT_EQ(s.tk.CurrentColumn, 1);
}

TEST(GridKeysTest, DescriptionTypingUpperCasesTheFirstCharacter) {
  Session s("<Down><Tab><Tab><Tab><Tab>taxi<Enter>");
  s.SetItems(ThreeItems());
  s.Run();
  EXPECT_EQ(DescriptionOf(s.state.ItemList[2]), PadRight("Taxi", 33));
  // Enter on a description goes on to the date of the next item, here item 3 on row 5.
  EXPECT_EQ(s.tk.CurrentColumn, 1);
  EXPECT_EQ(BarRow(s), 5);
}

// A first letter beyond ASCII takes its capital where code page 437 has one
// (é -> É, ü -> Ü, ñ -> Ñ); one without a capital there stays as typed.
TEST(GridKeysTest, AnAccentedFirstLetterTakesItsCapitalWhereTheCodePageHasOne) {
  // The stored literals are split because the letters c, b and a are hex digits and would be read
  // as part of the escape before them. Other accented letters keep their form: the last one of
  // "ñandú" is stored as typed.
  const struct {
    const char* typed;
    std::string stored;  // code page 437
  } cases[] = {{"école",
                "\x90"
                "cole"},
               {"über",
                "\x9A"
                "ber"},
               {"ñandú",
                "\xA5"
                "and\xA3"},
               {"à la carte",
                "\x85"
                " la carte"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Session s(std::string("<Down><Tab><Tab><Tab><Tab>") + c.typed + "<Enter>");
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_EQ(DescriptionOf(s.state.ItemList[2]), PadRight(c.stored, 33));
  }
}

// The key that ended the editor decides where the bar goes after the store;
// Up wins over the offer that storing the last description makes.
TEST(GridKeysTest, TheEditorsEndingKeyDecidesTheMove) {
  struct Case {
    std::string keys;
    int row;
    int column;
    bool offer;
  };
  // Typing 2 over the first digit of a date leaves the same date, yet the store still counts as a
  // change. Down on the last item brings the offer even from the date column, while F5 on an
  // amount simply moves on to the description.
  const Case cases[] = {Case{"<Enter>2<Down>", 4, 1, false},
                        Case{"<Tab><Tab><Tab><Enter>2<F5>", 3, 5, false},
                        Case{"<End><Enter>2<Down>", 5, 1, true},
                        Case{"<End><Tab><Tab><Tab><Tab><Enter>x<Up>", 4, 5, false},
                        Case{"<End><Tab><Tab><Tab><Tab><Enter>x<F5>", 5, 5, true}};
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys);
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_TRUE(s.state.TripChanged);
    EXPECT_EQ(s.tk.CurrentColumn, c.column);
    const bool offered = DumpScreen(s.LastPoll()).find("Should We?") != std::string::npos;
    EXPECT_EQ(offered, c.offer);
    EXPECT_EQ(BarRow(s), c.row);
  });
}

TEST(GridKeysTest, AcceptingTheLastDescriptionOffersToAdd) {
  // The second Enter accepts the text unchanged; the offer does not depend on an edit.
  Session s("<End><Tab><Tab><Tab><Tab><Enter><Enter>");
  s.SetItems(ThreeItems());
  s.Run();
  EXPECT_NE(DumpScreen(s.LastPoll()).find("Should We?"), std::string::npos);
}

TEST(GridKeysTest, AllocationColumn) {
  struct Case {
    std::string keys;
    char allocation;
  };
  // Either case of the letter works. x names no allocation and Esc picks none, so both leave the P
  // of item 1.
  const Case cases[] = {Case{"<Tab>c", 'C'}, Case{"<Tab>P", 'P'}, Case{"<Tab>x", 'P'},
                        Case{"<Tab><Enter>C", 'C'}, Case{"<Tab><Enter><Esc>", 'P'}};
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys);
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_EQ(s.state.ItemList[1][7], c.allocation);
    // Either way the bar moves to the type column and the trip counts as changed.
    EXPECT_EQ(s.tk.CurrentColumn, 3);
    EXPECT_TRUE(s.state.TripChanged);
  });
}

TEST(GridKeysTest, DigitsInTheAllocationColumnDoNothing) {
  Session s("<Tab>5");
  s.SetItems(ThreeItems());
  s.Run();
  EXPECT_EQ(s.tk.CurrentColumn, 2);
  EXPECT_FALSE(s.state.TripChanged);
}

TEST(GridKeysTest, TypeColumnLetterTakesTheTypeAtOnce) {
  struct Case {
    std::string keys;
    char type;
  };
  // A letter picks its type without a further Enter. In the opened menu the bar starts on the
  // item's own type, so Down goes from L to B. Esc keeps L but still moves on to the amount.
  const Case cases[] = {Case{"<Tab><Tab>d", 'D'}, Case{"<Tab><Tab>K", 'K'},
                        Case{"<Tab><Tab><Enter><Down><Enter>", 'B'},
                        Case{"<Tab><Tab><Enter><Esc>", 'L'}};
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys);
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_EQ(s.state.ItemList[1][9], c.type);
    EXPECT_EQ(s.tk.CurrentColumn, 4);
    EXPECT_TRUE(s.state.TripChanged);
    EXPECT_TRUE(s.tk.ScreenSave.size() == 1);  // only the grid's box
  });
}

TEST(GridKeysTest, TypeMenuTitleIsExpenseTypes) {
  Session s("<Tab><Tab><Enter>");
  s.SetItems(ThreeItems());
  s.Run();
  const std::string screen = DumpScreen(s.LastPoll());
  EXPECT_NE(screen.find("Expense Types"), std::string::npos);
  EXPECT_NE(screen.find("Kar Rentals"), std::string::npos);
}

// Only the description takes a letter beyond ASCII; the T and P columns know
// ASCII letters alone, so é there opens no menu, stores nothing and moves
// nowhere.
TEST(GridKeysTest, ALetterBeyondAsciiDoesNothingInTheTypeAndAllocationColumns) {
  struct Case {
    std::string keys;
    int column;
  };
  // The escapes are the UTF-8 bytes of é and Ü, each pair standing for one typed letter.
  const Case cases[] = {Case{"<Tab><Tab>\xC3\xA9", 3}, Case{"<Tab><Tab>\xC3\x9C", 3},
                        Case{"<Tab>\xC3\xA9", 2}};
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys);
    s.SetItems(ThreeItems());
    s.Run();
    EXPECT_EQ(DumpScreen(s.LastPoll()).find("Expense Types"), std::string::npos);
    EXPECT_EQ(s.Items(), ThreeItems());
    EXPECT_EQ(s.tk.CurrentColumn, c.column);
    EXPECT_FALSE(s.state.TripChanged);
    EXPECT_EQ(s.tk.ScreenSave.size(), 1u);
  });
}

// Two rooms without a rate, one with a rate of its own, and a lunch at zero that must not be taken
// for a room.
std::vector<std::string> RoomItems() {
  return {Item("260301", 'P', 'R', 0), Item("260302", 'P', 'R', 0), Item("260303", 'P', 'R', 8000),
          Item("260303", 'P', 'L', 0)};
}

// A typed Room amount asks about the other Rooms: Yes gives every zero Room
// the rate (a zero rate clears them all), and the grid restarts on the same
// column; No or Esc store only this item and move on to the description.
TEST(GridKeysTest, RoomRateAnswerDecidesWhichRoomsChange) {
  struct Case {
    std::string keys;
    std::vector<std::string> items;
    std::vector<std::string> amounts;
    int column;
  };
  const std::vector<std::string> mixed = {
      Item("260301", 'P', 'R', 5000), Item("260302", 'P', 'R', 0), Item("260303", 'P', 'R', 8000),
      Item("260303", 'P', 'L', 2000)};
  // With 95 and Y the zero rooms fill up, while the 80.00 room and the lunch stay. In the second
  // case the bar is on item 3, and a zero rate clears the 50.00 and 80.00 rooms as well but not
  // the 20.00 lunch.
  const Case cases[] = {
      {"<Tab><Tab><Tab>95<Enter>Y", RoomItems(), {"  95.00", "  95.00", "  80.00", "   0.00"}, 4},
      {"<End><Up><Tab><Tab><Tab>0<Enter>Y", mixed, {"   0.00", "   0.00", "   0.00", "  20.00"}, 4},
      {"<Tab><Tab><Tab>95<Enter>N", RoomItems(), {"  95.00", "   0.00", "  80.00", "   0.00"}, 5},
      {"<Tab><Tab><Tab>95<Enter><Esc>",
       RoomItems(),
       {"  95.00", "   0.00", "  80.00", "   0.00"},
       5},
  };
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys);
    s.SetItems(c.items);
    s.Run();
    // Items count from 1, the expected amounts from 0.
    for (std::size_t k = 1; k <= c.amounts.size(); ++k) {
      EXPECT_EQ(AmountOf(s.state.ItemList[k]), c.amounts[k - 1]) << "item " << k;
    }
    EXPECT_TRUE(s.state.TripChanged);
    EXPECT_EQ(s.tk.CurrentColumn, c.column);
  });
}

// Del on the first blank of an amount moves the number out of its places;
// it is stored as the amount the grid showed, which the totals and the file
// then read the same, not as the 0.99 its places would give.
TEST(GridKeysTest, AnAmountEditedOutOfItsPlacesIsStoredAsShown) {
  Session s("<Tab><Tab><Tab><Enter><Del><Enter>");
  s.SetItems({Item("260301", 'P', 'L', 9962)});
  s.Run();
  EXPECT_EQ(AmountOf(s.state.ItemList[1]), "  99.62");
  EXPECT_EQ(ParseAmount(AmountOf(s.state.ItemList[1])), 9962);
}

TEST(GridKeysTest, RoomRateTitles) {
  struct Case {
    std::string keys;
    std::string title;
  };
  const Case cases[] = {Case{"<Tab><Tab><Tab>0.75<Enter>", "Zero Room Rates?"},
                        Case{"<Tab><Tab><Tab>95<Enter>", "Update Zero Room Rates?"}};
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys);
    s.SetItems(RoomItems());
    s.Run();
    const std::string screen = DumpScreen(s.LastPoll());
    EXPECT_NE(screen.find(c.title), std::string::npos);
    // "Zero Room Rates?" is also the end of the longer title, so finding it proves nothing until
    // "Update Zero" is ruled out. A rate of 0.75 gets the short title, the one without "Update".
    if (c.title == "Zero Room Rates?") {
      EXPECT_EQ(screen.find("Update Zero"), std::string::npos);
    }
    EXPECT_TRUE(s.state.TripChanged);  // reaching the question is a change
  });
}

TEST(GridKeysTest, RoomRateNotAskedWhenTheEditWasEscaped) {
  Session s("<Tab><Tab><Tab>9<Esc>");
  s.SetItems(RoomItems());
  s.Run();
  EXPECT_EQ(DumpScreen(s.LastPoll()).find("Room Rates"), std::string::npos);
  EXPECT_EQ(s.Items(), RoomItems());
  // The question comes after the store, so an escaped edit never reaches it.
  EXPECT_FALSE(s.state.TripChanged);
  EXPECT_EQ(s.tk.CurrentColumn, 4);
}

TEST(GridKeysTest, RoomRateOnlyWhenTyping) {
  // Enter opens the editor here, not the digit, so the 9 is an ordinary edit of this one room.
  Session s("<Tab><Tab><Tab><Enter>9<Enter>");
  s.SetItems(RoomItems());
  s.Run();
  EXPECT_EQ(DumpScreen(s.LastPoll()).find("Room Rates"), std::string::npos);
  EXPECT_EQ(AmountOf(s.state.ItemList[1]), "   9.00");
  EXPECT_EQ(AmountOf(s.state.ItemList[2]), "   0.00");
}

TEST(GridKeysTest, MileageFormLeftWithEscKeepsAmountAndMiles) {
  // Choosing M opens the mileage form at once. Esc leaves the form, but the type has already
  // changed.
  Session s("<Tab><Tab>M<Esc>");
  s.SetItems({Item("260301", 'P', 'L', 1250, "  12 km driven")});
  s.Run();
  const std::string_view line = s.state.ItemList[1];
  EXPECT_EQ(line[9], 'M');
  EXPECT_EQ(AmountOf(line), "  12.50");
  // The first four characters are kept as the miles and the rest of the text gives way to "
  // Miles".
  EXPECT_EQ(DescriptionOf(line).substr(0, 10), "  12 Miles");
  EXPECT_EQ(s.tk.CurrentColumn, 4);
  EXPECT_TRUE(s.state.TripChanged);
}

TEST(GridKeysTest, AMileageAmountEditedOutOfItsPlacesIsStoredAsShown) {
  // Enter on the second reading leads straight to the form's amount field, so Del shifts the
  // computed 11.00 one place to the left before F5 saves it.
  Session s("<Tab><Tab>M<Down>100<Enter>140<Enter><Del><F5>");
  s.SetItems({Item("260301", 'P', 'L', 0)});
  s.Run();
  EXPECT_EQ(AmountOf(s.state.ItemList[1]), "  11.00");
  EXPECT_EQ(DescriptionOf(s.state.ItemList[1]).substr(0, 10), "  40 Miles");
}

TEST(GridKeysTest, AltXEscLeavesTheItemOnTheAmountColumn) {
  Session s("<Tab><Tab><Tab><Tab><A-x><Esc>");
  s.SetItems(ThreeItems());
  s.Run();
  EXPECT_EQ(s.Items(), ThreeItems());
  // Four Tabs had reached column 5; leaving with Esc puts the grid on column 4 with the items as
  // they were.
  EXPECT_EQ(s.tk.CurrentColumn, 4);
  EXPECT_EQ(s.tk.ScreenSave.size(), 1u);
}

TEST(GridKeysTest, CommandMenuMinusActsOnTheAmount) {
  // O is the hot letter of "-=dOwn Date/Amt".
  Session s("<Tab><Tab><Tab><F1>O");
  s.SetItems(ThreeItems());
  s.Run();
  // The menu command follows the current column: on the amount it takes off a dollar, and the date
  // stays.
  EXPECT_EQ(AmountOf(s.state.ItemList[1]), "  11.50");
}

TEST(GridKeysTest, SpaceWrapsAndDownOnTheTemplateWraps) {
  Session s("<End> ");
  s.SetItems(ThreeItems());
  s.Run();
  EXPECT_EQ(BarRow(s), 3);

  // The last item is the blank template, so Down goes round to item 1 without the offer that a
  // filled last item makes.
  Session t("<End><Down>");
  t.SetItems({Item("260301", 'P', 'L', 100), ItemTemplate()});
  t.Run();
  EXPECT_EQ(BarRow(t), 3);
  EXPECT_EQ(DumpScreen(t.LastPoll()).find("Should We?"), std::string::npos);
}

// The grid's column decides how a field is taken: on the amount column every
// field as wide as a number is an amount; right of the type column accepted
// numbers are tidied; elsewhere the text shows its kind.
TEST(GridFieldRulesTest, TheColumnMakesAmountsAndTidies) {
  struct Case {
    std::string text;
    int column;
    EditMode mode;
    bool tidy;
  };
  // The same text changes its kind with the column: "930801" is a date in column 1 and an amount
  // in column 4, and three blanks are an amount in column 4 but text in column 5. Fields of 25 or
  // 33 characters are wider than a number and stay text. Tidying depends on the column alone: on
  // for 4 and 5, off for the lower ones.
  const Case cases[] = {
      {"       ", 0, EditMode::Integer, false},
      {"       ", 4, EditMode::Amount, true},
      {"   ", 4, EditMode::Amount, true},
      {"   ", 5, EditMode::Text, true},
      {"930801", 1, EditMode::Date, false},
      {"930801", 4, EditMode::Amount, true},
      {"1996", 3, EditMode::Integer, false},
      {"1996", 4, EditMode::Amount, true},
      {"1996", 5, EditMode::Integer, true},
      {"0000000.00", 2, EditMode::Amount, false},
      {std::string(25, ' '), 4, EditMode::Text, true},
      {std::string(33, ' '), 5, EditMode::Text, true},
  };
  for (const Case& c : cases) {
    const FieldRules rules = GridFieldRules(c.text, c.column);
    EXPECT_EQ(rules.mode, c.mode) << '"' << c.text << "\" column " << c.column;
    EXPECT_EQ(rules.tidy, c.tidy) << '"' << c.text << "\" column " << c.column;
  }
}

}  // namespace
}  // namespace tripex
