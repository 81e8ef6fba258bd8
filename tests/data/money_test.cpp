/*
 * Checks money arithmetic on whole cents and on decimals held as an integer with a scale.
 * ReadDecimal turns text into such a number, DivideToCents and MultiplyToCents combine an amount
 * and a rate into cents cut toward zero, or give nothing, and FitCents writes cents into a field
 * of a given width. The conversions are compared first with tables worked by hand and then with
 * 128-bit arithmetic over many pairs of numbers.
 */
#include "data/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table_test.h"

namespace tripex {
namespace {

// Turns a missing result into a word, so that expected and actual values compare as text and a
// failure message stays readable.
std::string Show(const std::optional<std::int64_t>& cents) {
  return cents ? std::to_string(*cents) : "nothing";
}

TEST(MoneyTest, FitsAmount7IsWhatTheSevenCharacterTextHolds) {
  struct Case {
    std::int64_t cents;
    bool fits;
  };
  // The range is lopsided because the minus sign takes one of the seven characters: 9999.99 fits,
  // but below zero the limit is -999.99.
  const std::vector<Case> cases{
      {0, true},        {-99999, true}, {999999, true},     {-100000, false},
      {1000000, false}, {-5, true},     {INT64_MIN, false}, {INT64_MAX, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FitsAmount7(c.cents), c.fits) << c.cents;
}

TEST(MoneyTest, DecimalAmountIsThePlainTwoDecimalForm) {
  struct Case {
    std::int64_t cents;
    std::string text;
  };
  // INT64_MIN has no positive counterpart in 64 bits, so code that simply negates the amount
  // before splitting off the cents would overflow on the last case.
  const std::vector<Case> cases{
      {0, "0.00"},
      {5, "0.05"},
      {-5, "-0.05"},
      {-1250, "-12.50"},
      {123400, "1234.00"},
      {1999998, "19999.98"},
      {INT64_MAX, "92233720368547758.07"},
      {INT64_MIN, "-92233720368547758.08"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalAmount(c.cents), c.text) << c.cents;
}

TEST(MoneyTest, MileageCentsAreCutTowardZero) {
  struct Case {
    std::int32_t miles;
    std::int32_t rate;
    std::int64_t cents;
  };
  // The rate is in tenths of a cent: 7 miles at 275 make 1925 tenths, cut to 192 cents. With
  // either sign negative the result is -192, not -193.
  const std::vector<Case> cases{
      {40, 275, 1100},
      {7, 300, 210},
      {1, 275, 27},
      {3, 3, 0},
      {-7, 275, -192},
      {7, -275, -192},
      {9999, 999, 998900},
      // No overflow at the ends of 32 bits.
      {INT32_MAX, INT32_MAX, 461168601413242060},
      {INT32_MIN, INT32_MAX, -461168601627990425},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MileageCents(c.miles, c.rate), c.cents) << c.miles << " at " << c.rate;
  }
}

TEST(MoneyTest, ReadDecimalTakesBlanksSignDigitsAndPoint) {
  struct Case {
    std::string text;
    std::int64_t units;
    int scale;
    bool too_large;
  };
  // A text stands for units divided by 10 to the power of scale, so "12.34" is 1234 with scale 2.
  // In ".-5" the minus takes up a decimal place, which gives scale 2 and the value -0.05. An 18th
  // digit before the point sets too_large, while one after it is merely dropped.
  const std::vector<Case> cases{
      {"  12.34", 1234, 2, false},
      {"0000000.00", 0, 2, false},
      {"    160.00", 16000, 2, false},
      {"-1.5", -15, 1, false},
      {"+7", 7, 0, false},
      {"    .-5", -5, 2, false},  // the item line's minus five cents
      {"   -.50", -50, 2, false},
      {".05", 5, 2, false},
      {"", 0, 0, false},
      {"abc", 0, 0, false},
      {"12x5", 12, 0, false},
      {"99999999999999999", 99999999999999999, 0, false},     // 17 digits
      {"100000000000000000", 0, 0, true},                     // 18 digits
      {"000000000000000000001", 1, 0, false},                 // leading zeros do not count
      {"1.23456789012345678", 12345678901234567, 16, false},  // the 18th digit is dropped
      {".000000000000000001", 0, 17, false},                  // past the last place kept
  };
  ForEachCase(cases, &Case::text, [&](const Case& c) {
    const Decimal number = ReadDecimal(c.text);
    EXPECT_EQ(number.units, c.units);
    EXPECT_EQ(number.scale, c.scale);
    EXPECT_EQ(number.too_large, c.too_large);
  });
}

TEST(MoneyTest, CurrencyRateOfAnEntry) {
  struct Case {
    std::string entry;
    double rate;
  };
  // The first number in the entry counts, even inside a name: "A12 B 3" gives 12. Text after the
  // number is ignored, and an entry without a number gives 0.
  const std::vector<Case> cases{
      {"POUND 1.6", 1.6},    {"YEN 130", 130}, {"LIRA 3", 3}, {"PESO .5", 0.5},
      {"  X 1.25   ", 1.25}, {"NAME ONLY", 0}, {"", 0},       {"A12 B 3", 12},
      {"RATE 2.5X", 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_DOUBLE_EQ(CurrencyRate(c.entry), c.rate);
  }
}

// Amounts and rates as the form's fields hold them.
struct ConversionCase {
  std::string amount;
  std::string rate;
  // Empty where the conversion must refuse, as for a zero rate or a result beyond 10^17 cents; 0
  // is a genuine result.
  std::optional<std::int64_t> cents;
};

TEST(MoneyTest, DivisionIsExactAndCut) {
  // For 1000.00 at 130 the units are 100000 and 130, and 100000 / 130 = 769.23 is cut to 769
  // cents.
  const std::vector<ConversionCase> cases{
      {"160.00", "1.6", 10000},  // 1.6 is exactly 16/10
      {"110.00", "1.1", 10000},
      {"1000.00", "130", 769},  // 7.6923...: cut, not rounded
      {"10.00", "3", 333},
      {"-1.00", "20.5", -4},  // cut toward zero, not down
      {"    .-5", "3", -1},
      {"0.30", ".1", 300},
      {"0", "1.6", 0},
      {"5", "0", std::nullopt},  // no rate: no result
      {"0.001", "7", 0},         // a denominator past the amount
      {"123.456", "1", 12345},
      {"99999999999999999", ".00000000000000001", std::nullopt},  // too many digits
      {"99999999999999.99", "1", 9999999999999999},
      {"999999999999999.99", ".01", std::nullopt},    // 10^19 cents
      {"1000000000000000", "1", 100000000000000000},  // exactly 10^17 cents is kept
      {"1000000000000001", "1", std::nullopt},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(Show(DivideToCents(ReadDecimal(c.amount), ReadDecimal(c.rate))), Show(c.cents))
        << c.amount << " / " << c.rate;
  }
}

TEST(MoneyTest, MultiplicationIsExactAndCut) {
  // For 12.34 at 1.6 the units give 1234 * 16 = 19744 with three decimals; dropping one leaves
  // 1974 cents.
  const std::vector<ConversionCase> cases{
      {"12.34", "1.6", 1974},  // 19.744
      {"9999.99", "130", 129999870},
      {"0.30", ".1", 3},
      {"-12.34", "3", -3702},
      {"    .-5", "3", -15},
      {"-0.07", "1.5", -10},                  // -10.5 cut toward zero
      {"12.34", "1.2345678901234567", 1523},  // a product past 64 bits, cut exactly
      {"99999999999999999", "99999999999999999", std::nullopt},
      {"1000000000000000", "1", 100000000000000000},  // exactly 10^17 cents is kept
      {"1000000000000001", "1", std::nullopt},
      {"100000000000000", "1000", std::nullopt},  // too many digits, no scale to cut
      {"0", "99999999999999999", 0},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(Show(MultiplyToCents(ReadDecimal(c.amount), ReadDecimal(c.rate))), Show(c.cents))
        << c.amount << " * " << c.rate;
  }
}

// The 64-bit arithmetic against a 128-bit reference over numbers of every
// length and scale a field or an entry can hold.
TEST(MoneyTest, ConversionsAgreeWithWideArithmetic) {
  // The 128-bit integer is a compiler extension, and __extension__ keeps pedantic builds from
  // warning about it.
  __extension__ using Wide = __int128;
  auto power = [](int exponent) {
    Wide result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
  };
  const Wide largest = power(kDecimalDigits);
  auto checked = [&](Wide cents) -> std::optional<std::int64_t> {
    // The range is tested before the cast, because narrowing first could turn a huge value into a
    // plausible small one. The limit itself is still accepted.
    if (cents > largest || cents < -largest) return std::nullopt;
    return static_cast<std::int64_t>(cents);
  };
  auto divide = [&](const Decimal& a, const Decimal& r) {
    // Cents bring two decimals, the rate's scale adds to them and the amount's takes away. For
    // 160.00 at 1.6 that is 2 + 1 - 2 = 1, so 16000 * 10 / 16 = 10000.
    const int exponent = 2 + r.scale - a.scale;
    Wide numerator = a.units;
    Wide denominator = r.units;
    if (exponent >= 0) {
      numerator *= power(exponent);
    } else {
      // A negative exponent enlarges the denominator instead of cutting the numerator, so the only
      // rounding is in the final division.
      denominator *= power(-exponent);
    }
    return checked(numerator / denominator);
  };
  auto multiply = [&](const Decimal& a, const Decimal& r) {
    const int exponent = a.scale + r.scale - 2;
    const Wide product = static_cast<Wide>(a.units) * r.units;
    // The product carries both scales and cents need two decimals, so the surplus is divided away
    // or the shortfall multiplied in. The largest value is about 10^36, which 128 bits hold.
    return checked(exponent >= 0 ? product / power(exponent) : product * power(-exponent));
  };

  std::vector<Decimal> numbers;
  const std::vector<std::int64_t> units{1,
                                        7,
                                        9,
                                        10,
                                        123,
                                        99999,
                                        1000000,
                                        12345678901,
                                        9999999999999999,
                                        99999999999999999,
                                        31415926535897932,
                                        10000000000000000};
  for (std::int64_t u : units) {
    for (int scale : {0, 1, 2, 3, 7, 16, 17}) {
      numbers.push_back({u, scale, false});
      numbers.push_back({-u, scale, false});
    }
  }
  for (const Decimal& a : numbers) {
    for (const Decimal& r : numbers) {
      // Negative numbers serve as amounts only; the rates compared here are positive.
      if (r.units <= 0) continue;
      SCOPED_TRACE(std::to_string(a.units) + "e-" + std::to_string(a.scale) + " and " +
                   std::to_string(r.units) + "e-" + std::to_string(r.scale));
      // ASSERT stops at the first mismatch, which the trace names, rather than reporting thousands
      // of pairs.
      ASSERT_EQ(Show(DivideToCents(a, r)), Show(divide(a, r)));
      ASSERT_EQ(Show(MultiplyToCents(a, r)), Show(multiply(a, r)));
    }
  }
}

TEST(MoneyTest, FitCentsShowsTheShortestFormOrNothing) {
  struct Case {
    std::int64_t cents;
    std::size_t width;
    std::optional<std::string> text;
  };
  // The zero before the point is left out for amounts under one unit, as in ".50", but zero itself
  // is "0.00". Values are padded on the left. 1000000 cents would need the eight characters of
  // 10000.00, so width 7 gives nothing.
  const std::vector<Case> cases{
      {10000, 7, " 100.00"},         {50, 7, "    .50"},
      {5, 10, "       .05"},         {-4, 7, "   -.04"},
      {-1234, 7, " -12.34"},         {999999, 7, "9999.99"},
      {1000000, 7, std::nullopt},  // one digit too many: never cut
      {-99999, 7, "-999.99"},        {-100000, 7, std::nullopt},
      {129999870, 10, "1299998.70"}, {0, 7, "   0.00"},
      {INT64_MAX, 10, std::nullopt}, {INT64_MIN, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitCents(c.cents, c.width), c.text) << c.cents << " in " << c.width;
  }
}

}  // namespace
}  // namespace tripex
