// The voucher's printed report without the screen, for tripex --report:
// the week is drawn on a console nobody sees and read back from it, as the
// voucher's print command does, so the bytes are those P writes to a file.
#pragma once

#include <string>
#include <vector>

#include "data/trip_state.h"
#include "platform/console.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

// The report of week (1-based; 0 for every week, one after the other) of
// items 1..n of state.ItemList, which come back sorted by date. Each week
// carries the residual of the weeks before it, as paging there with N does.
// week_count is the number of weeks the trip has. False, with the reason in
// message, when there is no such week or the employee's header file cannot
// be read.
bool BuildWeeklyReport(Console& console, TripState& state, int n, int week, std::string& report,
                       int& week_count, std::string& message);

// The voucher's figures of the whole trip, every week paged through as N
// does, and the items 1..n of state.ItemList that none of its totals
// counts. The items come back sorted by date.
struct VoucherFigures {
  TripTotals totals;
  std::vector<LeftOutItem> left_out;
};
VoucherFigures TripFigures(Console& console, TripState& state, int n);

}  // namespace tripex
