// The terminal's side of presenting the screen: from what the terminal shows
// (a shadow copy kept here) and the next frame, the bytes that bring the one
// to the other, over the terminal's own terminfo strings. It writes nothing
// itself: the terminal console gathers the capabilities and sends the bytes
// in one write. Internal to the platform.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/video_memory.h"

namespace tripex {

// A terminal's terminfo strings as tigetstr gives them, parameters and
// padding included; empty where the terminal has none.
struct TerminalCapabilities {
  std::string cursor_address;       // cup
  std::string column_address;       // hpa
  std::string row_address;          // vpa
  std::string carriage_return;      // cr
  std::string cursor_right;         // cuf1
  std::string cursor_left;          // cub1
  std::string cursor_up;            // cuu1
  std::string cursor_down;          // cud1
  std::string parm_right;           // cuf
  std::string parm_left;            // cub
  std::string parm_up;              // cuu
  std::string parm_down;            // cud
  std::string clear_screen;         // clear
  std::string clr_eol;              // el
  std::string erase_chars;          // ech
  std::string exit_attributes;      // sgr0
  std::string enter_bold;           // bold
  std::string enter_reverse;        // rev
  std::string enter_underline;      // smul
  std::string enter_line_drawing;   // smacs
  std::string exit_line_drawing;    // rmacs
  std::string set_foreground;       // setaf, else setf
  std::string set_background;       // setab, else setb
  bool blue_first_colours = false;  // true: the setf/setb numbering
  std::string cursor_invisible;     // civis
  std::string cursor_normal;        // cnorm
  std::string cursor_very_visible;  // cvvis
  std::string cursor_style;         // Ss
  std::string auto_margins_off;     // rmam
  std::string auto_margins_on;      // smam
  bool back_colour_erase = false;   // bce
  bool auto_right_margin = false;   // am
  bool eat_newline_glitch = false;  // xenl
  // A line feed also returns the carriage (the driver's ONLCR).
  bool newline_returns = false;
  // The terminal recognises the left/right margin mode (DECLRMM), as it
  // answered at start, so that a rectangle of it can scroll on its own.
  bool left_right_margins = false;
  ColourDepth depth = ColourDepth::kNone;
};

// The hardware cursor as the screens want it.
enum class CursorLook { kHidden, kUnderline, kBlock };
struct CursorWanted {
  CursorLook look = CursorLook::kHidden;
  int row = 1;  // 1-based cell of the screen
  int column = 1;
};

// How a cell looks on the terminal. A blank shows only its background (the
// foreground when reversed) and its underline, so what it does not show is
// left out: its foreground is kAnyColour and it is not bold. Colour -1 is the
// terminal's own, which only the monochrome scheme uses.
constexpr int kAnyColour = -2;
struct CellLook {
  char32_t glyph = U' ';
  int foreground = kAnyColour;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const CellLook&) const = default;
};
CellLook CellLookOf(std::uint8_t ch, std::uint8_t attr, ColourDepth depth);

class ScreenWriter {
 public:
  // glyphs: what each screen character is sent as (UTF-8 unless the
  // terminal's character set is another).
  explicit ScreenWriter(TerminalCapabilities capabilities, GlyphTable glyphs = GlyphTable());

  // The terminal's size in lines and columns; the screen is centred on a
  // larger one. Any resize leaves the terminal's contents unknown, even one
  // back to the size it had: the next frame clears and repaints.
  void Resize(int lines, int columns);
  // Forgets everything about the terminal (another program used it): the
  // next frame sets the attributes and the cursor anew, then repaints.
  void Forget();

  // Rows of video memory moved since the last frame, in this order. Where
  // the terminal has left and right margins the next frame may scroll them
  // on the terminal first, when what it shows bears that out and it saves
  // bytes; elsewhere the hint is ignored.
  void RowsMoved(const MovedRows& moved);

  // The bytes that make the terminal show video and the cursor.
  std::string Frame(const VideoMemory& video, const CursorWanted& cursor);

  // True once a cursor style was sent, which the terminal keeps until reset.
  bool CursorStyleSent() const { return cursor_style_sent_; }

  // True while the terminal is smaller than the screen: it shows only the
  // request to enlarge it.
  bool TooSmall() const;

 private:
  struct Pen {
    bool known = false;
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    int line_drawing = -1;  // the line-drawing set: 1 on, 0 off, -1 unknown
  };
  struct Position {
    int line = -1;  // 0-based on the terminal; -1: unknown
    int column = -1;
  };
  struct Shown {
    CellLook look;
    bool known = false;
  };

