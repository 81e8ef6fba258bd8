// The weekly report drawn off screen. The week table, the totals and the
// drawing are the voucher's own; only the key loop is left out.
#include "shell/weekly_report.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "ui/screen.h"
#include "voucher/voucher_print.h"
#include "voucher/voucher_screen.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

bool BuildWeeklyReport(Console& console, TripState& state, int n, int week, std::string& report,
                       int& week_count, std::string& message) {
  report.clear();
  Toolkit tk(console);
  tk.Dates = &state.Dates;
  n = std::clamp(n, 0, ListCapacity(state.ItemList));
  SortItemsByDate(state.ItemList, n);
  const std::vector<std::string> names = ExpenseTypeNames(tk);
  const WeekTable table = BuildWeekTable(state.ItemList, n, state.Dates, state.CurrentYear);
  const VoucherView view{names, table, state.Dates, state.CurrentYear};
  week_count = static_cast<int>(table.weeks.size());
  if (week_count == 0) {
    message = "no items in the weeks of " + DecimalText(state.CurrentYear);
    return false;
  }
  if (week > week_count) {
    message = "there is no week " + DecimalText(week) + ": the trip has " +
              DecimalText(week_count) + (week_count == 1 ? " week" : " weeks");
    return false;
  }

  std::int32_t carried_residual = 0;
  const int last = week == 0 ? week_count : week;
  for (int number = 1; number <= last; ++number) {
    const VoucherWeek& this_week = table.weeks[static_cast<std::size_t>(number - 1)];
    const WeekTotals totals = ComputeWeek(state.ItemList, this_week, names, carried_residual);
    if (week != 0 && number != week) continue;
    const int last_row = DrawVoucherWeek(tk, state, view, number, totals);
    std::string one;
    if (FileStatus status = BuildReport(tk, state, this_week, ReadVoucherRows(tk, last_row), one);
        !status.ok()) {
      message = "cannot read " + state.EmployeeId + ".RPH: " + status.text;
      report.clear();
      return false;
    }
    report += one;
  }
  return true;
}

VoucherFigures TripFigures(Console& console, TripState& state, int n) {
  Toolkit tk(console);
  n = std::clamp(n, 0, ListCapacity(state.ItemList));
  SortItemsByDate(state.ItemList, n);
  const std::vector<std::string> names = ExpenseTypeNames(tk);
  const WeekTable table = BuildWeekTable(state.ItemList, n, state.Dates, state.CurrentYear);
  VoucherFigures figures;
  figures.totals = SumWeeks(state.ItemList, table, names);
  figures.left_out = ItemsLeftOut(state.ItemList, n, table, names, state.CurrentYear);
  return figures;
}

}  // namespace tripex
