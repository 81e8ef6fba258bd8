// The voucher's weeks and totals: which items fall in which Sunday-to-Saturday
// week of the working year, and the totals of one week by type and weekday.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.h"
#include "data/item_block.h"
#include "data/item_line.h"
#include "ui/screen.h"

namespace tripex {

constexpr int kTypeRows = 15;
constexpr int kAdvanceRow = 5;
constexpr int kTotalColumn = 8;
// Letters of the types that count as meals on the printed detail.
constexpr std::string_view kMealLetters = "BDLE";

// The expense type names in order, as the voucher reads them from the type list;
// the row of a type is its position + 1, its letter the name's first character.
std::vector<std::string> ExpenseTypeNames(Toolkit& tk);
// The row of a type letter among the names, 0 when it is not one of them.
int TypeRow(const std::vector<std::string>& names, char letter);

// A date as a number YYYYMMDD (the year by the century window), or 0 when
// the text is no valid date of the calendar.
int DateKey(const Calendar& calendar, const std::string& date);

// One week of the voucher.
struct VoucherWeek {
  int number = 0;      // 1-based, among the weeks that have items
  int start_key = 0;   // its Sunday, YYYYMMDD
  int end_key = 0;     // the following Sunday
  std::string sunday;  // its Sunday as YYMMDD
  int first = 0;       // lowest and highest item index in the week
  int last = 0;
  std::vector<int> items;  // every item index of the week, in list order
};

struct WeekTable {
  std::vector<VoucherWeek> weeks;
  // Items that lie in none of the year's weeks (other years, before the first
  // Sunday, on or after the next January's first Sunday, or no valid date).
  int outside = 0;
};

// Divides items 1..n (sorted by date) into the weeks of year that hold items.
// There is no limit on the number of weeks.
WeekTable BuildWeekTable(const ItemBlock& items, int n, const Calendar& calendar, int year);

// Day column 1 (Sunday) to 7 (Saturday) of a date within the week, else 0.
int DayColumn(std::string_view date, const VoucherWeek& week);

struct WeekTotals {
  // Rows 0..15 by type (0: unknown letters), columns 1..7 by day, 8 the row total.
  std::array<std::array<std::int32_t, 9>, kTypeRows + 1> cells{};
  std::array<std::int32_t, 9> personal{};  // columns 1..8
  std::array<std::int32_t, 9> company{};   // columns 1..8
  std::int32_t residual = 0;               // the carried residual applied to this week
  std::int32_t net = 0;                    // net after the residual
  bool company_owed = false;
  std::int32_t amount_due = 0;
};

// Totals of one week. Applies the CarriedResidual of the week before
// (carried_residual) and leaves the new one in it.
WeekTotals ComputeWeek(const ItemBlock& items, const VoucherWeek& week,
                       const std::vector<std::string>& names, std::int32_t& carried_residual);

// The voucher's figures for a whole trip: each week's totals as the
// voucher shows them paging through with N, the residual carried on.
struct TripTotals {
  long long personal = 0;      // personal expenses, the weeks' "Total Pers" before advances
  long long advances = 0;      // the Advance row's totals
  long long due_employee = 0;  // the weeks' "Amount Due Employee"
  long long due_company = 0;   // the last week's "Amount Due Company": earlier ones carry on
  long long company = 0;       // the weeks' "Total Company"
};
TripTotals SumWeeks(const ItemBlock& items, const WeekTable& table,
                    const std::vector<std::string>& names);

// An item of 1..n that no total of the voucher counts, and why
// ("lies outside the weeks of 2026", "has no allocation", ...).
struct LeftOutItem {
  int index = 0;
  std::string reason;
};
std::vector<LeftOutItem> ItemsLeftOut(const ItemBlock& items, int n, const WeekTable& table,
                                      const std::vector<std::string>& names, int year);

// Amount text for the voucher: FormatAmount7, or a wider text of the same form
// when the amount does not fit in seven characters, so no digit is ever lost.
std::string AmountText(std::int32_t cents);

}  // namespace tripex
