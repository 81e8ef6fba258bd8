/*
 * Pins the fixed layout of an item line: date at 0, allocation at 7, type at 9, amount at 11 and
 * description from 19 to the end at 52, with a separator after each field but the last. Readers
 * are checked against literal bytes, setters against the whole line, and both against lines cut
 * short. The closing tests turn to the 1-based lists that hold texts and lines.
 */
#include "data/item_line.h"

#include <gtest/gtest.h>

#include <string>

#include "data/item_block.h"
#include "data/text_helpers.h"

namespace tripex {
namespace {

TEST(ItemLineTest, TemplateLayout) {
  const std::string& line = ItemTemplate();
  ASSERT_EQ(line.size(), static_cast<std::size_t>(kItemLineLength));
  EXPECT_EQ(line.substr(0, 19), "      \xB3P\xB3L\xB3   0.00\xB3");
  EXPECT_EQ(line.substr(19), std::string(33, ' '));
  EXPECT_EQ(ParseAmount(line.substr(11, 7)), 0);
}

// The field table against a line spelled out byte by byte, so a wrong offset
// in the table cannot hide behind the accessors that use it.
TEST(ItemLineTest, FieldsReadTheirPositions) {
  // The literal is split after the separator because C is a hex digit: written together, the
  // escape would swallow it.
  const std::string line = std::string(
                               "260301\xB3"
                               "C\xB3"
                               "R\xB3"
                               "-123.45\xB3") +
                           "Hotel Ambassador, 2 nights       ";
  ASSERT_EQ(line.size(), static_cast<std::size_t>(kItemLineLength));
  EXPECT_EQ(ItemDate(line), "260301");
  EXPECT_EQ(ItemAllocation(line), 'C');
  EXPECT_EQ(ItemType(line), 'R');
  EXPECT_EQ(ItemAmountText(line), "-123.45");
  EXPECT_EQ(ItemAmount(line), -12345);
  EXPECT_EQ(ItemDescription(line), "Hotel Ambassador, 2 nights       ");
  EXPECT_TRUE(HasDescription(line));
  EXPECT_FALSE(HasDescription(ItemTemplate()));
  // The miles share their place with the first four characters of the description.
  EXPECT_EQ(ItemMiles(line), "Hote");
  // The separators lie between the fields.
  for (int field = kItemDate; field < kItemFields; ++field) {
    const auto f = static_cast<ItemField>(field);
    // Start plus width is the index just past a field: 0 + 6 for the date, 11 + 7 = 18 for the
    // amount.
    EXPECT_EQ(line[static_cast<std::size_t>(FieldStart(f) + FieldWidth(f))], kSeparator) << field;
  }
}

TEST(ItemLineTest, SettersPadOrCutToTheFieldAndKeepTheRest) {
  std::string line = ItemTemplate();
  SetItemDate(line, "2603");
  SetItemAllocation(line, 'C');
  SetItemType(line, 'M');
  SetItemAmount(line, 1234);
  SetItemDescription(line, std::string(40, 'x'));
  EXPECT_EQ(line, std::string("2603  \xB3"
                              "C\xB3"
                              "M\xB3"
                              "  12.34\xB3") +
                      std::string(33, 'x'));
  // Four digits and " Miles" overwrite the first ten characters of the description; the other 23
  // stay.
  SetItemMiles(line, "  40");
  EXPECT_EQ(ItemDescription(line), "  40 Miles" + std::string(23, 'x'));
  // A zero amount is written as FormatAmount7 gives it, not as the template's.
  SetItemAmount(line, 0);
  EXPECT_EQ(ItemAmountText(line), FormatAmount7(0).substr(0, 7));
  EXPECT_EQ(line.size(), static_cast<std::size_t>(kItemLineLength));
}

TEST(ItemLineTest, ShortLinesReadWhatTheyHoldAndGrowWhenWritten) {
  EXPECT_EQ(ItemDate("2603"), "2603");
  EXPECT_EQ(ItemAllocation("260301"), ' ');
  EXPECT_EQ(ItemType(""), ' ');
  EXPECT_EQ(ItemAmountText("260301\xB3P\xB3L\xB3  1"), "  1");
  EXPECT_EQ(ItemDescription("260301"), "");
  EXPECT_FALSE(HasDescription("260301"));
  std::string line = "260301";
  SetItemType(line, 'B');
  // The line is filled with blanks to 52, but no separators are put in: 6 + 3 + 1 + 42.
  EXPECT_EQ(line, "260301" + std::string(3, ' ') + "B" + std::string(42, ' '));
}

TEST(ItemLineTest, BlankHeader) {
  EXPECT_EQ(BlankTripHeader(), std::string(330, ' '));
}

TEST(TextListTest, FirstEmptyEntryEndsTheList) {
  TextList list = MakeTextList(5);
  EXPECT_EQ(ListCapacity(list), 5);
  EXPECT_EQ(ListCount(list), 0);
  list[1] = "a";
  list[2] = "b";
  list[4] = "d";
  // Entry 3 is still empty, so the count stops at 2 and "d" stays uncounted until the gap is
  // filled.
  EXPECT_EQ(ListCount(list), 2);
  list[3] = "c";
  list[5] = "e";
  EXPECT_EQ(ListCount(list), 5);
  EXPECT_EQ(ListCapacity(MakeTextList(0)), 0);
  EXPECT_EQ(ListCount(TextList()), 0);
  EXPECT_EQ(ListCapacity(TextList()), 0);
}

TEST(TextListTest, EmptyListKeepsTheCapacity) {
  TextList list = MakeTextList(3);
  list[1] = "a";
  list[2] = "b";
  EmptyList(list);
  EXPECT_EQ(ListCount(list), 0);
  EXPECT_EQ(ListCapacity(list), 3);
}

TEST(ItemBlockTest, ItemListIsKnownByTheSeparatorInLine1) {
  ItemBlock list;
  EXPECT_FALSE(IsItemList(list));
  list.Set(1, "12340001.EXP: 260308 Chicago");
  list.Set(2, ItemTemplate());
  EXPECT_FALSE(IsItemList(list));
  list.Set(1, ItemTemplate());
  EXPECT_TRUE(IsItemList(list));
  EXPECT_FALSE(IsItemList(ItemBlock(0)));
}

}  // namespace
}  // namespace tripex
