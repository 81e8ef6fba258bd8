// The voucher's week table and the totals of one week.
//
// Weeks are found by comparing whole dates (four-digit year, month, day), so
// an item ten years away never lands in this year's weeks, and an item whose
// date is no date at all is counted as outside rather than dropped.
#include "voucher/voucher_weeks.h"

#include <algorithm>

#include "data/money.h"
#include "data/text_helpers.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

constexpr int kDateLength = FieldWidth(kItemDate);

// The date of an item line, blank-padded when the line is cut short.
std::string DateField(std::string_view line) {
  // Callers take substr(4, 2) of the result, which would throw on a string shorter than four
  // characters; padding prevents that, and the blanks then fail the digit test in DateKey.
  return PadRight(ItemDate(line), kDateLength);
}

}  // namespace

std::vector<std::string> ExpenseTypeNames(Toolkit& tk) {
  const std::string types(kExpenseTypes);
  const std::string separator = ",";
  NextListItem(tk, "", separator);
  std::vector<std::string> names;
  // The cap keeps every row that TypeRow can return within the rows of WeekTotals::cells. An empty
  // name ends the list, so no stored name is empty.
  while (static_cast<int>(names.size()) < kTypeRows) {
    std::string name = NextListItem(tk, types, separator);
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

int TypeRow(const std::vector<std::string>& names, char letter) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i][0] == letter) return static_cast<int>(i) + 1;
  }
  // Row 0 exists in the cells, so an unknown letter can be stored there without a check; the
  // totals loops start at row 1 and pass it by.
  return 0;
}

int DateKey(const Calendar& calendar, const std::string& date) {
  if (date.size() < kDateLength || !AllDigits(std::string_view(date).substr(0, kDateLength))) {
    return 0;
  }
  const int yy = IntegerValue(date.substr(0, 2));
  const int month = IntegerValue(date.substr(2, 2));
  const int day = IntegerValue(date.substr(4, 2));
  // The month is checked before it indexes MonthLengths. The 0 returned for a bad date sorts below
  // every real key.
  if (month < 1 || month > 12 || day < 1 || day > calendar.MonthLengths[month]) return 0;
  return FullYear(yy) * 10000 + month * 100 + day;
}

WeekTable BuildWeekTable(const ItemBlock& items, int n, const Calendar& calendar, int year) {
  WeekTable table;
  std::vector<int> sunday_keys;
  std::vector<std::string> sunday_dates;
  // Entries are read from index 1 up to the first empty one. Each holds the month in its first two
  // characters and the day in the fourth and fifth, so "01/04" in 2026 gives key 20260104 and date
  // 260104.
  for (int k = 1; k < static_cast<int>(calendar.SundayList.size()); ++k) {
    const std::string& entry = calendar.SundayList[k];
    if (entry.empty()) break;
    const int month = IntegerValue(entry.substr(0, 2));
    const int day = entry.size() >= 5 ? IntegerValue(entry.substr(3, 2)) : 0;
    sunday_keys.push_back(year * 10000 + month * 100 + day);
    sunday_dates.push_back(TwoDigits(year % 100) + TwoDigits(month) + TwoDigits(day));
  }
  // Without Sundays there is no week to hold an item, and back() below needs at least one entry.
  if (sunday_keys.empty()) {
    table.outside = std::max(n, 0);
    return table;
  }
  // The last week ends at the first Sunday of the next January.
  std::string next_sunday = sunday_dates.back();
  for (int step = 0; step < 7; ++step) next_sunday = StepDate(next_sunday, 1);
  // The year comes from the parameter and only month and day from the stepped date: for 2026 the
  // last Sunday, 261227, steps to January 3, giving 20270103.
  const int year_end_key = (year + 1) * 10000 + IntegerValue(next_sunday.substr(2, 2)) * 100 +
                           IntegerValue(next_sunday.substr(4, 2));

  const int sunday_count = static_cast<int>(sunday_keys.size());
  std::vector<VoucherWeek> by_sunday(sunday_count);
  for (int s = 0; s < sunday_count; ++s) {
    by_sunday[s].start_key = sunday_keys[s];
    // The end is exclusive: it is the Sunday that opens the next week.
    by_sunday[s].end_key = s + 1 < sunday_count ? sunday_keys[s + 1] : year_end_key;
    by_sunday[s].sunday = sunday_dates[s];
  }
  for (int i = 1; i <= n && i <= ListCount(items); ++i) {
    const std::string date = DateField(items[i]);
    const int key = DateKey(calendar, date);
    // upper_bound finds the first Sunday after the key, so the week is the one before it. An item
    // dated on a Sunday therefore opens its own week instead of closing the previous one. This
    // needs sunday_keys in ascending order.
    auto after = std::upper_bound(sunday_keys.begin(), sunday_keys.end(), key);
    if (key == 0 || after == sunday_keys.begin()) {
      ++table.outside;
      continue;
    }
    VoucherWeek& week = by_sunday[(after - sunday_keys.begin()) - 1];
    // The end test can only fail in the last week; in the others the next Sunday already bounds
    // the key.
    if (key >= week.end_key || DayColumn(date, week) == 0) {
      ++table.outside;
      continue;
    }
    if (week.items.empty()) week.first = i;
    week.last = i;
    week.items.push_back(i);
  }
  for (VoucherWeek& week : by_sunday) {
    if (week.items.empty()) continue;
    // Numbering skips empty weeks, so week number k is always weeks[k - 1], as DrawVoucherWeek
    // expects.
    week.number = static_cast<int>(table.weeks.size()) + 1;
    table.weeks.push_back(std::move(week));
  }
  return table;
}

