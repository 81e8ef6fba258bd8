// A trip's voucher week by week: the items sorted and divided into the
// weeks of the working year, each week's totals carrying the residual of the
// week before, as the voucher pages through them with N.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/trip_state.h"
#include "ui/screen.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

class VoucherPages {
 public:
  // Sorts items 1..n of state.ItemList by date and divides them into weeks.
  // A two-digit working year is taken by the century window, and a state
  // whose Sundays have not been built gets the year's own.
  VoucherPages(Toolkit& tk, TripState& state, int n);
  VoucherPages(const VoucherPages&) = delete;
  VoucherPages& operator=(const VoucherPages&) = delete;

  // --- The weeks
  int ItemCount() const { return n_; }  // the n items divided, n kept within the list
  int WeekCount() const { return static_cast<int>(table_.weeks.size()); }
  int CurrentNumber() const { return current_; }
  const VoucherWeek& CurrentWeek() const;
  const WeekTable& Table() const { return table_; }
  const std::vector<std::string>& Names() const { return names_; }
  int Year() const { return year_; }

  // --- Paging
  // The current week's totals, taking the residual carried so far and
  // leaving the next week's; asked once for each week turned to.
  WeekTotals Totals();
  // The next week; after the last, week 1 afresh.
  void Next();
  // A printed week carries nothing on.
  void DropResidual() { carried_residual_ = 0; }

  // --- Drawing
  // The current week with totals; gives its last row (the "Total Company" row).
  int Draw(const WeekTotals& totals);
  // The voucher of a trip without weeks.
  void DrawEmpty();

 private:
  Toolkit& tk_;
  TripState& state_;
  int n_ = 0;
  std::vector<std::string> names_;
  int year_ = 0;
  Calendar own_calendar_;
  const Calendar* calendar_ = nullptr;
  WeekTable table_;
  int current_ = 1;
  std::int32_t carried_residual_ = 0;
};

}  // namespace tripex
