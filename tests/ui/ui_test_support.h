// Shared pieces for the toolkit's screen tests: a scripted console with a
// toolkit on it, a patterned screen to draw over, and ways to read cells back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/script_console.h"
#include "probe_console.h"
#include "ui/screen.h"

namespace tripex::ui_test {

using ::tripex::ProbeConsole;

// A console typing keys (in the --keys notation) and a Toolkit on it.
struct UiFixture {
  explicit UiFixture(const std::string& keys = "", DateTime now = DateTime{},
                     bool monochrome = false)
      : console(ParseKeyNotation(keys), now, monochrome), tk(console) {}

  ProbeConsole console;
  Toolkit tk;
};

// Fills the screen with varied characters and attributes, so that anything
// a dialog fails to put back shows up.
inline void FillPattern(VideoMemory& video) {
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      video.Char(row, column) = static_cast<std::uint8_t>('!' + (row * 7 + column) % 90);
      video.Attr(row, column) = static_cast<std::uint8_t>((row * 13 + column * 5) % 256);
    }
  }
}

// All bytes of video memory, for before-and-after comparisons.
inline std::vector<std::uint8_t> VideoBytes(const VideoMemory& video) {
  return {video.Bytes(), video.Bytes() + VideoMemory::kBytes};
}

// The characters of rows top..bottom, columns left..right as UTF-8, rows
// ended by "\n", so that a box compares with a multi-line literal.
inline std::string ScreenText(const VideoMemory& video, int top, int left, int bottom, int right) {
  std::string text;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      text += Cp437ToUtf8(video.Char(row, column));
    }
    text += '\n';
  }
  return text;
}

// The characters of one row, columns left..right, as they stand (code page 437).
inline std::string RowText(const VideoMemory& video, int row, int left, int right) {
  std::string text;
  for (int column = left; column <= right; ++column) {
    text += static_cast<char>(video.Char(row, column));
  }
  return text;
}

// The length characters of a row from column on.
inline std::string TextAt(const VideoMemory& video, int row, int column, int length) {
  return RowText(video, row, column, column + length - 1);
}

}  // namespace tripex::ui_test
