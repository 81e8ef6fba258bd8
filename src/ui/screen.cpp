// Screen primitives. Everything is drawn by writing character and attribute
// bytes straight into video memory. Rectangles are clipped to the 80 x 25
// screen so that a dialog placed near an edge can never write outside it, and
// WriteText stops at the last cell instead of running past the end.
#include "ui/screen.h"

#include <algorithm>
#include <cstdio>

#include "data/text_helpers.h"

namespace tripex {

namespace {

constexpr int kRows = VideoMemory::kRows;
constexpr int kColumns = VideoMemory::kColumns;
constexpr int kCells = kRows * kColumns;

constexpr char kBoxTopLeft = '\xD6';      // ╓
constexpr char kBoxTopRight = '\xB7';     // ╖
constexpr char kBoxBottomLeft = '\xD3';   // ╙
constexpr char kBoxBottomRight = '\xBD';  // ╜
constexpr char kBoxHorizontal = '\xC4';   // ─
constexpr char kBoxVertical = '\xBA';     // ║

// A rectangle cut down to the screen; empty when nothing of it is on screen.
struct Clipped {
  // Edges are 1-based and inclusive, so a single cell has top equal to bottom and left equal to
  // right. Crossed edges mean empty: columns 90 to 95 clip to left 90, right 80.
  int top, left, bottom, right;
  bool Empty() const { return top > bottom || left > right; }
};

Clipped Clip(int top, int left, int bottom, int right) {
  return {std::max(top, 1), std::max(left, 1), std::min(bottom, kRows), std::min(right, kColumns)};
}

// The test on each cell lets DrawBox pass frame positions such as row 0 or column 81; those cells
// are skipped and the rest of the frame still appears.
void PutCell(Toolkit& tk, int row, int column, char ch, std::uint8_t attr) {
  if (!VideoMemory::Contains(row, column)) return;
  VideoMemory& video = tk.Video();
  video.Char(row, column) = static_cast<std::uint8_t>(ch);
  video.Attr(row, column) = attr;
}

void BlankRow(Toolkit& tk, int row, int left, int right) {
  for (int column = left; column <= right; ++column) PutCell(tk, row, column, ' ', kScrollAttr);
}

// Copies characters and attributes together. Nothing is checked here, so callers must pass clipped
// coordinates. The 2 added to the end offset takes in both bytes of the right-hand cell.
void CopyRow(Toolkit& tk, int to_row, int from_row, int left, int right) {
  std::uint8_t* bytes = tk.Video().Bytes();
  std::copy(bytes + VideoMemory::Offset(from_row, left),
            bytes + VideoMemory::Offset(from_row, right) + 2,
            bytes + VideoMemory::Offset(to_row, left));
}

}  // namespace

ColourScheme MakeColourScheme(bool monochrome) {
  if (monochrome) return {15, 112, 15, kMonoUnderlineFg, kMonoUnderlineFg};
  return {27, 63, 31, kColumnAttr, kHotLetterFg};
}

void WriteText(Toolkit& tk, std::string_view text, int row, int column, std::uint8_t attr) {
  VideoMemory& video = tk.Video();
  std::uint8_t* bytes = video.Bytes();
  // Zero-based cell number counted across rows, which is what makes text wrap. Row 2, column 79
  // gives 80 + 78 = 158, so a third character lands in cell 160, which is row 3, column 1.
  long cell = static_cast<long>(row - 1) * kColumns + (column - 1);
  for (char ch : text) {
    if (cell >= kCells) break;
    // Text starting before the first cell loses its leading characters, but they still count, so
    // the remainder appears in its proper place.
    if (cell >= 0) {
      bytes[cell * 2] = static_cast<std::uint8_t>(ch);
      bytes[cell * 2 + 1] = attr;
    }
    ++cell;
  }
}

// The frame lies outside rows top to bottom, but its left side stands on column left itself and
// its right side on right + 1. With left 9 and right 20 the sides are at 9 and 21, and columns 10
// to 20 are blanked.
void DrawBox(Toolkit& tk, int top, int left, int bottom, int right) {
  const std::uint8_t attr = tk.Colours.frame;
  for (int column = left + 1; column <= right; ++column) {
    PutCell(tk, top - 1, column, kBoxHorizontal, attr);
    PutCell(tk, bottom + 1, column, kBoxHorizontal, attr);
  }
  PutCell(tk, top - 1, left, kBoxTopLeft, attr);
  PutCell(tk, top - 1, right + 1, kBoxTopRight, attr);
  PutCell(tk, bottom + 1, left, kBoxBottomLeft, attr);
  PutCell(tk, bottom + 1, right + 1, kBoxBottomRight, attr);
  for (int row = top; row <= bottom; ++row) {
    PutCell(tk, row, left, kBoxVertical, attr);
    for (int column = left + 1; column <= right; ++column) PutCell(tk, row, column, ' ', attr);
    PutCell(tk, row, right + 1, kBoxVertical, attr);
  }
}

void SaveRect(Toolkit& tk, int top, int left, int bottom, int right) {
  // An entry is pushed even when nothing of the rectangle is on screen, so
  // that every save still pairs with its restore.
  const Clipped clip = Clip(top, left, bottom, right);
  // The clipped edges are stored, not the requested ones, so RestoreRect can size its copy from
  // them without clipping again.
  SavedRect saved{clip.top, clip.left, clip.bottom, clip.right, {}};
  if (!clip.Empty()) {
    const std::uint8_t* bytes = tk.Video().Bytes();
    const std::size_t row_bytes = static_cast<std::size_t>(clip.right - clip.left + 1) * 2;
    saved.cells.reserve(row_bytes * static_cast<std::size_t>(clip.bottom - clip.top + 1));
    for (int row = clip.top; row <= clip.bottom; ++row) {
      const std::uint8_t* start = bytes + VideoMemory::Offset(row, clip.left);
      saved.cells.insert(saved.cells.end(), start, start + row_bytes);
    }
  }
  tk.ScreenSave.push_back(std::move(saved));
}

// Restores the most recent save, so nested windows must close in the reverse order of opening.
// With nothing saved it does nothing.
void RestoreRect(Toolkit& tk) {
  if (tk.ScreenSave.empty()) return;
  const SavedRect& saved = tk.ScreenSave.back();
  const Clipped clip{saved.top, saved.left, saved.bottom, saved.right};
  if (!clip.Empty()) {
    std::uint8_t* bytes = tk.Video().Bytes();
    const std::size_t row_bytes = static_cast<std::size_t>(clip.right - clip.left + 1) * 2;
    const std::uint8_t* from = saved.cells.data();
    for (int row = clip.top; row <= clip.bottom; ++row) {
      std::copy(from, from + row_bytes, bytes + VideoMemory::Offset(row, clip.left));
      from += row_bytes;
    }
  }
  // Popped last because saved refers to this entry until the copy is done. Entries without cells
  // are popped too.
  tk.ScreenSave.pop_back();
}

void ScrollUp(Toolkit& tk, int lines, int top, int left, int bottom, int right) {
  const Clipped clip = Clip(top, left, bottom, right);
  if (clip.Empty()) return;
  const int height = clip.bottom - clip.top + 1;
  // As with the BIOS service, 0 lines (or more than the window holds) clears it.
  if (lines <= 0 || lines >= height) lines = height;
  // Going from the top down, each row is read before it is overwritten. Scrolling rows 5 to 10 by
  // 2 copies 7 to 5 through 10 to 8, then blanks 9 and 10.
  for (int row = clip.top; row + lines <= clip.bottom; ++row) {
    CopyRow(tk, row, row + lines, clip.left, clip.right);
  }
  for (int row = clip.bottom - lines + 1; row <= clip.bottom; ++row) {
    BlankRow(tk, row, clip.left, clip.right);
  }
  // The console is told only when some rows survived; a cleared window moved nothing. A negative
  // count means up, a positive one down.
  if (lines < height) tk.console.RowsMoved({clip.top, clip.left, clip.bottom, clip.right, -lines});
}

void ScrollDown(Toolkit& tk, int lines, int top, int left, int bottom, int right) {
  const Clipped clip = Clip(top, left, bottom, right);
  if (clip.Empty()) return;
  const int height = clip.bottom - clip.top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  // Works from the bottom up, the reverse of ScrollUp; top-down order would overwrite rows before
  // they were copied.
  for (int row = clip.bottom; row - lines >= clip.top; --row) {
    CopyRow(tk, row, row - lines, clip.left, clip.right);
  }
  for (int row = clip.top; row < clip.top + lines; ++row) {
    BlankRow(tk, row, clip.left, clip.right);
  }
  if (lines < height) tk.console.RowsMoved({clip.top, clip.left, clip.bottom, clip.right, lines});
}

void Recolour(Toolkit& tk, int top, int left, int bottom, int right, std::uint8_t attr) {
  const Clipped clip = Clip(top, left, bottom, right);
  VideoMemory& video = tk.Video();
  // An empty clip needs no test, since crossed edges keep one of these loops from running.
  for (int row = clip.top; row <= clip.bottom; ++row) {
    for (int column = clip.left; column <= clip.right; ++column) video.Attr(row, column) = attr;
  }
}

// Returns the new attribute, or 0 when the position is off the screen.
std::uint8_t MarkHotLetter(Toolkit& tk, int row, int column) {
  if (!VideoMemory::Contains(row, column)) return 0;
  std::uint8_t& attr = tk.Video().Attr(row, column);
  // Keeps the background in the high four bits and replaces the foreground: 63 with hot letter 12
  // becomes 48 + 12 = 60.
  attr = static_cast<std::uint8_t>((attr / 16) * 16 + tk.Colours.hot_letter);
  return attr;
}

std::string ReadScreenRow(Toolkit& tk, int row) {
  if (row < 1 || row > kRows) return {};
  std::string text(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column) {
    text[column - 1] = static_cast<char>(tk.Video().Char(row, column));
  }
  // On a blank row the search gives npos, and adding 1 wraps it to 0, so the whole string is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void ShowStatusLine(Toolkit& tk, std::string_view text) {
  std::string line(text.substr(0, kColumns));
  // Padding to the full width wipes out whatever a longer earlier text left on the row.
  line.resize(kColumns, ' ');
  WriteText(tk, line, kRows, 1, tk.Colours.frame);
}

void PaintBackdrop(Toolkit& tk, std::string_view text) {
  // An empty text would never advance column, and the loop below would not end.
  if (!text.empty()) {
    // WriteText wraps each piece onto the next row and stops at the last
    // cell, so the pattern runs on without gaps to the end of row 25.
    int row = 1;
    int column = 1;
    const int length = static_cast<int>(text.size());
    while (row < kRows + 1) {
      WriteText(tk, text, row, column, tk.Colours.highlight);
      column += length;
      // A text longer than a row can cross several: 200 characters from column 1 give 201, then
      // 121, then 41, two rows further down.
      while (column > kColumns) {
        column -= kColumns;
        ++row;
      }
    }
  }
  // Drawn last because the pattern also fills row 25, which the status line must cover.
  ShowStatusLine(tk, text);
}

int PollKey(Toolkit& tk) {
  return tk.console.PollKey();
}

void WaitTicks(Toolkit& tk, int ticks) {
  if (ticks > 0) tk.console.WaitTicks(ticks);
}

std::string ClockText(Toolkit& tk) {
  // One reading serves all three parts, so they cannot straddle a change of minute or hour.
  const DateTime now = tk.console.Now();
  return TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

std::string DateText(Toolkit& tk) {
  const DateTime now = tk.console.Now();
  char year[8];
  // Clamping keeps the year to four digits, so it fits the buffer with its terminator.
  std::snprintf(year, sizeof year, "%04d", std::clamp(now.year, 0, 9999));
  return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + year;
}

}  // namespace tripex
