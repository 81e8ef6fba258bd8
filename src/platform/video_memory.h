// Text video memory: 25 rows of 80 cells, each a code page 437 character byte
// followed by an attribute byte (background in the high nibble, foreground in
// the low one; blinking is off, so backgrounds 8-15 are bright).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tripex {

class VideoMemory {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr std::size_t kBytes = kRows * kColumns * 2;

  VideoMemory() { Clear(); }

  // Cell (row, column), both 1-based, at offset (row-1)*160 + (column-1)*2.
  static constexpr std::size_t Offset(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns * 2 + (column - 1) * 2);
  }
  static constexpr bool Contains(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }

  std::uint8_t& Char(int row, int column) { return bytes_[Offset(row, column)]; }
  std::uint8_t& Attr(int row, int column) { return bytes_[Offset(row, column) + 1]; }
  std::uint8_t Char(int row, int column) const { return bytes_[Offset(row, column)]; }
  std::uint8_t Attr(int row, int column) const { return bytes_[Offset(row, column) + 1]; }

  std::uint8_t* Bytes() { return bytes_.data(); }
  const std::uint8_t* Bytes() const { return bytes_.data(); }

  void Clear(std::uint8_t attr = 0x07) {
    for (std::size_t i = 0; i < kBytes; i += 2) {
      bytes_[i] = ' ';
      bytes_[i + 1] = attr;
    }
  }

 private:
  std::array<std::uint8_t, kBytes> bytes_{};
};

// Rows top..bottom of the rectangle left..right (1-based, inclusive) whose
// cells have moved by rows: up when negative, down when positive, as a
// scroll moves them; the rows moved in are blank.
struct MovedRows {
  int top = 1;
  int left = 1;
  int bottom = VideoMemory::kRows;
  int right = VideoMemory::kColumns;
  int by = 0;
  bool operator==(const MovedRows&) const = default;
};

}  // namespace tripex
