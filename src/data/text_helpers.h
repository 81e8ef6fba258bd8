// Amount, number and code texts: the same widths and paddings everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tripex {

// Steps i over leading blanks and a sign, as the number readers take them;
// true when the sign was "-".
bool SkipBlanksAndSign(std::string_view text, std::size_t& i);

// Integer value of a text: leading blanks skipped, an optional sign, digits up
// to the first other character; 0 when there are none. Saturates instead of
// overflowing.
std::int32_t IntegerValue(std::string_view text);

// Decimal text of a number, shortest form, "-" in front when negative.
std::string DecimalText(long long value);
// The same for units / 10^scale: no zero after the last fraction digit, no
// point for a whole number and no zero before the point, so half a dollar is
// ".5" and minus five cents "-.05". Every number a dialog shows goes through
// it.
std::string DecimalText(long long units, int scale);

std::string FormatAmount7(std::int32_t cents);
// The same text in a buffer of the caller's, for loops over every item.
constexpr std::size_t kAmount7Room = 8;
constexpr std::size_t kAmount8Room = 9;
std::string_view FormatAmount7(std::int32_t cents, char (&buffer)[kAmount7Room]);
std::string FormatAmount8(std::int32_t cents);
std::int32_t ParseAmount(std::string_view amount7);
// An edited amount text made into the one the program stores. Editing can
// leave a number out of its NNNN.NN places ("799.62 " once the first blank
// was deleted), which ParseAmount would read as 7.99. A text that ParseAmount
// reads as the number it shows stays as it is; one that shows another decimal
// number of -999.99 .. 9999.99 becomes FormatAmount7 of that number; any other
// FormatAmount7 of what ParseAmount reads. The grid, the totals and the file
// then agree on the amount shown.
std::string StoredAmountText(std::string_view edited);

// The number text right-aligned in width characters with exactly two decimals.
std::string PadDecimals(std::string_view number, int width);

std::string TwoDigits(int value);
std::string ThreeDigits(int value);

// The name of the expense type of a letter, or empty.
std::string TypeName(char letter);

// Small text tools.
// True when text holds at least one character and only digits.
bool AllDigits(std::string_view text);
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string ToUpper(std::string_view text);
// The capital of a letter in code page 437: a-z, and the small accented
// letters whose capital the code page holds (ç ü é ä å æ ö ñ); any other
// character as it is.
char CapitalOf(char ch);
// text padded with blanks or cut to width.
std::string PadRight(std::string_view text, int width);

}  // namespace tripex
