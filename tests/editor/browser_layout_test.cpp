/*
 * Checks how ComputeLayout turns a list, a caption and options into box geometry: item width,
 * rows, columns and frame edges. Plain lists run through a table of sizes that also verifies how
 * the edges relate to each other, while separate tests pin the grid, caption widening, width
 * limits, explicit placement and the empty list. Nothing is drawn, so only the returned numbers
 * are tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/item_line.h"
#include "editor/browser_state.h"
#include "editor_test_support.h"

namespace tripex {
namespace {

// Items sit at 1 to n, so n must stay below the 800 passed to MakeTextList; the entries after n
// stay unset and must not be counted.
TextList ListOf(int n, int width) {
  TextList list = MakeTextList(800);
  for (int i = 1; i <= n; ++i)
    list[i] = PadRight(std::string(1, static_cast<char>('a' + i % 26)), width);
  return list;
}

// The first two fields are the input and the last three the expected result. Columns are n divided
// by rows, rounded up: 21 items in 10 rows need 3.
struct PlainCase {
  int n;
  int width;
  int rows;
  int columns;
  int visible;
};

class PlainLayoutTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainLayoutTest, RowsAndColumns) {
  const PlainCase& c = GetParam();
  const BrowserLayout lay = ComputeLayout(ListOf(c.n, c.width), false, "", BrowserOptions{});
  EXPECT_EQ(lay.item_count, c.n);
  EXPECT_EQ(lay.rows_per_column, c.rows);
  EXPECT_EQ(lay.column_count, c.columns);
  EXPECT_EQ(lay.visible_columns, c.visible);
  // Top and bottom are frame rows, with the items on the rows between them.
  EXPECT_EQ(lay.bottom, lay.top + lay.rows_per_column + 1);
  // Each visible column takes its item width plus one cell, so two columns of 36 put right 74
  // cells past left.
  EXPECT_EQ(lay.right, lay.left + (lay.item_width + 1) * lay.visible_columns);
  EXPECT_GE(lay.left, 3);
  EXPECT_LE(lay.right + 1, 80);
}

INSTANTIATE_TEST_SUITE_P(Table, PlainLayoutTest,
                         ::testing::Values(PlainCase{21, 10, 10, 3, 3}, PlainCase{40, 10, 20, 2, 2},
                                           PlainCase{45, 10, 15, 3, 3}, PlainCase{15, 10, 15, 1, 1},
                                           PlainCase{53, 6, 10, 6, 6}, PlainCase{52, 6, 13, 4, 4},
                                           // Wide items: no divisor search, min(n, 20) rows.
                                           PlainCase{45, 34, 20, 3, 2}, PlainCase{45, 36, 20, 3, 2},
                                           PlainCase{45, 37, 20, 3, 1}, PlainCase{5, 40, 5, 1, 1},
                                           // Many short items: more columns than fit.
                                           PlainCase{200, 10, 20, 10, 6}));

TEST(BrowserLayoutTest, GridIsFixed) {
  TextList list = MakeTextList(800);
  // Thirty items exceed the 20 rows, yet the grid still shows a single column.
  for (int i = 1; i <= 30; ++i) list[i] = editor_test::Item("260301", 'P', 'L', 100);
  const BrowserLayout lay = ComputeLayout(list, true, "", BrowserOptions{});
  EXPECT_EQ(lay.item_width, 52);
  EXPECT_EQ(lay.rows_per_column, 20);
  EXPECT_EQ(lay.visible_columns, 1);
  EXPECT_EQ(lay.top, 2);
  EXPECT_EQ(lay.bottom, 23);
  EXPECT_EQ(lay.left, 14);
  // 14 + (52 + 1) = 67.
  EXPECT_EQ(lay.right, 67);
}

TEST(BrowserLayoutTest, SundaysWithTheirCaptionNeedNoWidening) {
  // The caption has 28 characters, and six columns of 6 + 1 cells already span 42.
  const std::string caption = "Ins=New Year(2026)          ";
  const BrowserLayout lay = ComputeLayout(ListOf(53, 6), false, caption, BrowserOptions{});
  EXPECT_EQ(lay.item_width, 6);
  EXPECT_EQ(lay.visible_columns, 6);
}

TEST(BrowserLayoutTest, LongCaptionWidensTheItems) {
  const std::string caption(30, 'x');
  const BrowserLayout lay = ComputeLayout(ListOf(3, 5), false, caption, BrowserOptions{});
  EXPECT_EQ(lay.visible_columns, 1);
  EXPECT_EQ(lay.item_width, 30);
}

TEST(BrowserLayoutTest, CaptionWideningStopsAt77) {
  const std::string caption(90, 'x');
  const BrowserLayout lay = ComputeLayout(ListOf(3, 5), false, caption, BrowserOptions{});
  EXPECT_EQ(lay.item_width, 77);
  EXPECT_GE(lay.left, 3);
}

TEST(BrowserLayoutTest, LongItemsAreCutTo74) {
  const BrowserLayout lay = ComputeLayout(ListOf(4, 90), false, "", BrowserOptions{});
  EXPECT_EQ(lay.item_width, 74);
  EXPECT_EQ(lay.left, 3);  // 78 - 75 would be 3 anyway; never left of 3
  EXPECT_EQ(lay.right, 78);
}

TEST(BrowserLayoutTest, KeepOffEdgeOnlyWhenAsked) {
  BrowserOptions options;
  options.keep_off_edge = false;
  // The 77-character caption sets the width here, since items alone stop at 74.
  const BrowserLayout lay = ComputeLayout(ListOf(4, 76), false, std::string(77, 'x'), options);
  EXPECT_EQ(lay.left, 1);
  options.keep_off_edge = true;
  EXPECT_EQ(ComputeLayout(ListOf(4, 76), false, std::string(77, 'x'), options).left, 3);
}

TEST(BrowserLayoutTest, ExplicitPlaceAndColumns) {
  BrowserOptions options;
  options.top_row = 4;
  options.left_column = 10;
  // Without this, 45 items of width 10 would show three columns.
  options.columns = 2;
  const BrowserLayout lay = ComputeLayout(ListOf(45, 10), false, "", options);
  EXPECT_EQ(lay.top, 4);
  EXPECT_EQ(lay.left, 10);
  EXPECT_EQ(lay.visible_columns, 2);
}

TEST(BrowserLayoutTest, EmptyListHasNoItems) {
  EXPECT_EQ(ComputeLayout(MakeTextList(10), false, "F1=Help", BrowserOptions{}).item_count, 0);
}

}  // namespace
}  // namespace tripex
