// What one run of the list browser keeps while it browses, and the pieces of
// the browser that work on it: layout, drawing, moving the bar, and the keys
// and commands of a plain list and of the expense grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/trip_state.h"
#include "editor/list_browser.h"
#include "ui/screen.h"

namespace tripex {

// The box and how the items fill it.
struct BrowserLayout {
  int item_count = 0;       // the items before the first empty line
  int item_width = 0;       // an item's width on the screen
  int rows_per_column = 0;  // items in one display column
  int column_count = 0;     // display columns needed for all items
  int visible_columns = 0;  // display columns shown at once
  int top = 0;              // row of the top border
  int left = 0;             // column of the left border
  int bottom = 0;           // row of the bottom border
  int right = 0;            // column of the right border
};

// A plain list's box from its widest line (grid: from line 1, as for item
// lines), and the grid's box.
BrowserLayout ComputeLayout(const TextList& list, bool grid, const std::string& caption,
                            const BrowserOptions& options);
BrowserLayout ComputeLayout(const ItemBlock& items, const std::string& caption,
                            const BrowserOptions& options);

// The grid's columns 1-5 are the item line's fields: offset in the line and
// width.
constexpr int kGridColumns = kItemFields;
constexpr int ColumnStart[kGridColumns + 1] = {0,
                                               FieldStart(kItemDate),
                                               FieldStart(kItemAllocation),
                                               FieldStart(kItemType),
                                               FieldStart(kItemAmount),
                                               FieldStart(kItemDescription)};
constexpr int ColumnWidth[kGridColumns + 1] = {0,
                                               FieldWidth(kItemDate),
                                               FieldWidth(kItemAllocation),
                                               FieldWidth(kItemType),
                                               FieldWidth(kItemAmount),
                                               FieldWidth(kItemDescription)};

// A browser holds a plain list or the grid's item block, never both.
struct Browser {
  Browser(Toolkit& tk_in, TripState& state_in, TextList* list_in, ItemBlock* items_in,
          const std::string& caption_in, int& start_position_in, CommandTable commands_in,
          const BrowserOptions& options_in)
      : tk(tk_in),
        state(state_in),
        list(list_in),
        items(items_in),
        caption(caption_in),
        start_position(start_position_in),
        commands(commands_in),
        options(options_in),
        grid(items_in != nullptr) {}

  // Line i of what is browsed; empty outside it.
  std::string_view Line(int i) const {
    if (items != nullptr) return (*items)[i];
    if (i < 0 || static_cast<std::size_t>(i) >= list->size()) return {};
    return (*list)[static_cast<std::size_t>(i)];
  }

  Toolkit& tk;
  TripState& state;
  TextList* list;
  ItemBlock* items;
  const std::string& caption;
  int& start_position;
  CommandTable commands;
  BrowserOptions options;

  const bool grid;
  BrowserLayout lay;
  int current = 1;      // the item under the bar
  int first_shown = 1;  // the item at the top of the first visible display column
  int result = 0;
  // Set by commands that change the list or hand the screen to another
  // screen: the box is put back and laid out anew.
  bool reopen = false;
  bool box_saved = false;
  // The personal total, summed again only when items may have changed: after
  // a restart or reopen, or when the key changed the item it started on.
  std::int32_t total = 0;
  bool total_valid = false;
};

// --- Layout and box (list_browser.cpp)
void OpenBox(Browser& b);
void CloseBox(Browser& b);
// Bar back to the first page, or onto the start position when it is set.
void Restart(Browser& b);
void RestartOn(Browser& b, int item);
void Reopen(Browser& b, int item);
// The screen behind the box as the browser opened on it: the backdrop, and
// in the grid the submissions row. For a command whose own screen covered
// more than the box, before the box reopens.
void RepaintBackdrop(Browser& b);
void WriteClock(Browser& b);

// --- Drawing (list_display.cpp)
int ItemRow(const Browser& b, int item);
int ItemScreenColumn(const Browser& b, int item);
bool ItemVisible(const Browser& b, int item);
void DrawItem(Browser& b, int item, bool bar);
void DrawBar(Browser& b);
void FullRedraw(Browser& b);
void WritePositionIndicator(Browser& b);

// --- Moving the bar (list_navigation.cpp); true when the key was one of them.
bool NavigateKey(Browser& b, int key);
void StepDown(Browser& b);
void StepUp(Browser& b);
void GoEnd(Browser& b);

// --- Keys (list_browser.cpp, list_keys.cpp, grid_keys.cpp, command_menu.cpp)
// A key as typed: the screen's command for it, else what the mode does with
// a key that is no command.
void HandleKey(Browser& b, int key);
void HandlePlainKey(Browser& b, int key);
void HandleGridTyping(Browser& b, int key);
// F1 (every screen): the screen's commands as a menu.
void CommandMenu(Browser& b);
// "Cursor Keys Navigate": Home, End, PgUp and PgDn as a menu.
void NavigationMenu(Browser& b);
// "To DOS": the user's shell, then back on the same item (both modes).
void ShellOut(Browser& b);

// --- The grid's picture (grid_display.cpp)
void DrawGridHeadings(Browser& b);
void DrawGridItem(Browser& b, int item, int row, bool bar);
void DrawPersonalTotal(Browser& b);
void ShowSubmissions(Browser& b);
std::int32_t PersonalTotal(const ItemBlock& items, int count);
std::string ColumnText(std::string_view line, int column);

// --- Item commands (item_commands.cpp)
void InsertItem(Browser& b);
void DeleteItem(Browser& b);
// Down on the last item: offer to append one; false when that is not offered.
bool OfferAppend(Browser& b);
void DayAdd(Browser& b);
void WeekAdd(Browser& b);
void AdjustDates(Browser& b);
void ReSortOnDate(Browser& b);

// --- Trip commands (trip_commands.cpp)
// Sorts and saves; false (the grid stays open, items kept) when it failed.
bool SaveGridTrip(Browser& b);
void QuitAndSave(Browser& b);
void LeaveGrid(Browser& b);
void SubmitReport(Browser& b);
void ViewVoucher(Browser& b);
void TripOptions(Browser& b);
// The rate question of F3 "Cents/Mile".
void AskCentsPerMile(Browser& b);

}  // namespace tripex
