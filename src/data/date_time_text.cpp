// Reading and writing the clock's 'YYYY-MM-DD HH:MM:SS'.
#include "data/date_time_text.h"

#include <cstdio>

#include "data/calendar.h"

namespace tripex {
namespace {

// The number in text[start, start + digits) when all of them are digits, else -1.
int DigitsAt(const std::string& text, std::size_t start, std::size_t digits) {
  // Bounds are left to the caller: ParseDateTime fixes the length at 19 before any call.
  int value = 0;
  for (std::size_t i = start; i < start + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool ParseDateTime(const std::string& text, DateTime& out) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  DateTime value;
  value.year = DigitsAt(text, 0, 4);
  value.month = DigitsAt(text, 5, 2);
  value.day = DigitsAt(text, 8, 2);
  value.hour = DigitsAt(text, 11, 2);
  value.minute = DigitsAt(text, 14, 2);
  value.second = DigitsAt(text, 17, 2);
  // The -1 that DigitsAt returns for a non-digit lies below every lower bound here, so bad
  // characters fail along with numbers out of range. The month is tested before it picks a month
  // length: 2024-02-29 passes, 2023-02-29 does not.
  if (value.year < 1 || value.month < 1 || value.month > 12 || value.day < 1 ||
      value.day > DaysInMonth(value.year, value.month) || value.hour < 0 || value.hour > 23 ||
      value.minute < 0 || value.minute > 59 || value.second < 0 || value.second > 59) {
    return false;
  }
  out = value;
  return true;
}

std::string DateTimeText(const DateTime& when) {
  char text[32];
  // The widths are minimums filled with zeros, so year 7 becomes "0007"; a year above 9999 would
  // give a text ParseDateTime refuses.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day,
                when.hour, when.minute, when.second);
  return text;
}

}  // namespace tripex
