// The weekly report drawn off screen. The weeks, their totals and the
// drawing are the voucher's own pages; only the keys are left out.
#include "shell/weekly_report.h"

#include "data/text_helpers.h"
#include "ui/screen.h"
#include "voucher/voucher_pages.h"
#include "voucher/voucher_print.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

bool BuildWeeklyReport(Console& console, TripState& state, int n, int week, std::string& report,
                       int& week_count, std::string& message) {
  report.clear();
  Toolkit tk(console);
  tk.Dates = &state.Dates;
  VoucherPages pages(tk, state, n);
  week_count = pages.WeekCount();
  if (week_count == 0) {
    message = "no items in the weeks of " + DecimalText(state.CurrentYear);
    return false;
  }
  if (week > week_count) {
    message = "there is no week " + DecimalText(week) + ": the trip has " +
              DecimalText(week_count) + (week_count == 1 ? " week" : " weeks");
    return false;
  }

  // The weeks before the one asked for still carry their residual into it.
  const int last = week == 0 ? week_count : week;
  for (int number = 1; number <= last; ++number, pages.Next()) {
    const WeekTotals totals = pages.Totals();
    if (week != 0 && number != week) continue;
    const int last_row = pages.Draw(totals);
    std::string one;
    if (FileStatus status =
            BuildReport(tk, state, pages.CurrentWeek(), ReadVoucherRows(tk, last_row), one);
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
  const VoucherPages pages(tk, state, n);
  VoucherFigures figures;
  figures.totals = SumWeeks(state.ItemList, pages.Table(), pages.Names());
  figures.left_out =
      ItemsLeftOut(state.ItemList, pages.ItemCount(), pages.Table(), pages.Names(), pages.Year());
  return figures;
}

}  // namespace tripex
