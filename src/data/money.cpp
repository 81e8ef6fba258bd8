// Money: reading decimal numbers from texts and converting between
// currencies exactly. Every number here stays below 10^18, so the arithmetic
// runs on 64 bits with its bounds checked instead of on a wider type.
#include "data/money.h"

#include "data/text_helpers.h"

namespace tripex {

namespace {

// The largest magnitude a conversion gives: kDecimalDigits digits and a bit.
constexpr std::int64_t kLargest = 100'000'000'000'000'000;  // 10^17

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::int64_t PowerOfTen(int exponent) {
  std::int64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

std::int64_t Magnitude(std::int64_t units) {
  return units < 0 ? -units : units;
}

std::int64_t Signed(std::int64_t magnitude, bool negative) {
  return negative ? -magnitude : magnitude;
}

// numerator * 10^exponent / denominator, cut, for numerator below 10^17 and
// denominator from 1 to 10^17: long division, one decimal digit at a time,
// so that no step leaves 64 bits.
std::optional<std::int64_t> ScaledQuotient(std::int64_t numerator, int exponent,
                                           std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  for (int i = 0; i < exponent; ++i) {
    remainder *= 10;
    quotient = quotient * 10 + remainder / denominator;
    remainder %= denominator;
    if (quotient > kLargest) return std::nullopt;
  }
  return quotient;
}

// a * b / 10^exponent, cut, for a and b below 10^17: long multiplication over
// b's digits from the last, dropping one digit of the running result for each
// of the first exponent digits. Dropping as it goes loses nothing, since
// (x div 10^k + n) div 10 = (x + n * 10^k) div 10^(k + 1) for whole n; and it
// keeps the running result below a, so no step leaves 64 bits.
std::optional<std::int64_t> ScaledProduct(std::int64_t a, std::int64_t b, int exponent) {
  std::int64_t result = 0;
  for (int k = 0; b > 0 || k < exponent; ++k, b /= 10) {
    const std::int64_t digit = b % 10;
    if (k < exponent) {
      result = (result + digit * a) / 10;
      continue;
    }
    if (digit == 0) continue;
    // Past the dropped digits each digit adds digit * a * 10^(k - exponent).
    std::int64_t term = digit * a;
    for (int shift = k - exponent; shift > 0 && term <= kLargest; --shift) term *= 10;
    if (term > kLargest) return std::nullopt;
    result += term;
    if (result > kLargest) return std::nullopt;
  }
  return result;
}

}  // namespace

std::string DecimalAmount(std::int64_t cents) {
  // Unsigned, so that the lowest 64-bit number has a magnitude too.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  const std::string text =
      std::to_string(magnitude / 100) + "." + TwoDigits(static_cast<int>(magnitude % 100));
  return cents < 0 ? "-" + text : text;
}

std::int64_t MileageCents(std::int32_t miles, std::int32_t tenths_per_mile) {
  return static_cast<std::int64_t>(miles) * tenths_per_mile / 10;
}

Decimal ReadDecimal(std::string_view text) {
  Decimal number;
  std::size_t i = 0;
  bool negative = SkipBlanksAndSign(text, i);
  int significant = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (significant == 0 && text[i] == '0') continue;
    if (++significant > kDecimalDigits) {
      number.too_large = true;
      continue;
    }
    number.units = number.units * 10 + (text[i] - '0');
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    // An item line shows minus five cents as "    .-5": the sign stands in
    // the place of the tens of cents.
    if (significant == 0 && !negative && i < text.size() && text[i] == '-') {
      negative = true;
      ++number.scale;
      ++i;
    }
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (significant == 0 && text[i] == '0') {
        if (number.scale < kDecimalDigits) ++number.scale;
        continue;
      }
      if (significant >= kDecimalDigits || number.scale >= kDecimalDigits) continue;
      ++significant;
      ++number.scale;
      number.units = number.units * 10 + (text[i] - '0');
    }
  }
  if (number.too_large) number.units = 0;
  if (negative) number.units = -number.units;
  return number;
}

Decimal ReadRate(std::string_view entry) {
  const std::string text = TrimRight(entry);
  const std::size_t start = text.find_first_of("0123456789.");
  return ReadDecimal(start == std::string::npos ? std::string_view(text)
                                                : std::string_view(text).substr(start));
}

double CurrencyRate(std::string_view entry) {
  const Decimal rate = ReadRate(entry);
  if (rate.too_large) return 0;
  return static_cast<double>(static_cast<long double>(rate.units) /
                             static_cast<long double>(PowerOfTen(rate.scale)));
}

std::optional<std::int64_t> DivideToCents(const Decimal& amount, const Decimal& rate) {
  if (rate.units == 0) return std::nullopt;
  const bool negative = (amount.units < 0) != (rate.units < 0);
  const std::int64_t numerator = Magnitude(amount.units);
  std::int64_t denominator = Magnitude(rate.units);
  // amount.units / 10^p / (rate.units / 10^q) * 100
  const int exponent = 2 + rate.scale - amount.scale;
  if (exponent >= 0) {
    const auto quotient = ScaledQuotient(numerator, exponent, denominator);
    if (!quotient) return std::nullopt;
    return Signed(*quotient, negative);
  }
  for (int i = 0; i < -exponent; ++i) {
    // A denominator past the numerator can only give 0.
    if (denominator > numerator) return 0;
    denominator *= 10;
  }
  return Signed(numerator / denominator, negative);
}

std::optional<std::int64_t> MultiplyToCents(const Decimal& amount, const Decimal& rate) {
  const bool negative = (amount.units < 0) != (rate.units < 0);
  const std::int64_t a = Magnitude(amount.units);
  const std::int64_t b = Magnitude(rate.units);
  const int exponent = amount.scale + rate.scale - 2;
  if (exponent >= 0) {
    const auto product = ScaledProduct(a, b, exponent);
    if (!product) return std::nullopt;
    return Signed(*product, negative);
  }
  if (b != 0 && a > kLargest / b) return std::nullopt;
  std::int64_t product = a * b;
  for (int i = 0; i < -exponent; ++i) {
    if (product > kLargest / 10) return std::nullopt;
    product *= 10;
  }
  return Signed(product, negative);
}

std::optional<std::string> FitCents(std::int64_t cents, std::size_t width) {
  const std::string wider = PadDecimals(DecimalText(cents, 2), static_cast<int>(width) + 1);
  if (wider.empty() || wider.front() != ' ') return std::nullopt;
  return wider.substr(1);
}

}  // namespace tripex
