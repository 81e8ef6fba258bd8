// UTF-8 checking and decoding, for the few texts that come from outside.
#include "platform/utf8_text.h"

#include "platform/cp437.h"

namespace tripex {

namespace {

// IsValidUtf8 and Utf8ToCp437 walk the text through DecodeAt, which moves the position on by at
// least one byte a call, so their loops end on any input. LastLineOf picks its line by bytes and
// leaves the decoding to Utf8ToCp437. kInvalid lies above U+10FFFF, so no decoded character can
// equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the character at text[at], moving at past it; kInvalid (and one
// byte on) for anything that is not well-formed UTF-8.
char32_t DecodeAt(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    smallest = 0x10000;
  } else {
    // A stray continuation byte, C0 or C1 (which could only begin overlong forms), or F5 and
    // above.
    ++at;
    return kInvalid;
  }
  // Tested before the loop below, since byte() reads without a bounds check.
  if (at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return kInvalid;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
      // gives kInvalid, then "A".
      ++at;
      return kInvalid;
    }
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach, and is refused.
  if (code_point < smallest || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    ++at;
    return kInvalid;
  }
  at += static_cast<std::size_t>(length);
  return code_point;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (DecodeAt(text, at) == kInvalid) return false;
  }
  return true;
}

std::string Utf8ToCp437(std::string_view text, int* missing) {
  std::string out;
  if (missing != nullptr) *missing = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code_point = DecodeAt(text, at);
    // Tabs and line ends become blanks too, and none of these count in missing.
    if (code_point < 0x20 || code_point == 0x7F) {
      out += ' ';
      continue;
    }
    const int ch = code_point == kInvalid ? -1 : UnicodeToCp437(code_point);
    out += ch < 0 ? '?' : static_cast<char>(ch);
    if (ch < 0 && missing != nullptr) ++*missing;
  }
  return out;
}

std::string LastLineOf(std::string_view output) {
  constexpr std::string_view kBlanks = " \t\r\f\v";
  std::size_t end = output.size();
  while (end > 0) {
    const std::size_t newline = output.rfind('\n', end - 1);
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    std::string_view line = output.substr(start, end - start);
    // Trailing blanks go first, so the "\r" of a "\r\n" is not taken for a redraw: "10%\r100%\r\n"
    // gives "100%".
    const std::size_t last = line.find_last_not_of(kBlanks);
    line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
    if (const std::size_t redrawn = line.rfind('\r'); redrawn != std::string_view::npos) {
      line.remove_prefix(redrawn + 1);
    }
    if (line.find_first_not_of(kBlanks) != std::string_view::npos) return Utf8ToCp437(line);
    if (newline == std::string_view::npos) break;
    end = newline;
  }
  return "";
}

}  // namespace tripex
