#include "data/item_line.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(TextListTest, ItemListIsKnownByTheSeparatorInLine1) {
  TextList list = MakeTextList(kItemCapacity);
  EXPECT_FALSE(IsItemList(list));
  list[1] = "12340001.EXP: 260308 Chicago";
  list[2] = ItemTemplate();
  EXPECT_FALSE(IsItemList(list));
  list[1] = ItemTemplate();
  EXPECT_TRUE(IsItemList(list));
  EXPECT_FALSE(IsItemList(TextList()));
}

}  // namespace
}  // namespace tripex
