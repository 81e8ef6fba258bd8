// The expense grid's picture: headings in the borders, items with day labels
// and type names, the current column, the personal total and the trip's
// submission dates on the status line.
#include <algorithm>
#include <cstdint>
#include <string>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "editor/browser_state.h"

namespace tripex {

namespace {

constexpr char kLine = '\xC4';     // ─
constexpr char kTeeDown = '\xC2';  // ┬
constexpr char kTeeUp = '\xC1';    // ┴

std::string DateOf(const ItemBlock& items, int item) {
  return std::string(ItemDate(items[item]));
}

}  // namespace

// Padded to the column's width, so EditText can overwrite the first character even when the line
// is short.
std::string ColumnText(std::string_view line, int column) {
  return PadRight(ItemFieldText(line, static_cast<ItemField>(column)), ColumnWidth[column]);
}

// Both border strings are 49 characters with tees at offsets 6, 8, 10 and 18, so the columns line
// up; a change to one needs the same change in the other.
void DrawGridHeadings(Browser& b) {
  const int column = b.lay.left + 1;
  std::string top = std::string(1, kLine) + "Date" + kLine + kTeeDown + "P" + kTeeDown + "T" +
                    kTeeDown + "Amount" + kLine + kTeeDown + "Description" + std::string(19, kLine);
  // The year where the word Date was: the century of item 1's two digits.
  const std::string yy = PadRight(DateOf(*b.items, 1).substr(0, 2), 2);
  // Five characters replace the line and "Date", so the tees stay put. With yy "97" and FullYear
  // giving 1997, 1997 / 100 = 19 and the heading reads 1997.
  const std::string year = std::string(1, kLine) + TwoDigits(FullYear(IntegerValue(yy)) / 100) + yy;
  top.replace(0, year.size(), year);
  WriteText(b.tk, top, b.lay.top, column, b.tk.Colours.frame);

  const std::string bottom = std::string(6, kLine) + kTeeUp + "P" + kTeeUp + "T" + kTeeUp +
                             std::string(7, kLine) + kTeeUp + std::string(30, kLine);
  WriteText(b.tk, bottom, b.lay.bottom, column, b.tk.Colours.frame);
}

// Paints in layers, later writes covering earlier ones: the whole line, the date label, the type
// name, and last the current column's colour, which a later write in attr would undo.
void DrawGridItem(Browser& b, int item, int row, bool bar) {
  Toolkit& tk = b.tk;
  const int column = b.lay.left + 1;
  const std::uint8_t attr = bar ? tk.Colours.highlight : tk.Colours.normal;
  const std::string_view line = (*b.items)[item];
  WriteText(tk, line, row, column, attr);

  WriteText(tk, std::string(6, ' '), row, column, attr);
  const std::string date = DateOf(*b.items, item);
  // The first item of a date shows the weekday, the second (from item 3 on) month/day, further
  // ones a blank: three items dated 970314 after another date show the weekday, 03/14 and nothing.
  if (date != DateOf(*b.items, item - 1)) {
    WriteText(tk, PadRight(WeekdayName(PadRight(date, 6)), 3), row, column, tk.Colours.normal);
  } else if (item >= 3 && date != DateOf(*b.items, item - 2)) {
    const std::string padded = PadRight(date, 6);
    WriteText(tk, padded.substr(2, 2) + "/" + padded.substr(4, 2), row, column, attr);
  }

  if (!HasDescription(line)) {
    WriteText(tk, TypeName(ItemType(line)), row, column + ColumnStart[kItemDescription],
              tk.Colours.normal);
  }

  if (bar) {
    const int current = std::clamp(tk.CurrentColumn, 1, kGridColumns);
    const int from = column + ColumnStart[current];
    Recolour(tk, row, from, row, from + ColumnWidth[current] - 1, tk.Colours.column);
  }
}

// An 'A' item is subtracted whatever its allocation; other types count only when allocated 'P'. P
// 50.00, C 20.00 and A 30.00 give 5000 - 3000 = 2000 cents. The 64-bit sum is clamped on return,
// so it can't wrap.
std::int32_t PersonalTotal(const ItemBlock& items, int count) {
  std::int64_t total = 0;
  count = std::min(count, ListCount(items));
  for (int i = 1; i <= count; ++i) {
    const std::string_view line = items[i];
    const std::int32_t amount = ItemAmount(line);
    if (ItemType(line) == 'A') {
      total -= amount;
    } else if (ItemAllocation(line) == 'P') {
      total += amount;
    }
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

void DrawPersonalTotal(Browser& b) {
  Toolkit& tk = b.tk;
  // The sum is cached: code that changes an amount, type or allocation must clear total_valid, or
  // the old total stays on screen.
  if (!b.total_valid) {
    b.total = PersonalTotal(*b.items, b.lay.item_count);
    b.total_valid = true;
  }
  std::string text = "$";
  text += FormatAmount7(b.total);
  WriteText(tk, text, b.lay.bottom, b.lay.left + 11, tk.Colours.normal);
  if (b.current < 1 || b.current > b.lay.item_count || !ItemVisible(b, b.current)) return;
  const std::string_view line = (*b.items)[b.current];
  if (!HasDescription(line)) {
    WriteText(tk, TypeName(ItemType(line)), ItemRow(b, b.current),
              b.lay.left + 1 + ColumnStart[kItemDescription], tk.Colours.normal);
  }
}

void ShowSubmissions(Browser& b) {
  Toolkit& tk = b.tk;
  WriteText(tk, "Submissions(1-5):", 25, 34, tk.Colours.normal);
  const std::string header = PadRight(b.state.TripHeader, kTripHeaderLength);
  for (int k = 1; k <= 5; ++k) {
    // Month and day are single bytes holding the numbers themselves, at 320 and 321 for k = 1 up
    // to 328 and 329 for k = 5. A blank month, which padding also gives a short header, means an
    // empty slot.
    const auto month = static_cast<unsigned char>(header[318 + 2 * k]);
    const auto day = static_cast<unsigned char>(header[319 + 2 * k]);
    const int column = 46 + 6 * k;
    if (month == ' ') {
      WriteText(tk, "     ", 25, column, tk.Colours.highlight);
    } else {
      WriteText(tk, DecimalText(month) + "/" + DecimalText(day), 25, column, tk.Colours.normal);
    }
  }
}

}  // namespace tripex
