// Control characters shown as glyphs. A sequence that is valid UTF-8 is one
// character; a byte that begins none is taken alone, so an 8-bit CSI (0x9B)
// cannot slip through as half of a broken sequence.
#include "platform/os/terminal_text.h"

#include <unistd.h>

#include <cstdint>

#include "platform/cp437.h"

namespace tripex {
namespace {

// The length of the valid UTF-8 sequence at text[at], or 0 when none starts
// there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsControl(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

std::string Shown(std::string_view text, bool keep_line_ends) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto ch = static_cast<std::uint8_t>(text[at]);
    if (ch < 0x80) {
      const bool line_end =
          ch == '\n' || (ch == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
      if (IsControl(ch) && !(keep_line_ends && line_end)) {
        out += Cp437ToUtf8(ch);
      } else {
        out += static_cast<char>(ch);
      }
      ++at;
      continue;
    }
    const std::size_t length = SequenceLength(text, at);
    if (length == 2 && ch == 0xC2 && IsControl(static_cast<std::uint8_t>(text[at + 1]))) {
      out += Cp437ToUtf8(static_cast<std::uint8_t>(text[at + 1]));
    } else if (length > 0) {
      out.append(text, at, length);
    } else if (IsControl(ch)) {
      out += Cp437ToUtf8(ch);
    } else {
      out += static_cast<char>(ch);
    }
    at += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace

std::string ShowControls(std::string_view text) {
  return Shown(text, false);
}

std::string TerminalText(std::string_view text) {
  return Shown(text, true);
}

bool IsTerminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

bool WriteForReader(std::FILE* stream, std::string_view text) {
  std::string shown;
  if (IsTerminal(stream)) {
    shown = TerminalText(text);
    text = shown;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

}  // namespace tripex
