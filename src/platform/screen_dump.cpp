// Screen dumps of a scripted run: the characters as UTF-8 text and the
// attributes as hex, one line per screen row, so tests and bug reports can
// compare screens with plain text tools.
#include "platform/cp437.h"
#include "platform/script_console.h"

namespace tripex {

std::string DumpScreen(const VideoMemory& video) {
  std::string out;
  out.reserve(VideoMemory::kRows * (VideoMemory::kColumns * 3 + 1));
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      out += Cp437ToUtf8(video.Char(row, column));
    }
    out += '\n';
  }
  return out;
}

std::string DumpAttributes(const VideoMemory& video) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(VideoMemory::kRows * (VideoMemory::kColumns * 2 + 1));
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      std::uint8_t attr = video.Attr(row, column);
      out += kHex[attr >> 4];
      out += kHex[attr & 0x0F];
    }
    out += '\n';
  }
  return out;
}

}  // namespace tripex
