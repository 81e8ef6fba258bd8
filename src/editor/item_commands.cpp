// The grid's commands that change the shape or order of the item list:
// insert, delete, append, a day or a week of default items, shifting dates
// and re-sorting. The list stays contiguous and within its capacity.
#include "editor/item_commands.h"

#include <algorithm>
#include <string>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "editor/browser_state.h"
#include "platform/keys.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

std::string NewItem(const std::string& date) {
  std::string item = ItemTemplate();
  SetItemDate(item, date);
  return item;
}

std::string DateOfLine(std::string_view line) {
  return std::string(ItemDate(line));
}

// The new item's type menu opens at once: the grid reads the Enter pushed
// here on the T column.
void ReopenOnNewItem(Browser& b, int item) {
  // Enter runs EditField, which opens the type menu only on the type column, so column and key
  // must both be set before Reopen.
  b.tk.CurrentColumn = kItemType;
  b.tk.console.PushKey(kKeyEnter);
  CloseBox(b);
  Reopen(b, item);
}

// Day and time arithmetic of AddWeek: the next day, by the working year's
// month lengths.
void NextDay(const Calendar& dates, int& year, int& month, int& day) {
  ++day;
  // The clamp keeps the table index in range when the month read from the date text is not 1 to
  // 12.
  if (day > dates.MonthLengths[std::clamp(month, 1, 12)]) {
    day = 1;
    ++month;
    if (month > 12) {
      month = 1;
      // Years stay two digits: 991231 steps to 000101.
      year = (year + 1) % 100;
    }
  }
}

}  // namespace

// Writes R, B, L and D items on one date and stops at capacity: with first = 99 and room for 100,
// only R and B are written.
void AddDay(TripState& state, int first, const std::string& date) {
  const std::string types = "RBLD";
  const int capacity = ListCapacity(state.ItemList);
  for (int k = 0; k < 4 && first + k <= capacity; ++k) {
    std::string item = NewItem(date);
    SetItemType(item, types[k]);
    state.ItemList.Set(first + k, item);
  }
}

// The first pass lays down dated template items, the second sets types and allocations. A full run
// is A, F, R, D on the first day, R, B, L, D on each of the next four and a single K on the sixth.
void AddWeek(TripState& state, int first, const std::string& date) {
  constexpr int kEntries = 21;
  const int capacity = ListCapacity(state.ItemList);
  const std::string start = PadRight(date, 6);
  int year = IntegerValue(start.substr(0, 2));
  int month = IntegerValue(start.substr(2, 2));
  int day = IntegerValue(start.substr(4, 2));

  // The first day carries the start date as it stands, odd bytes included.
  std::string current = start;
  int written = 0;
  for (int k = 1; k <= kEntries && first + k - 1 <= capacity; ++k) {
    state.ItemList.Set(first + k - 1, NewItem(current));
    ++written;
    // Four entries share a date, so it moves on after entries 4, 8, 12, 16 and 20.
    if (k % 4 == 0) {
      NextDay(state.Dates, year, month, day);
      current = TwoDigits(year) + TwoDigits(month) + TwoDigits(day);
    }
  }
  if (written < 4) return;

  const std::string daily = "RBLD";
  for (int k = 1; k <= written; ++k) {
    char* item = state.ItemList.Line(first + k - 1);
    switch (k) {
      case 1:
        SetItemAllocation(item, 'C');
        SetItemType(item, 'A');
        break;
      case 2:
        SetItemAllocation(item, 'C');
        SetItemType(item, 'F');
        break;
      case 3:
        SetItemType(item, 'R');
        break;
      case 4:
        SetItemType(item, 'D');
        break;
      case kEntries:
        SetItemAllocation(item, 'C');
        SetItemType(item, 'K');
        break;
      default:
        // k = 5 gives index 0, R; k = 20 gives 15 % 4 = 3, D.
        SetItemType(item, daily[(k - 5) % 4]);
        break;
    }
  }
}

void InsertItem(Browser& b) {
  b.state.TripChanged = true;
  const int count = b.lay.item_count;
  if (count >= ListCapacity(*b.items)) return;
  b.items->Insert(b.current, NewItem(DateOfLine((*b.items)[b.current])));
  ReopenOnNewItem(b, b.current);
}

void DeleteItem(Browser& b) {
  b.state.TripChanged = true;
  const int count = b.lay.item_count;
  b.items->Erase(b.current);
  CloseBox(b);
  // The count is from before the erase: deleting item 8 of 8 reopens on 7, deleting 3 of 8 stays
  // on 3.
  Reopen(b, std::min(b.current, count - 1));
}

// False means no menu was shown, because the list is full or the last item is still the bare
// template, and DownAction then steps down. True also covers a refused offer, so the bar stays.
bool OfferAppend(Browser& b) {
  const int count = b.lay.item_count;
  if (count >= ListCapacity(*b.items) || (*b.items)[count] == ItemTemplate()) return false;
  b.tk.console.SetCursor(ItemRow(b, b.current) - 2, b.lay.left + 11);
  if (PopupMenu(b.tk, "Add Expense,Don't Add", "Should We?").choice != 1) return true;
  MessageBox(b.tk, "Adding Expense", 1);
  // Must come before ReopenOnNewItem, whose pushed Enter a later flush would drop.
  b.tk.console.FlushKeys();
  b.items->Set(count + 1, NewItem(DateOfLine((*b.items)[count])));
  ReopenOnNewItem(b, count + 1);
  return true;
}

void DayAdd(Browser& b) {
  AddDay(b.state, b.lay.item_count + 1, DateOfLine((*b.items)[b.lay.item_count]));
  b.state.TripChanged = true;
  CloseBox(b);
  // The layout still holds the count from before the add, so this is the first new item.
  Reopen(b, b.lay.item_count + 1);
}

void WeekAdd(Browser& b) {
  AddWeek(b.state, b.lay.item_count + 1, DateOfLine((*b.items)[b.lay.item_count]));
  b.state.TripChanged = true;
  CloseBox(b);
  Reopen(b, b.lay.item_count + 1);
}

void AdjustDates(Browser& b) {
  b.tk.console.SetCursor(12, 25);
  const int choice = PopupMenu(b.tk, "+1,-1", "Change Dates To End").choice;
  // Leaves before anything changes; below, every choice other than 1 counts as a step of -1.
  if (choice == 0) return;
  const int step = choice == 1 ? 1 : -1;
  for (int i = b.current; i <= b.lay.item_count; ++i) {
    SetItemDate(b.items->Line(i), StepDate(DateOfLine((*b.items)[i]), step));
  }
  b.state.TripChanged = true;
  RestartOn(b, b.current);
}

void ReSortOnDate(Browser& b) {
  SortItemsByDate(*b.items, b.lay.item_count);
  b.state.TripChanged = true;
  // Sorting can move the current item to another number, so the grid restarts at the top.
  RestartOn(b, 1);
}

}  // namespace tripex
