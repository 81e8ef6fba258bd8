// The voucher's weeks in the order the voucher shows them, shared by the
// voucher's key loop and by the report printed without the screen, so both
// carry the residual from week to week the same way.
#include "voucher/voucher_pages.h"

#include <algorithm>

#include "voucher/voucher_screen.h"

namespace tripex {

VoucherPages::VoucherPages(Toolkit& tk, TripState& state, int n)
    : tk_(tk), state_(state), n_(std::clamp(n, 0, ListCapacity(state.ItemList))) {
  names_ = ExpenseTypeNames(tk_);
  SortItemsByDate(state_.ItemList, n_);
  year_ = state_.CurrentYear < 100 ? FullYear(state_.CurrentYear) : state_.CurrentYear;
  // The shell builds the year's Sundays at start; a caller that has not done
  // so still gets the right weeks.
  calendar_ = &state_.Dates;
  if (ListCount(state_.Dates.SundayList) == 0) {
    BuildSundays(own_calendar_, year_);
    calendar_ = &own_calendar_;
  }
  table_ = BuildWeekTable(state_.ItemList, n_, *calendar_, year_);
}

const VoucherWeek& VoucherPages::CurrentWeek() const {
  return table_.weeks[static_cast<std::size_t>(current_ - 1)];
}

WeekTotals VoucherPages::Totals() {
  return ComputeWeek(state_.ItemList, CurrentWeek(), names_, carried_residual_);
}

void VoucherPages::Next() {
  if (current_ < WeekCount()) {
    ++current_;
  } else {
    current_ = 1;
    carried_residual_ = 0;
  }
}

int VoucherPages::Draw(const WeekTotals& totals) {
  return DrawVoucherWeek(tk_, state_, VoucherView{names_, table_, *calendar_, year_}, current_,
                         totals);
}

void VoucherPages::DrawEmpty() {
  DrawEmptyVoucher(tk_, state_, VoucherView{names_, table_, *calendar_, year_}, n_);
}

}  // namespace tripex
