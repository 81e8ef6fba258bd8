// The working year's calendar: month lengths, the SundayList, weekdays from
// a day-number formula, date stepping and the date sort of the item list.
#include "data/calendar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "data/text_helpers.h"

namespace tripex {

namespace {

constexpr std::string_view kWeekdayNames = "SunMonTueWedThuFriSat";

// Years, months and days of a YYMMDD text.
struct DateParts {
  int year;
  int month;
  int day;
};

DateParts SplitDate(const std::string& date) {
  std::string_view text(date);
  auto part = [&](std::size_t at) {
    return at < text.size() ? IntegerValue(text.substr(at, 2)) : 0;
  };
  return {part(0), part(2), part(4)};
}

// The date of a line of the block, which is always whole: its six characters
// as one big-endian number, so that keys compare as the dates do by unsigned
// character.
std::uint64_t DateKey(const char* line) {
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < 6; ++k) key = (key << 8) | static_cast<unsigned char>(line[k]);
  return key;
}

}  // namespace

int DaysInMonth(int year, int month) {
  constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kLengths[month];
}

int FullYear(int two_digit_year) {
  int yy = ((two_digit_year % 100) + 100) % 100;
  return yy <= 68 ? 2000 + yy : 1900 + yy;
}

bool IsCalendarDate(const std::string& date) {
  if (date.size() != 6 || !AllDigits(date)) return false;
  const DateParts parts = SplitDate(date);
  if (parts.month < 1 || parts.month > 12) return false;
  return parts.day >= 1 && parts.day <= DaysInMonth(FullYear(parts.year), parts.month);
}

int Weekday(int year, int month, int day) {
  long long y = year;
  long long m = month + 1;
  if (month < 3) {
    y = year - 1;
    m = month + 13;
  }
  // floor division, so that no year makes the day number wrong by one.
  auto floor_div = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  long long n = floor_div(y * 36525, 100) + floor_div(m * 306, 10) - 693975;
  return static_cast<int>((((n + day) % 7) + 7) % 7);
}

void BuildSundays(Calendar& calendar, int year) {
  calendar.MonthLengths[2] = year % 4 == 0 ? 29 : 28;
  if (ListCapacity(calendar.SundayList) < kSundayCapacity) {
    calendar.SundayList = MakeTextList(kSundayCapacity);
  }
  EmptyList(calendar.SundayList);

  int day = 1;
  for (int w = Weekday(year, 1, 1); w != 0; w = (w + 1) % 7) ++day;
  int k = 1;
  for (int month = 1; month <= 12; ++month) {
    int length = calendar.MonthLengths[static_cast<std::size_t>(month)];
    for (; day <= length && k <= kSundayCapacity; day += 7, ++k) {
      const char sunday[] = {
          static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '/',
          static_cast<char>('0' + day / 10),   static_cast<char>('0' + day % 10),   ' '};
      calendar.SundayList[static_cast<std::size_t>(k)].assign(sunday, sizeof sunday);
    }
    day -= length;
  }
}

std::string WeekdayName(const std::string& date) {
  DateParts parts = SplitDate(date);
  int weekday = Weekday(FullYear(parts.year), parts.month, parts.day);
  return std::string(kWeekdayNames.substr(static_cast<std::size_t>(weekday) * 3, 3));
}

// A date of another year than the working one (a trip over New Year, an item
// typed with another year) steps by its own year's months, so that no step
// makes a day that does not exist.
std::string StepDate(const std::string& date, int step) {
  auto [year, month, day] = SplitDate(date);
  day += step;
  if (day < 1) {
    if (--month < 1) {
      month = 12;
      if (--year < 0) year = 99;
    }
    day = DaysInMonth(FullYear(year), month);
  } else if (day > DaysInMonth(FullYear(year), month)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      if (++year > 99) year = 0;
    }
  }
  return TwoDigits(year) + TwoDigits(month) + TwoDigits(day);
}

void SortItemsByDate(ItemBlock& items, int n) {
  n = std::min(n, ListCount(items));
  if (n < 2) return;
  // Items in date order already (as a trip file's usually are) would come
  // through the passes without a single swap. Dates compare as the packed
  // keys below do.
  const char* lines = items[1].data();
  bool in_order = true;
  for (int i = 1; i < n && in_order; ++i) {
    const char* line = lines + static_cast<std::size_t>(i - 1) * kItemLineLength;
    in_order = DateKey(line + kItemLineLength) >= DateKey(line);
  }
  if (in_order) return;
  // The passes run on the dates packed into integers, with the same
  // comparisons and swaps as on the lines, so equal dates end up exactly where
  // the line-by-line sort leaves them; the lines move once at the end. Each
  // entry is the date (six 8-bit characters) above the line's index (10 bits),
  // and the swap is branch-free: the outcome of a date comparison is random.
  constexpr int kIndexBits = 10;
  static_assert(kItemCapacity < (1 << kIndexBits));
  std::vector<std::uint64_t> packed(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const std::uint64_t key = DateKey(lines + static_cast<std::size_t>(i - 1) * kItemLineLength);
    packed[static_cast<std::size_t>(i)] = (key << kIndexBits) | static_cast<std::uint64_t>(i);
  }
  std::uint64_t* p = packed.data();
  for (int gap = n / 2; gap > 0; gap /= 2) {
    int limit = n - gap;
    do {
      int last = 0;
      if (gap == 1) {
        // The larger value of each step moves on to the next one: keep it in
        // a register instead of reloading what was just stored.
        std::uint64_t carried = p[1];
        for (int i = 1; i <= limit; ++i) {
          const std::uint64_t b = p[i + 1];
          const bool swap = (carried >> kIndexBits) > (b >> kIndexBits);
          p[i] = swap ? b : carried;
          carried = swap ? carried : b;
          last = swap ? i : last;
        }
        p[limit + 1] = carried;
        limit = last;
        continue;
      }
      for (int i = 1; i <= limit; ++i) {
        const std::uint64_t a = p[i];
        const std::uint64_t b = p[i + gap];
        const bool swap = (a >> kIndexBits) > (b >> kIndexBits);
        p[i] = swap ? b : a;
        p[i + gap] = swap ? a : b;
        last = swap ? i : last;
      }
      limit = last;
    } while (limit > 0);
  }
  // The lines in their new order into a scratch block, then back.
  ItemBlock sorted(n);
  constexpr std::uint64_t kIndexMask = (1u << kIndexBits) - 1;
  for (int i = 1; i <= n; ++i) {
    std::memcpy(sorted.Append(), items[static_cast<int>(p[i] & kIndexMask)].data(),
                kItemLineLength);
  }
  for (int i = 1; i <= n; ++i) std::memcpy(items.Line(i), sorted[i].data(), kItemLineLength);
}

}  // namespace tripex
