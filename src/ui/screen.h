// The text-screen toolkit's shared state and its primitives: writing text,
// boxes, saved rectangles, scrolling, recolouring, the status line and the
// backdrop, all straight into video memory; plus polling keys and waiting.
// Coordinates are 1-based and inclusive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace tripex {

struct Calendar;

// Fixed attributes that do not follow the scheme.
constexpr std::uint8_t kFillAttr = 31;     // the start-up screen fill
constexpr std::uint8_t kScrollAttr = 27;   // blank lines made by scrolling
constexpr std::uint8_t kHotLetterFg = 12;  // hot letters in colour: bright red
constexpr std::uint8_t kColumnAttr = 112;  // the grid's current column in colour

// A monochrome display underlines foreground 1; bright it is 9. Its bar is
// reverse video already, so the current column and hot letters are marked by
// underlining instead of by colour.
constexpr std::uint8_t kMonoUnderlineFg = 9;

struct ColourScheme {
  std::uint8_t normal = 27;
  std::uint8_t highlight = 63;
  std::uint8_t frame = 31;
  std::uint8_t column = kColumnAttr;       // the grid's current column under the bar
  std::uint8_t hot_letter = kHotLetterFg;  // foreground of a hot letter
};

// Monochrome: 15, 112, 15, column 9, hot letters 9. Colour: 27, 63, 31,
// column 112, hot letters 12.
ColourScheme MakeColourScheme(bool monochrome);

// One saved rectangle of the ScreenSave stack.
struct SavedRect {
  int top = 0, left = 0, bottom = 0, right = 0;
  std::vector<std::uint8_t> cells;  // character and attribute pairs, row by row
};

// Where NextListItem stands in the list it is walking.
struct ListWalk {
  std::string list;
  std::size_t position = 0;
  bool returned_last = false;
};

// The toolkit's shared values and the screen. One per run; tests make fresh ones.
struct Toolkit {
  explicit Toolkit(Console& console_in)
      : console(console_in), Colours(MakeColourScheme(console_in.Monochrome())) {}

  Console& console;
  ColourScheme Colours;
  std::vector<SavedRect> ScreenSave;

  // The key that ended the last dialog or browser as one character code
  // (Enter 13, Esc 27, an extended key its scan code); -1 when empty.
  int KeyCode = -1;
  bool FieldChanged = false;
  // The expense grid's current column 1-5; it keeps its value after the
  // grid closes.
  int CurrentColumn = 0;

  // The last pop-up menu's answer: the number chosen (0 after Esc) and its text.
  int MenuChoice = 0;
  std::string MenuChoiceText;
  ListWalk NextList;
  // The working year's calendar, for stepping dates in the line editor. The
  // shell points it at its own; unset, February has 28 days.
  const Calendar* Dates = nullptr;

  VideoMemory& Video() { return console.Video(); }
};

// Writes text from (row, column) on; past column 80 it goes on at column 1 of
// the next row. Nothing is written past the end of the screen.
void WriteText(Toolkit& tk, std::string_view text, int row, int column, std::uint8_t attr);
void DrawBox(Toolkit& tk, int top, int left, int bottom, int right);
// Rectangles reaching off the screen are clipped; the stack has no fixed depth.
void SaveRect(Toolkit& tk, int top, int left, int bottom, int right);
void RestoreRect(Toolkit& tk);
void ScrollUp(Toolkit& tk, int lines, int top, int left, int bottom, int right);
void ScrollDown(Toolkit& tk, int lines, int top, int left, int bottom, int right);
void Recolour(Toolkit& tk, int top, int left, int bottom, int right, std::uint8_t attr);
std::uint8_t MarkHotLetter(Toolkit& tk, int row, int column);
std::string ReadScreenRow(Toolkit& tk, int row);
void ShowStatusLine(Toolkit& tk, std::string_view text);
void PaintBackdrop(Toolkit& tk, std::string_view text);
int PollKey(Toolkit& tk);
void WaitTicks(Toolkit& tk, int ticks);

// The current time as "HH:MM:SS".
std::string ClockText(Toolkit& tk);
// The current date as "MM-DD-YYYY".
std::string DateText(Toolkit& tk);

}  // namespace tripex
