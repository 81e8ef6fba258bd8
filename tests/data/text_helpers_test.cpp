/*
 * Checks the conversions between numbers and the fixed-width texts that amounts, dates and item
 * lines are made of, mostly through tables of input and expected text. The amount functions depend
 * on each other: FormatAmount7 writes cents into seven places, ParseAmount reads them back from
 * those places, and StoredAmountText brings an edited text into that form. The odd-looking results
 * in the tables are part of the format, so a change to one function has to keep the others in
 * step.
 */
#include "data/text_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "table_test.h"

namespace tripex {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(IntegerValueTest, ReadsBlanksSignAndDigitsUpToTheFirstOtherCharacter) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // Blanks may come before the sign but not after it, so " - 5" is 0, and a tab does not count as
  // a blank. Numbers beyond 32 bits stop at the nearest limit instead of wrapping round.
  const std::vector<Case> cases = {
      {"", 0},
      {"   ", 0},
      {"  12", 12},
      {"12.5", 12},
      {"-7x", -7},
      {"+8", 8},
      {"abc", 0},
      {" - 5", 0},
      {"007", 7},
      {"\t5", 0},
      {"-", 0},
      {"  -0", 0},
      {"275\r", 275},
      {"12 34", 12},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"2147483648", kMax},
      {"-2147483649", kMin},
      {"99999999999999999999999", kMax},
      {"-99999999999999999999999", kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(DecimalTextTest, ShortestFormWithMinus) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(275), "275");
  EXPECT_EQ(DecimalText(-42), "-42");
}

TEST(DecimalTextTest, FractionsHaveNoZeroBeforeThePointNorAfterTheirLastDigit) {
  struct Case {
    long long units;
    int scale;
    std::string text;
  };
  // The scale is the number of decimals in units: 1250 at scale 2 is 12.50, and loses its last
  // zero. The smallest value is written as a subtraction because its digits alone do not fit a
  // long long.
  const std::vector<Case> cases = {
      {50, 2, ".5"},
      {5, 2, ".05"},
      {-5, 2, "-.05"},
      {-50, 2, "-.5"},
      {0, 2, "0"},
      {100, 2, "1"},
      {1250, 2, "12.5"},
      {-99999, 2, "-999.99"},
      {1001, 3, "1.001"},
      {7, 0, "7"},
      {1000, 1, "100"},
      {1, 5, ".00001"},
      {-9223372036854775807LL - 1, 2, "-92233720368547758.08"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalText(c.units, c.scale), c.text) << c.units << " scale " << c.scale;
  }
}

// Shared by both directions: the formatting tests go from cents to text, the parsing test from
// text to cents.
struct AmountCase {
  std::int32_t cents;
  std::string text;
};

TEST(FormatAmountTest, SevenCharacterForm) {
  // The last two places belong to the cents and the minus stands right before the first digit,
  // which puts it after the point for -5. Amounts that do not fit go two ways: 1000000 loses its
  // leading 1 and shows "0000.00", while -100000 comes out eight characters long.
  const std::vector<AmountCase> cases = {
      {123, "   1.23"},    {0, "    .00"},      {5, "    .05"},        {50, "    .50"},
      {-1234, " -12.34"},  {999999, "9999.99"}, {-5, "    .-5"},       {-50, "   -.50"},
      {-99999, "-999.99"}, {100, "   1.00"},    {-100000, "-1000.00"}, {1000000, "0000.00"},
      {kMax, "4836.47"},   {kMin, "-4836.48"},
  };
  for (const AmountCase& c : cases) EXPECT_EQ(FormatAmount7(c.cents), c.text) << c.cents;
}

TEST(FormatAmountTest, EightCharacterForm) {
  // One more place moves the limits by one digit: 9999999 still fits, and -1000000 is the first
  // round amount to come out nine characters long.
  const std::vector<AmountCase> cases = {
      {123, "    1.23"},     {0, "     .00"},       {5, "     .05"},         {-5, "     .-5"},
      {9999999, "99999.99"}, {-999999, "-9999.99"}, {-1000000, "-10000.00"}, {-1234, "  -12.34"},
  };
  for (const AmountCase& c : cases) EXPECT_EQ(FormatAmount8(c.cents), c.text) << c.cents;
}

