// Code page 437 as UTF-8, for the terminal, the screen dumps and the reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tripex {

// UTF-8 text of one code page 437 character (code 0 shows as a blank).
std::string_view Cp437ToUtf8(std::uint8_t ch);
std::string Cp437ToUtf8(std::string_view text);

}  // namespace tripex
