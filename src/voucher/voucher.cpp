// The voucher's entry point and key loop: sorts the trip, builds its weeks
// and pages through them with N, prints with P and leaves with Esc.
#include "voucher/voucher.h"

#include <algorithm>
#include <cstdint>

#include "data/calendar.h"
#include "platform/keys.h"
#include "voucher/voucher_print.h"
#include "voucher/voucher_screen.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

void Voucher(Toolkit& tk, TripState& state, int n) {
  n = std::clamp(n, 0, ListCapacity(state.ItemList));
  const std::vector<std::string> names = ExpenseTypeNames(tk);
  SortItemsByDate(state.ItemList, n);

  const int year = state.CurrentYear < 100 ? FullYear(state.CurrentYear) : state.CurrentYear;
  // The shell builds the year's Sundays at start; a caller that has not done
  // so still gets the right weeks.
  Calendar own_calendar;
  const Calendar* calendar = &state.Dates;
  if (ListCount(state.Dates.SundayList) == 0) {
    BuildSundays(own_calendar, year);
    calendar = &own_calendar;
  }
  const WeekTable table = BuildWeekTable(state.ItemList, n, *calendar, year);
  const VoucherView view{names, table, *calendar, year};
  const int week_count = static_cast<int>(table.weeks.size());

  int current_week = 1;
  std::int32_t carried_residual = 0;
  int last_row = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      // The print dialogs may leave the cursor on; the voucher has no field.
      tk.console.ShowCursor(false);
      if (week_count == 0) {
        DrawEmptyVoucher(tk, state, view, n);
      } else {
        const WeekTotals totals =
            ComputeWeek(state.ItemList, table.weeks[current_week - 1], names, carried_residual);
        last_row = DrawVoucherWeek(tk, state, view, current_week, totals);
      }
      redraw = false;
    }
    const int key = PollKey(tk);
    WriteText(tk, ClockText(tk), kClockRow, kClockColumn, tk.Colours.frame);
    if (key == kKeyEsc) return;
    if (week_count == 0) continue;
    if (key == 'N' || key == 'n') {
      if (current_week < week_count) {
        ++current_week;
      } else {
        current_week = 1;
        carried_residual = 0;
      }
      redraw = true;
    } else if (key == 'P' || key == 'p') {
      carried_residual = 0;
      PrintWeek(tk, state, table.weeks[current_week - 1], current_week, last_row);
      redraw = true;
    }
  }
}

}  // namespace tripex