TEST(ParseAmountTest, DropsThePoint) {
  // The character in the fifth place, where the point stands, is left out and the rest is read as
  // an integer. So "    .-5" becomes "    -5" and gives -5, and blanks give 0.
  const std::vector<AmountCase> cases = {
      {0, "   0.00"},  {123, "   1.23"}, {-99999, "-999.99"},
      {-5, "    .-5"}, {-50, "   -.50"}, {999999, "9999.99"},
      {5, "    .05"},  {0, "       "},   {-1234, " -12.34"},
      {0, ""},
  };
  for (const AmountCase& c : cases) EXPECT_EQ(ParseAmount(c.text), c.cents) << '"' << c.text << '"';
}

TEST(ParseAmountTest, ReadsBackEveryAmountTheSevenCharactersShow) {
  // ASSERT leaves just this lambda, so the loops below go on to the next amount after a failure.
  auto check = [](std::int32_t cents) {
    const std::string text = FormatAmount7(cents);
    ASSERT_EQ(text.size(), 7u) << cents;
    ASSERT_EQ(ParseAmount(text), cents) << '"' << text << '"';
  };
  for (std::int32_t cents = -1000; cents <= 1000; ++cents) check(cents);
  // The range is what seven characters can show. A step of 997 shares no factor with 100, so the
  // cents keep changing along the way.
  for (std::int32_t cents = -99999; cents <= 999999; cents += 997) check(cents);
  for (std::int32_t cents : {-99999, -10000, -9999, 9999, 10000, 99999, 100000, 999999}) {
    check(cents);
  }
}

