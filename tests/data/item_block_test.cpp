#include "data/item_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/text_helpers.h"
#include "item_builder.h"

namespace tripex {
namespace {

std::string Full(const std::string& text) {
  return PadRight(text, kItemLineLength);
}

TEST(ItemBlockTest, SetPadsOrCutsAndGrowsTheCountWithBlankLines) {
  ItemBlock block(5);
  EXPECT_EQ(ListCount(block), 0);
  EXPECT_EQ(ListCapacity(block), 5);
  EXPECT_EQ(block[1], "");
  block.Set(1, "short");
  EXPECT_EQ(block[1], Full("short"));
  block.Set(1, std::string(60, 'x'));
  EXPECT_EQ(block[1], std::string(kItemLineLength, 'x'));
  // Past the count: the lines between are blank; outside 1..capacity
  // nothing changes.
  block.Set(4, "four");
  EXPECT_EQ(ListCount(block), 4);
  EXPECT_EQ(block[2], Full(""));
  EXPECT_EQ(block[3], Full(""));
  block.Set(0, "zero");
  block.Set(6, "six");
  EXPECT_EQ(ListCount(block), 4);
  EXPECT_EQ(block[0], "");
  EXPECT_EQ(block[5], "");
  // A line set from a part of itself.
  block.Set(4, block[4].substr(2));
  EXPECT_EQ(block[4], Full("ur"));
}

TEST(ItemBlockTest, InsertAndEraseMoveTheLinesAfter) {
  ItemBlock block = BlockOf({"a", "b", "c"}, 4);
  ASSERT_TRUE(block.Insert(2, "new"));
  EXPECT_EQ(LinesOf(block),
            (std::vector<std::string>{Full("a"), Full("new"), Full("b"), Full("c")}));
  // Full: nothing changes.
  EXPECT_FALSE(block.Insert(1, "more"));
  EXPECT_EQ(ListCount(block), 4);
  block.Erase(1);
  EXPECT_EQ(LinesOf(block), (std::vector<std::string>{Full("new"), Full("b"), Full("c")}));
  // A copy of a line that moves as it goes in; at the end, an append.
  ASSERT_TRUE(block.Insert(1, block[2]));
  EXPECT_EQ(LinesOf(block),
            (std::vector<std::string>{Full("b"), Full("new"), Full("b"), Full("c")}));
  block.Erase(4);
  ASSERT_TRUE(block.Insert(4, "end"));
  EXPECT_EQ(block[4], Full("end"));
  EXPECT_FALSE(block.Insert(6, "gap"));
  block.Erase(0);
  block.Erase(5);
  EXPECT_EQ(ListCount(block), 4);
  EmptyList(block);
  EXPECT_EQ(ListCount(block), 0);
  EXPECT_EQ(ListCapacity(block), 4);
}

// The block blanks its lines only as they are reached, yet a line never
// moves once placed: views of lines stay good while the block fills up, in a
// copy too, and in a block that was moved from and filled again.
TEST(ItemBlockTest, LinesReadBlankUntilWrittenAndNeverMove) {
  ItemBlock block(6);
  EXPECT_EQ(std::string_view(block.Line(3), kItemLineLength), Full(""));
  block.Line(3)[0] = 'x';
  block.Set(5, "five");
  EXPECT_EQ(block[3], Full("")) << "a line written past the count is blank once counted";

  const auto fill = [](ItemBlock& filled) {
    const char* first = filled.Line(1);
    while (char* line = filled.Append()) std::fill(line, line + kItemLineLength, 'y');
    return first == filled.Line(1);
  };
  ItemBlock copy(block);
  EXPECT_TRUE(fill(copy));
  EXPECT_EQ(copy[3], Full(""));
  ItemBlock moved(std::move(block));
  EXPECT_EQ(ListCount(block), 0);
  EXPECT_TRUE(fill(block));
  EXPECT_EQ(ListCount(block), 6);
  EXPECT_EQ(moved[5], Full("five"));
  EXPECT_TRUE(fill(moved));
}

TEST(ItemBlockTest, CapacityIsCutToTheItemList) {
  EXPECT_EQ(ListCapacity(ItemBlock()), kItemCapacity);
  EXPECT_EQ(ListCapacity(ItemBlock(kItemCapacity + 1)), kItemCapacity);
  EXPECT_EQ(ListCapacity(ItemBlock(-3)), 0);
  ItemBlock none(0);
  EXPECT_EQ(none.Append(), nullptr);
  none.Set(1, "x");
  EXPECT_EQ(ListCount(none), 0);
}

TEST(ItemBlockTest, LineSettersWriteInPlace) {
  ItemBlock block = BlockOf({ItemTemplate()});
  char* line = block.Line(1);
  SetItemDate(line, "260308");
  SetItemAllocation(line, 'C');
  SetItemType(line, 'M');
  SetItemAmount(line, 1234);
  SetItemDescription(line, "to the airport");
  SetItemMiles(line, "  40");
  EXPECT_EQ(block[1], Item("260308", 'C', 'M', 1234, "  40 Milesport"));
  EXPECT_TRUE(IsItemList(block));
  EXPECT_FALSE(IsItemList(BlockOf({"no item"})));
  EXPECT_FALSE(IsItemList(ItemBlock()));
}

}  // namespace
}  // namespace tripex
