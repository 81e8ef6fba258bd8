// NO_COLOR gives the monochrome scheme, whose bar is reverse video. The
// grid's current column and a menu's hot letters must still be seen there:
// they are underlined (foreground 9), as a monochrome display shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr int kBarRow = 3;  // item 1, where the grid opens
constexpr int kBar = 0x70;
constexpr int kText = 0x0F;
constexpr int kUnderlined = 0x09;
constexpr int kUnderlinedOnBar = 0x79;

// The grid's five columns: first screen column and width.
struct GridColumn {
  int from, width;
};
constexpr GridColumn kColumns[] = {{15, 6}, {22, 1}, {24, 1}, {26, 7}, {34, 33}};

// The screen column where text starts in a dump row, or 0.
int CellColumnOf(const std::string& row, const std::string& text) {
  for (int column = 1; column <= 80; ++column) {
    if (CellText(row, column, static_cast<int>(text.size())) == text) return column;
  }
  return 0;
}

RunResult RunMonochrome(const std::string& keys) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(
      kTrip, TripBytes(Header(kId, "260308", "Trip"), {Item("260308", 'P', 'L', 1250, "Team lunch"),
                                                       Item("260309", 'P', 'R', 8000, "Hotel")}));
  RunOptions options;
  options.environment = {"NO_COLOR=1"};
  return RunTripex(scratch, keys, options);
}

TEST(MonochromeE2eTest, TheCurrentColumnIsUnderlinedInTheBar) {
  // Columns 1, 2, 5, then back to 4 with Shift-Tab.
  const RunResult run = RunMonochrome("<snap><Tab><snap><Tab><Tab><Tab><snap><S-Tab><snap><Esc>");
  const int current[] = {1, 2, 5, 4};
  ASSERT_GE(run.attrs.size(), 4u);
  for (std::size_t shot = 0; shot < 4; ++shot) {
    SCOPED_TRACE("column " + std::to_string(current[shot]));
    for (int k = 1; k <= 5; ++k) {
      const GridColumn& column = kColumns[k - 1];
      for (int cell = column.from; cell < column.from + column.width; ++cell) {
        const int attr = AttributeAt(run.attrs[shot], kBarRow, cell);
        if (k == current[shot]) {
          EXPECT_EQ(attr, kUnderlined) << "cell " << cell;
        } else {
          // The bar, or the weekday shown in text attributes.
          EXPECT_TRUE(attr == kBar || (k == 1 && attr == kText)) << "cell " << cell << ": " << attr;
        }
      }
    }
  }
}

TEST(MonochromeE2eTest, HotLettersAreUnderlinedOnTheBarAndOffIt) {
  const RunResult run = RunMonochrome("<F1><snap><Down><snap><Esc><Esc>");
  ASSERT_GE(run.screens.size(), 2u);
  struct Hot {
    const char* entry;
    int letter;  // position of the hot letter in the entry, 0-based
  };
  const Hot hots[] = {{"Help (F1)", 0},
                      {"View Voucher (F2)", 0},
                      {"deLete=Delete Item", 2},
                      {"eXchange Rate (Alt-X)", 1}};
  for (std::size_t shot = 0; shot < 2; ++shot) {
    const Screen& screen = run.screens[shot];
    const Screen& attrs = run.attrs[shot];
    // The bar stands on entry 1, then on entry 2.
    const std::string on_bar = shot == 0 ? "Help (F1)" : "View Voucher (F2)";
    for (const Hot& hot : hots) {
      SCOPED_TRACE(std::string(hot.entry) + " in screen " + std::to_string(shot));
      const int row = screen.RowOf(hot.entry);
      ASSERT_GT(row, 0);
      const int column = CellColumnOf(screen.Row(row), hot.entry);
      ASSERT_GT(column, 0);
      const bool bar = on_bar == hot.entry;
      EXPECT_EQ(AttributeAt(attrs, row, column + hot.letter), bar ? kUnderlinedOnBar : kUnderlined);
      const int other = hot.letter == 0 ? 1 : 0;
      EXPECT_EQ(AttributeAt(attrs, row, column + other), bar ? kBar : kText);
    }
  }
}

}  // namespace
}  // namespace tripex::e2e