// An edited amount is stored as the number it shows, whatever places the
// editing left it in; a text that already reads as it shows stays as it is.
TEST(StoredAmountTextTest, ReadsAsTheAmountItShows) {
  struct Case {
    const char* edited;
    const char* stored;
  };
  // "799.62 " read by its places would lose the 6 in the fifth and give 799 cents, hence the shift
  // to the right first. "99999  " shows no amount that fits, so it is read by places after all:
  // without its fifth character it is 9999, or 99.99.
  const Case cases[] = {
      {"  12.50", "  12.50"},                          // in its places
      {"   0.00", "   0.00"},                          // the template's zero stays as it is
      {"799.62 ", " 799.62"},                          // the first blank deleted: not 7.99
      {"-99.62 ", " -99.62"},                          // a minus sign carried along
      {"  12.5 ", "  12.50"},                          // one decimal
      {"12     ", "  12.00"},                          // a whole number
      {" 12    ", "  12.00"}, {"9999.99", "9999.99"},  // the largest
      {"99999  ", "  99.99"},                          // too large to show: as ParseAmount reads it
      {"1 2.00 ", "    .01"},                          // no number: as ParseAmount reads it
      {"       ", "    .00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredAmountText(c.edited), c.stored) << '"' << c.edited << '"';
  }
}

TEST(PadDecimalsTest, TwoDecimalsRightAligned) {
  struct Case {
    std::string number;
    int width;
    std::string text;
  };
  // Further decimals are cut, not rounded: 12.257 gives 12.25. A result that is too wide keeps its
  // right end, so 123456.78 shows as "3456.78" in seven places. A refused number gives blanks of
  // the full width.
  const std::vector<Case> cases = {
      {"12", 7, "  12.00"},
      {"12.5", 7, "  12.50"},
      {"12.25", 7, "  12.25"},
      {"12.257", 7, "  12.25"},
      {"12.", 7, "  12.00"},
      {"-3.1", 7, "  -3.10"},
      {"99.99999", 7, "  99.99"},
      {"123456.789", 7, "3456.78"},
      {"100", 10, "    100.00"},
      {"0.5", 3, ".50"},
      {".5", 7, "    .50"},
      {".05", 10, "       .05"},
      {"5", 0, ""},
      // Exponent forms are written out; what cannot be an amount is refused.
      {"1.5e-05", 7, "   0.00"},
      {"-2.5E-07", 7, "   0.00"},
      {"1.25e1", 7, "  12.50"},
      // Written out, they follow the same rule: no zero before the point.
      {"5e-1", 7, "    .50"},
      {"-5E-2", 7, "   -.05"},
      {"1e+20", 7, "       "},
      {"inf", 7, "       "},
      {"-nan", 7, "       "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadDecimals(c.number, c.width), c.text) << c.number << " in " << c.width;
  }
}

TEST(DigitsTest, LeadingZerosAndLastDigits) {
  struct Case {
    int value;
    std::string two;
    std::string three;
  };
  // The sign takes the place of a digit, so -27 in two places is "-7" and in three "-27".
  const std::vector<Case> cases = {
      {7, "07", "007"},
      {123, "23", "123"},
      {27, "27", "027"},
      {0, "00", "000"},
      {99, "99", "099"},
      {1234, "34", "234"},
      {275, "75", "275"},
      // Negative values keep their sign, so that they read back as negative.
      {-5, "-5", "-05"},
      {-27, "-7", "-27"},
      {kMin, "-8", "-48"},
  };
  ForEachCase(cases, &Case::value, [&](const Case& c) {
    EXPECT_EQ(TwoDigits(c.value), c.two);
    EXPECT_EQ(ThreeDigits(c.value), c.three);
    // From -100 down, the sign pushes out a digit that the remainder still has. For kMin the text
    // "-48" reads as -48, while the remainder is -648.
    if (c.value > -100) {
      EXPECT_EQ(IntegerValue(ThreeDigits(c.value)), c.value % 1000);
    }
  });
}

TEST(TypeNameTest, NameOfEachLetter) {
  struct Case {
    char letter;
    std::string name;
  };
  // Lower case letters, separators and the zero character have no name and give an empty text.
  const std::vector<Case> cases = {
      {'R', "Room"},
      {'B', "Breakfast(+Tip)"},
      {'L', "Lunch(+Tip)"},
      {'D', "Dinner(+Tip)"},
      {'A', "Advance"},
      {'F', "Fares(Air etc)"},
      {'G', "Gas"},
      {'K', "Kar Rentals"},
      {'C', "Cab(+Tip)"},
      {'E', "Entertainment"},
      {'O', "Other"},
      {'T', "Tips(Not Meals/Cab)"},
      {'P', "Parking/Tolls"},
      {'M', "Mileage"},
      {'N', "N=Telephone"},
      {'X', ""},
      {'r', ""},
      {',', ""},
      {' ', ""},
      {'=', ""},
      {'\0', ""},
  };
  // Printed as a number, because a blank or a zero character would not show in the message.
  for (const Case& c : cases) EXPECT_EQ(TypeName(c.letter), c.name) << int{c.letter};
}

TEST(TextToolsTest, TrimUpperPad) {
  EXPECT_EQ(TrimRight("  ab c  "), "  ab c");
  EXPECT_EQ(TrimRight("    "), "");
  EXPECT_EQ(TrimLeft("  ab c  "), "ab c  ");
  EXPECT_EQ(TrimLeft(""), "");
  // The brace is the character right after z, and \x82 lies outside ASCII. Both must stay as they
  // are.
  EXPECT_EQ(ToUpper("ab1z\x82{"), "AB1Z\x82{");
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  // PadRight also cuts a text that is too long, and a negative width counts as none.
  EXPECT_EQ(PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadRight("abc", -1), "");
}

TEST(TextToolsTest, AllDigitsWantsAtLeastOne) {
  EXPECT_TRUE(AllDigits("0123456789"));
  // An empty text has no wrong character in it, but no number either.
  EXPECT_FALSE(AllDigits(""));
  EXPECT_FALSE(AllDigits(" 12"));
  EXPECT_FALSE(AllDigits("-1"));
  EXPECT_FALSE(AllDigits("12a"));
}

}  // namespace
}  // namespace tripex
