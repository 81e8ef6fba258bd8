// Amount, number and code texts, and the small text tools the layers above
// share instead of each keeping its own.
#include "data/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "data/item_line.h"

namespace tripex {

namespace {

// The last count characters of text (all of it when shorter).
std::string LastChars(std::string_view text, std::size_t count) {
  if (text.size() <= count) return std::string(text);
  return std::string(text.substr(text.size() - count));
}

// Amount text with digits digit characters before the point is cut from:
// the same steps for the 7- and the 8-character forms, written into the
// caller's buffer (digits + 2 characters) so that no string is built.
std::string_view FormatAmountInto(char* buffer, std::int32_t cents, std::size_t digits) {
  // The last digits characters of blanks and the decimal text, with the point
  // put in before the last two. buffer[0] is room for a sign in front. The
  // decimal text is taken from its end, a digit at a time, and its "-" after
  // the digits.
  char* s = buffer + 1;
  std::fill_n(s, digits + 1, ' ');
  const bool negative = cents < 0;
  std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(cents) : static_cast<std::uint32_t>(cents);
  bool has_sign = false;
  bool digits_done = false;
  for (std::size_t k = 0; k < digits; ++k) {
    char c;
    if (!digits_done) {
      c = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
      digits_done = magnitude == 0;
    } else if (negative && !has_sign) {
      c = '-';
      has_sign = true;
    } else {
      break;
    }
    const std::size_t position = digits - 1 - k;
    s[position < digits - 2 ? position : position + 1] = c;
  }
  s[digits - 2] = '.';
  if (s[digits - 1] == ' ') s[digits - 1] = '0';
  if (negative && !has_sign) {
    buffer[0] = '-';
    return std::string_view(buffer, digits + 2);
  }
  return std::string_view(s, digits + 1);
}

std::string FormatAmount(std::int32_t cents, std::size_t digits) {
  char buffer[kAmount8Room];
  return std::string(FormatAmountInto(buffer, cents, digits));
}

// A plain decimal text ("-0.500", "12.000") in its shortest form.
std::string ShortestForm(std::string text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t end = text.find_last_not_of('0');
  if (end == point) --end;
  text.resize(end + 1);
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t whole = negative ? 1 : 0;
  // A zero before the point goes only when a fraction follows: 0 stays "0".
  if (point == whole + 1 && text[whole] == '0' && text.size() > point) text.erase(whole, 1);
  if (text == "-0") text = "0";
  return text;
}

// A number in exponent form rewritten with plain digits; empty when it is no
// finite number or too large for any amount field.
std::string PlainDecimals(std::string_view number) {
  std::size_t start = 0;
  while (start < number.size() && number[start] == ' ') ++start;
  double value = 0;
  const char* first = number.data() + start;
  const char* last = number.data() + number.size();
  auto [end, error] = std::from_chars(first, last, value);
  (void)end;
  if (error != std::errc() || !std::isfinite(value) || std::fabs(value) >= 1e15) return {};
  // Below a cent the two decimals are zeros; no "-0.00".
  if (std::fabs(value) < 0.01) value = 0;
  // Six decimals are plenty: only two survive.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return {};
  return ShortestForm(std::string(buffer, result.ptr));
}

// The last width digits of value, zeros in front; a negative value keeps its
// sign in the first place, so that the text still reads back as negative.
std::string ZeroPadded(int value, std::size_t width) {
  std::string text(width, '0');
  const bool negative = value < 0;
  auto magnitude =
      static_cast<unsigned long long>(negative ? -static_cast<long long>(value) : value);
  const std::size_t first = negative ? 1 : 0;
  for (std::size_t i = width; i > first && magnitude > 0; --i, magnitude /= 10) {
    text[i - 1] = static_cast<char>('0' + magnitude % 10);
  }
  if (negative && width > 0) text[0] = '-';
  return text;
}

}  // namespace

bool SkipBlanksAndSign(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
  return text[i++] == '-';
}

std::int32_t IntegerValue(std::string_view text) {
  std::size_t i = 0;
  const bool negative = SkipBlanksAndSign(text, i);
  constexpr long long kLimit = -static_cast<long long>(std::numeric_limits<std::int32_t>::min());
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::string DecimalText(long long value) {
  return std::to_string(value);
}

std::string DecimalText(long long units, int scale) {
  if (scale <= 0) return DecimalText(units);
  const auto places = static_cast<std::size_t>(scale);
  const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                 : static_cast<unsigned long long>(units);
  std::string digits = std::to_string(magnitude);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  return ShortestForm(units < 0 ? "-" + digits : digits);
}

std::string FormatAmount7(std::int32_t cents) {
  return FormatAmount(cents, 6);
}

std::string_view FormatAmount7(std::int32_t cents, char (&buffer)[kAmount7Room]) {
  return FormatAmountInto(buffer, cents, 6);
}

std::string FormatAmount8(std::int32_t cents) {
  return FormatAmount(cents, 7);
}

std::int32_t ParseAmount(std::string_view amount7) {
  // The first four characters and the last two of the rest, joined on the
  // stack: the totals read every item's amount through here.
  const std::string_view whole = amount7.substr(0, 4);
  std::string_view rest = amount7.size() > 4 ? amount7.substr(4) : std::string_view();
  if (rest.size() > 2) rest.remove_prefix(rest.size() - 2);
  char digits[6];
  std::copy(rest.begin(), rest.end(), std::copy(whole.begin(), whole.end(), digits));
  return IntegerValue(std::string_view(digits, whole.size() + rest.size()));
}

namespace {

// The cents of a text of blanks around an optional sign, digits and at most
// two decimals; -1000000000 when it is no such text or out of the range.
constexpr std::int64_t kNoAmount = -1000000000;
std::int64_t ShownCents(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ') + 1;
  if (i == std::string_view::npos) return kNoAmount;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  auto digit = [&](std::size_t at) { return at < end && text[at] >= '0' && text[at] <= '9'; };
  std::int64_t whole = 0;
  int digits = 0;
  for (; digit(i) && digits < 7; ++i, ++digits) whole = whole * 10 + (text[i] - '0');
  std::int64_t cents = 0;
  int decimals = 0;
  if (i < end && text[i] == '.') {
    for (++i; digit(i) && decimals < 2; ++i, ++decimals) cents = cents * 10 + (text[i] - '0');
  }
  if (i != end || digits + decimals == 0) return kNoAmount;
  if (decimals == 1) cents *= 10;
  const std::int64_t value = (negative ? -1 : 1) * (whole * 100 + cents);
  return value < -99999 || value > 999999 ? kNoAmount : value;
}

}  // namespace

std::string StoredAmountText(std::string_view edited) {
  const std::int32_t read = ParseAmount(edited);
  const std::int64_t shown = ShownCents(edited);
  if (shown == read) return std::string(edited);
  return FormatAmount7(shown == kNoAmount ? read : static_cast<std::int32_t>(shown)).substr(0, 7);
}

std::string PadDecimals(std::string_view number, int width) {
  if (width <= 0) return {};
  std::string text(number);
  // Exponent forms and the texts of infinities come from results out of the
  // ordinary; they are rewritten or refused, never shown as letters.
  if (text.find_first_of("eEiInN") != std::string::npos) {
    text = PlainDecimals(text);
    if (text.empty()) return std::string(width, ' ');
  }
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    text += ".00";
  } else if (text.size() - point - 1 < 2) {
    text.append(2 - (text.size() - point - 1), '0');
  } else {
    text.resize(point + 3);
  }
  return LastChars(std::string(static_cast<std::size_t>(width), ' ') + text,
                   static_cast<std::size_t>(width));
}

std::string TwoDigits(int value) {
  return ZeroPadded(value, 2);
}

std::string ThreeDigits(int value) {
  return ZeroPadded(value, 3);
}

std::string TypeName(char letter) {
  std::size_t start;
  if (!kExpenseTypes.empty() && kExpenseTypes.front() == letter) {
    start = 0;
  } else {
    const char pattern[] = {',', letter};
    std::size_t comma = kExpenseTypes.find(std::string_view(pattern, 2));
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  std::size_t end = kExpenseTypes.find(',', start);
  if (end == std::string_view::npos) end = kExpenseTypes.size();
  return std::string(kExpenseTypes.substr(start, end - start));
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return result;
}

char CapitalOf(char ch) {
  static constexpr struct {
    unsigned char small;
    unsigned char capital;
  } kAccented[] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                   {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  for (const auto& letter : kAccented) {
    if (static_cast<unsigned char>(ch) == letter.small) return static_cast<char>(letter.capital);
  }
  return ch;
}

std::string PadRight(std::string_view text, int width) {
  std::string result(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  result.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return result;
}

}  // namespace tripex