int DayColumn(std::string_view date, const VoucherWeek& week) {
  const int item_day = IntegerValue(DateField(date).substr(4, 2));
  // Only days of the month are compared, so the caller must already know the date lies in this
  // week. From Sunday 20260628, June 29 gives 2; July 1 gives -26 here, then 1 - 5 + 8 = 4,
  // Wednesday, from the end key 20260705.
  int day = item_day - week.start_key % 100 + 1;
  // A week across a month end counts back from the following Sunday.
  if (day < 1 || day > 7) day = item_day - week.end_key % 100 + 8;
  return (day < 1 || day > 7) ? 0 : day;
}

WeekTotals ComputeWeek(const ItemBlock& items, const VoucherWeek& week,
                       const std::vector<std::string>& names, std::int32_t& carried_residual) {
  WeekTotals totals;
  auto& cells = totals.cells;
  for (int index : week.items) {
    const std::string_view line = items[index];
    const int day = DayColumn(line, week);
    if (day == 0) continue;
    const char flag = ItemAllocation(line);
    const char letter = ItemType(line);
    const int row = TypeRow(names, letter);
    const std::int32_t amount = ItemAmount(line);
    // Advances are money the company handed out, whatever their flag.
    if (letter == 'A') {
      // Later steps look for advances in kAdvanceRow, so the name starting with 'A' must stay
      // fifth in the type list.
      cells[row][day] -= amount;
    } else if (flag == 'P') {
      cells[row][day] += amount;
    } else if (flag == 'C') {
      cells[row][day] -= amount;
    }
  }

  for (int row = 1; row <= kTypeRows; ++row) {
    for (int day = 1; day <= 7; ++day) {
      const std::int32_t cell = cells[row][day];
      // Company cells are negative and stay out of the row total; only the Advance row sums its
      // negatives.
      if (cell > 0 || (cell < 0 && row == kAdvanceRow)) cells[row][kTotalColumn] += cell;
    }
  }

  for (int column = 1; column <= kTotalColumn; ++column) {
    for (int row = 1; row <= kTypeRows; ++row) {
      if (cells[row][column] > 0) totals.personal[column] += cells[row][column];
    }
  }
  // The loop above added positive totals only, so a negative advance total is taken off here, in
  // the total column alone and not by day.
  if (cells[kAdvanceRow][kTotalColumn] <= 0) {
    totals.personal[kTotalColumn] += cells[kAdvanceRow][kTotalColumn];
  }

  totals.residual = carried_residual;
  totals.net = totals.personal[kTotalColumn] + carried_residual;
  // Only a debt to the company carries on. With personal 30000 and advances -50000, net is -20000;
  // a next week of 25000 then nets 5000 due to the employee.
  carried_residual = totals.net < 0 ? totals.net : 0;
  totals.company_owed = totals.net < 0;
  totals.amount_due = totals.company_owed ? -totals.net : totals.net;

  for (int day = 1; day <= 7; ++day) {
    for (int row = 1; row <= kTypeRows; ++row) {
      if (row != kAdvanceRow && cells[row][day] < 0) {
        totals.company[day] -= cells[row][day];
        totals.company[kTotalColumn] -= cells[row][day];
      }
    }
  }
  return totals;
}

TripTotals SumWeeks(const ItemBlock& items, const WeekTable& table,
                    const std::vector<std::string>& names) {
  TripTotals trip;
  std::int32_t carried_residual = 0;
  for (const VoucherWeek& week : table.weeks) {
    const WeekTotals totals = ComputeWeek(items, week, names, carried_residual);
    // The advances are in the personal total, as the voucher subtracts them.
    const std::int32_t advance = totals.cells[kAdvanceRow][kTotalColumn];
    // Taking the advance out again leaves the expenses alone, whichever sign it has.
    trip.personal += totals.personal[kTotalColumn] - advance;
    trip.advances -= advance;
    trip.company += totals.company[kTotalColumn];
    if (totals.company_owed) {
      // Assigned, not added: the debt is already inside the next week's net, and summing would
      // count it twice.
      trip.due_company = totals.amount_due;
    } else {
      trip.due_employee += totals.amount_due;
      trip.due_company = 0;
    }
  }
  return trip;
}

std::vector<LeftOutItem> ItemsLeftOut(const ItemBlock& items, int n, const WeekTable& table,
                                      const std::vector<std::string>& names, int year) {
  // One extra slot lets the 1-based item numbers index directly.
  std::vector<bool> in_weeks(static_cast<std::size_t>(std::max(n, 0)) + 1, false);
  for (const VoucherWeek& week : table.weeks) {
    for (int index : week.items) {
      if (index >= 1 && index <= n) in_weeks[static_cast<std::size_t>(index)] = true;
    }
  }
  std::vector<LeftOutItem> left_out;
  for (int i = 1; i <= n && i <= ListCount(items); ++i) {
    const std::string_view line = items[i];
    const char letter = ItemType(line);
    const char flag = ItemAllocation(line);
    if (!in_weeks[static_cast<std::size_t>(i)]) {
      left_out.push_back({i, "lies outside the weeks of " + DecimalText(year)});
    } else if (TypeRow(names, letter) == 0) {
      // Advances need no flag, matching ComputeWeek, which subtracts them before looking at it.
      left_out.push_back({i, "has a type the voucher has no row for"});
    } else if (letter != 'A' && flag != 'P' && flag != 'C') {
      left_out.push_back({i, "has no allocation"});
    }
  }
  return left_out;
}

// The text can be longer than seven characters, so DayAmountText and WriteTotal measure it before
// drawing.
std::string AmountText(std::int32_t cents) {
  if (FitsAmount7(cents)) return FormatAmount7(cents);
  return DecimalAmount(cents);
}

}  // namespace tripex