  void Repaint(std::string& out);
  // The rows moved since the last frame scrolled on the terminal where that
  // pays; draw[row - 1] is set for each row the terminal then shows anew.
  void ScrollMovedRows(std::array<bool, VideoMemory::kRows>& draw, std::string& out);
  bool ScrollPays(const MovedRows& moved, const CellLook& blank, std::size_t cost) const;
  void Scroll(const MovedRows& moved, const CellLook& blank);
  std::string ScrollSequence(const MovedRows& moved) const;
  void ShowEnlarge(std::string& out);
  void DrawRow(int row, std::string& out);
  int TrailingEraseStart(int row) const;
  std::size_t RewriteCost(int row, int from, int to) const;
  bool Erasable(const CellLook& look) const;
  bool ErasableToLineEnd(const CellLook& look) const;
  std::string PenChange(Pen& pen, const CellLook& look) const;
  // One way of moving along a line or down a column: a string sent times
  // over, or a capability expanded; cost is its length in bytes.
  struct Step {
    static constexpr std::size_t kNoWay = static_cast<std::size_t>(-1);
    const std::string* repeated = nullptr;
    int times = 0;
    std::string expanded;
    std::size_t cost = kNoWay;

    static Step Repeated(const std::string& text, int times);
    static Step Expanded(const std::string& capability, int first = 0, int second = 0);
    bool Possible() const { return cost != kNoWay; }
    void AppendTo(std::string& out) const;
  };
  // A move to a cell: up to three steps, one after the other.
  struct MovePlan {
    Step steps[3];
    int count = 0;
    std::size_t cost = Step::kNoWay;

    // The steps, or no way when one of them is none.
    static MovePlan Of(std::initializer_list<const Step*> steps);
    bool Possible() const { return cost != Step::kNoWay; }
    void AppendTo(std::string& out) const;
  };

  // The line-drawing set switched on or off as a glyph needs it.
  std::string LineDrawingChange(Pen& pen, bool line_drawing) const;
  std::size_t GlyphCost(Pen& pen, char32_t glyph) const;
  void MoveTo(int line, int column, std::string& out);
  void ReachCell(int row, int column, std::string& out);
  MovePlan Move(int line, int column) const;
  Step Horizontal(int from, int to) const;
  Step Vertical(int from, int to) const;
  void PutCell(int row, int column, std::string& out);
  void PlaceCursor(const CursorWanted& cursor, std::string& out);
  CellLook& NextAt(int row, int column) { return next_[Index(row, column)]; }
  const CellLook& NextAt(int row, int column) const { return next_[Index(row, column)]; }
  Shown& ShownAt(int row, int column) { return shown_[Index(row, column)]; }
  const Shown& ShownAt(int row, int column) const { return shown_[Index(row, column)]; }
  bool Changed(int row, int column) const {
    const Shown& shown = ShownAt(row, column);
    return !shown.known || !(shown.look == NextAt(row, column));
  }
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * VideoMemory::kColumns + column - 1);
  }
  int LineOf(int row) const { return top_ + row - 1; }
  int ColumnOf(int column) const { return left_ + column - 1; }

  TerminalCapabilities caps_;
  GlyphTable glyphs_;
  // sgr0 also ends the line-drawing set (xterm's and the VT100's do).
  bool attributes_off_ends_line_drawing_ = false;
  int lines_ = VideoMemory::kRows;
  int columns_ = VideoMemory::kColumns;
  int top_ = 0;
  int left_ = 0;
  bool valid_ = false;
  bool enlarge_shown_ = false;
  Pen pen_;
  Position at_;
  int cursor_shown_ = -1;  // -1 unknown, else a CursorLook
  bool cursor_style_sent_ = false;
  // The moves told since the last frame; more than fit are dropped, and the
  // next frame draws the rows as it would without.
  static constexpr int kMovesKept = 4;
  std::array<MovedRows, kMovesKept> moves_{};
  int move_count_ = 0;
  bool moves_lost_ = false;
  // The frame being drawn, as looks.
  std::array<CellLook, VideoMemory::kRows * VideoMemory::kColumns> next_{};
  std::array<Shown, VideoMemory::kRows * VideoMemory::kColumns> shown_{};
  // The colours of each attribute on this terminal, and the video memory of
  // the last frame drawn.
  std::array<CellLook, 256> attribute_looks_{};
  std::array<std::uint8_t, VideoMemory::kBytes> last_frame_{};
};

// Expands a terminfo string with up to two parameters, padding left out.
std::string ExpandCapability(const std::string& capability, int first = 0, int second = 0);

// Joins the attribute sequences of one pen change ("ESC [ 1 m", "ESC [ 34 m")
// into a single one ("ESC [ 1 ; 34 m"); any other bytes go first, in order.
std::string CombineAttributeSequences(const std::string& sequences);

}  // namespace tripex
