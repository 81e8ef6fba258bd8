// The calendar: month lengths of the working year, its Sundays, weekdays,
// stepping dates and keeping items in date order. Dates are YYMMDD texts.
#pragma once

#include <array>
#include <string>

#include "data/item_block.h"
#include "data/item_line.h"

namespace tripex {

constexpr int kSundayCapacity = 54;

// Four-digit year of a two-digit one: 00-68 are 2000-2068, 69-99 1969-1999.
int FullYear(int two_digit_year);
// Length of a month of a four-digit year; a month number no date can have
// counts as 31 days, so bad bytes from a file never index outside a table.
int DaysInMonth(int year, int month);

struct Calendar {
  // Lengths of January..December (index 1..12); February follows CurrentYear.
  std::array<int, 13> MonthLengths{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Entries 1..54: "MM/DD" and a mark (blank or "*"); empty after the last.
  TextList SundayList = MakeTextList(kSundayCapacity);
};

// True for a YYMMDD text of six digits naming a day that exists: month 1-12,
// a day of that month, February judged by the four-digit year of YY.
bool IsCalendarDate(const std::string& date);

// Weekday of a date, 0 = Sunday.
int Weekday(int year, int month, int day);

void BuildSundays(Calendar& calendar, int year);
std::string WeekdayName(const std::string& date);
// The day after (step 1) or before (step -1) a YYMMDD date, by the month
// lengths of the date's own four-digit year.
std::string StepDate(const std::string& date, int step);
void SortItemsByDate(ItemBlock& items, int n);

}  // namespace tripex
