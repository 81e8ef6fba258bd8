// Text that comes from outside as UTF-8 (what a command says, a header file
// written on a modern editor), checked and made into the code page 437 text
// the program holds.
#pragma once

#include <string>
#include <string_view>

namespace tripex {

// True when text is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The code page 437 text of UTF-8 text for the screen: a character the code
// page lacks, or a byte that is not UTF-8, becomes "?"; control characters
// (an escape sequence's ESC included) become blanks. missing, when given,
// gets the number of "?" put in.
std::string Utf8ToCp437(std::string_view text, int* missing = nullptr);

// The last line of a command's output that holds more than blanks, without
// its line end or trailing blanks, as code page 437 text; empty when none.
// A line redrawn with carriage returns counts by what was drawn last.
std::string LastLineOf(std::string_view output);

}  // namespace tripex
