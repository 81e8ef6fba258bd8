// Code page 437 as UTF-8, for the terminal, the screen dumps and the reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tripex {

// UTF-8 text of one code page 437 character (code 0 shows as a blank).
std::string_view Cp437ToUtf8(std::uint8_t ch);
std::string Cp437ToUtf8(std::string_view text);

// The Unicode code point a code page 437 character is shown as.
char32_t Cp437ToUnicode(std::uint8_t ch);
// The code page 437 character of a code point, or -1 when it has none. ASCII
// maps to itself; the control-range glyphs (smiley, arrows) do not, since
// they are typed as control keys.
int UnicodeToCp437(char32_t code_point);

}  // namespace tripex
