// Money: amounts in cents and the limits of an amount field, decimal numbers
// read from field texts and currency entries, and the exact conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tripex {

// What an item line's seven-character amount can hold.
inline constexpr std::int64_t kLowestAmount7 = -99999;   // "-999.99"
inline constexpr std::int64_t kHighestAmount7 = 999999;  // "9999.99"

constexpr bool FitsAmount7(std::int64_t cents) {
  return cents >= kLowestAmount7 && cents <= kHighestAmount7;
}

// Cents as a plain decimal number with two decimals and a zero before the
// point ("-12.50", "0.05", "1234.00"), the form other programs read; also
// the wide form of totals past what an amount field holds.
std::string DecimalAmount(std::int64_t cents);

// A mileage amount in cents: miles at a rate in tenths of a cent a mile, cut
// toward zero. Whole numbers of 32 bits cannot overflow it.
std::int64_t MileageCents(std::int32_t miles, std::int32_t tenths_per_mile);

// The most significant digits a Decimal keeps; it holds any field's text.
inline constexpr int kDecimalDigits = 17;

// A decimal number as units / 10^scale, exact, so that a rate of 1.6 is
// 16/10 and not the nearest binary fraction. Digits past kDecimalDigits are
// dropped; a whole part longer than that makes it too_large (units 0).
struct Decimal {
  std::int64_t units = 0;
  int scale = 0;
  bool too_large = false;
};

// The decimal number text begins with: leading blanks, an optional sign,
// digits, an optional point and digits. No digits read as 0. An amount text
// of minus five cents, "    .-5", reads as -.05.
Decimal ReadDecimal(std::string_view text);

// The rate of a currency entry: its number from the first digit or point on.
Decimal ReadRate(std::string_view entry);

// The same rate as a binary fraction; 0 when the entry has none.
double CurrencyRate(std::string_view entry);

// amount / rate and amount * rate in cents, cut toward zero, computed exactly
// on 64 bits. Nothing when the result has more than kDecimalDigits digits (no
// field holds it) or, for the division, when the rate is 0.
std::optional<std::int64_t> DivideToCents(const Decimal& amount, const Decimal& rate);
std::optional<std::int64_t> MultiplyToCents(const Decimal& amount, const Decimal& rate);

// The cents right-aligned in width characters with two decimals, in the
// shortest form every number is shown in (".50", not "0.50"); nothing when
// they do not fit, since a cut amount would be a wrong amount.
std::optional<std::string> FitCents(std::int64_t cents, std::size_t width);

}  // namespace tripex
