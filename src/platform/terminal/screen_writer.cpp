// Writing the screen's changes to a terminal in as few bytes as its terminfo
// strings allow. What the terminal shows is kept here cell by cell, with the
// attributes it is set to and where its cursor stands, so each frame sends
// only the cells that differ: a row's changes go out as runs, the unchanged
// cells between two runs rewritten where that is shorter than moving over
// them, blanks erased where the erase is shorter, the attribute sequences of
// one change joined into one, and every move the shortest of the terminal's
// ways (absolute, a column or line address, relative, or single steps).
// Only ncurses' terminfo layer is used here, to expand the strings.
#define NCURSES_NOMACROS
#include "platform/terminal/screen_writer.h"

#include <curses.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace tripex {
namespace {

constexpr char kEnlargeText[] = "Please enlarge the window to 80 x 25";
constexpr char kEnlargeHow[] = "resize the window or start with xterm -geometry 80x25";

// Terminfo padding ("$<5>", "$<2*/>") is for real serial lines; a terminal
// emulator needs none.
std::string WithoutPadding(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      std::size_t end = text.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void AppendUtf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::size_t Utf8Length(char32_t code_point) {
  return code_point < 0x80 ? 1 : code_point < 0x800 ? 2 : 3;
}

// The setf/setb colour numbers count blue first, as the PC does.
int BlueFirst(int colour) {
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[colour & 7] + (colour & 8);
}

}  // namespace

namespace {

// The common form of a parameterised capability ("\E[%i%p1%d;%p2%dH"):
// text, %i, %p1, %p2, %d and %%, nothing else. A frame expands dozens of
// them, which tiparm does through printf at many times the cost. Anything
// else (a condition, arithmetic, padding) is left to tiparm: false.
bool ExpandPlainly(const std::string& capability, int first, int second, std::string& out) {
  int parameters[2] = {first, second};
  int stack[2] = {0, 0};
  int depth = 0;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    const char c = capability[i];
    if (c == '$' && i + 1 < capability.size() && capability[i + 1] == '<') return false;
    if (c != '%') {
      out += c;
      continue;
    }
    if (++i >= capability.size()) return false;
    const char code = capability[i];
    if (code == '%') {
      out += '%';
    } else if (code == 'i') {
      ++parameters[0];
      ++parameters[1];
    } else if (code == 'p' && i + 1 < capability.size() &&
               (capability[i + 1] == '1' || capability[i + 1] == '2') && depth < 2) {
      stack[depth++] = parameters[capability[++i] - '1'];
    } else if (code == 'd' && depth > 0) {
      const int value = stack[--depth];
      if (value < 0) return false;
      char digits[12];
      const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
      if (error != std::errc()) return false;
      out.append(digits, end);
    } else {
      return false;
    }
  }
  return depth == 0;
}

}  // namespace

std::string ExpandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  std::string plain;
  if (ExpandPlainly(capability, first, second, plain)) return plain;
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : WithoutPadding(expanded);
}

std::string CombineAttributeSequences(const std::string& sequences) {
  std::string others;
  std::string parameters;
  int joined = 0;
  std::size_t i = 0;
  while (i < sequences.size()) {
    if (sequences[i] == '\033' && i + 1 < sequences.size() && sequences[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < sequences.size() &&
             ((sequences[end] >= '0' && sequences[end] <= '9') || sequences[end] == ';'))
        ++end;
      if (end < sequences.size() && sequences[end] == 'm') {
        std::string these = sequences.substr(i + 2, end - i - 2);
        if (joined++ > 0) parameters += ';';
        parameters += these.empty() ? "0" : these;
        i = end + 1;
        continue;
      }
    }
    others += sequences[i++];
  }
  if (joined == 0) return others;
  if (parameters == "0") parameters.clear();
  return others + "\033[" + parameters + "m";
}

namespace {

// How an attribute looks on a terminal of depth, for a cell that is no blank.
CellLook AttributeLook(std::uint8_t attr, ColourDepth depth) {
  const TerminalColours colours = TerminalColoursOf(attr, depth);
  CellLook look;
  if (depth != ColourDepth::kNone) {
    look.foreground = colours.foreground;
    look.background = colours.background;
  } else {
    look.foreground = -1;
  }
  look.bold = colours.bold;
  look.reverse = colours.reverse;
  look.underline = colours.underline;
  return look;
}

CellLook WithGlyph(CellLook look, std::uint8_t ch) {
  look.glyph = Cp437ToUnicode(ch);
  if (look.glyph == U' ' && !look.reverse) {
    look.foreground = kAnyColour;
    look.bold = false;
  }
  return look;
}

}  // namespace

CellLook CellLookOf(std::uint8_t ch, std::uint8_t attr, ColourDepth depth) {
  return WithGlyph(AttributeLook(attr, depth), ch);
}

ScreenWriter::ScreenWriter(TerminalCapabilities capabilities, GlyphTable glyphs)
    : caps_(std::move(capabilities)), glyphs_(std::move(glyphs)) {
  // The colours of the 256 attributes, worked out once for the terminal.
  for (int attr = 0; attr < 256; ++attr) {
    attribute_looks_[static_cast<std::size_t>(attr)] =
        AttributeLook(static_cast<std::uint8_t>(attr), caps_.depth);
  }
  // The strings without parameters are sent as they are.
  for (std::string* text :
       {&caps_.carriage_return, &caps_.cursor_right, &caps_.cursor_left, &caps_.cursor_up,
        &caps_.cursor_down, &caps_.clear_screen, &caps_.clr_eol, &caps_.exit_attributes,
        &caps_.enter_bold, &caps_.enter_reverse, &caps_.enter_underline, &caps_.enter_line_drawing,
        &caps_.exit_line_drawing, &caps_.cursor_invisible, &caps_.cursor_normal,
        &caps_.cursor_very_visible, &caps_.auto_margins_off, &caps_.auto_margins_on}) {
    *text = WithoutPadding(*text);
  }
  // A terminal that cannot switch sets gets the ASCII shapes instead.
  if (caps_.enter_line_drawing.empty() || caps_.exit_line_drawing.empty())
    glyphs_.DropLineDrawing();
  attributes_off_ends_line_drawing_ =
      !caps_.exit_line_drawing.empty() &&
      caps_.exit_attributes.find(caps_.exit_line_drawing) != std::string::npos;
}

void ScreenWriter::Resize(int lines, int columns) {
  lines_ = lines;
  columns_ = columns;
  top_ = TooSmall() ? 0 : (lines - VideoMemory::kRows) / 2;
  left_ = TooSmall() ? 0 : (columns - VideoMemory::kColumns) / 2;
  valid_ = false;
  enlarge_shown_ = false;
  at_ = Position();
}

void ScreenWriter::Forget() {
  valid_ = false;
  enlarge_shown_ = false;
  at_ = Position();
  pen_ = Pen();
  cursor_shown_ = -1;
}

bool ScreenWriter::TooSmall() const {
  return lines_ < VideoMemory::kRows || columns_ < VideoMemory::kColumns;
}

void ScreenWriter::RowsMoved(const MovedRows& moved) {
  if (!caps_.left_right_margins || moves_lost_) return;
  const int height = moved.bottom - moved.top + 1;
  const int by = moved.by < 0 ? -moved.by : moved.by;
  if (moved.top < 1 || moved.bottom > VideoMemory::kRows || moved.left < 1 ||
      moved.right > VideoMemory::kColumns || moved.left > moved.right || by == 0 || by >= height) {
    moves_lost_ = true;
    return;
  }
  // Moves of one rectangle add up; rows that moved back need no scroll.
  if (move_count_ > 0) {
    MovedRows& last = moves_[static_cast<std::size_t>(move_count_ - 1)];
    if (last.top == moved.top && last.left == moved.left && last.bottom == moved.bottom &&
        last.right == moved.right) {
      last.by += moved.by;
      if (last.by == 0) --move_count_;
      if (last.by >= height || -last.by >= height) moves_lost_ = true;
      return;
    }
  }
  if (move_count_ == kMovesKept) {
    moves_lost_ = true;
    return;
  }
  moves_[static_cast<std::size_t>(move_count_++)] = moved;
}

std::string ScreenWriter::Frame(const VideoMemory& video, const CursorWanted& cursor) {
  std::string out;
  if (TooSmall()) {
    move_count_ = 0;
    moves_lost_ = false;
    if (!enlarge_shown_) ShowEnlarge(out);
    PlaceCursor(CursorWanted(), out);
    return out;
  }
  const bool repainted = !valid_;
  if (repainted) Repaint(out);
  constexpr std::size_t kRowBytes = VideoMemory::kColumns * 2;
  std::array<bool, VideoMemory::kRows> draw{};
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    const std::size_t offset = static_cast<std::size_t>(row - 1) * kRowBytes;
    const std::uint8_t* bytes = video.Bytes() + offset;
    // Every row drawn is shown whole, so one whose bytes are the last
    // frame's needs no work.
    if (!repainted && std::memcmp(bytes, last_frame_.data() + offset, kRowBytes) == 0) continue;
    std::memcpy(last_frame_.data() + offset, bytes, kRowBytes);
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      NextAt(row, column) =
          WithGlyph(attribute_looks_[video.Attr(row, column)], video.Char(row, column));
    }
    draw[static_cast<std::size_t>(row - 1)] = true;
  }
  if (!repainted) ScrollMovedRows(draw, out);
  move_count_ = 0;
  moves_lost_ = false;
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    if (draw[static_cast<std::size_t>(row - 1)]) DrawRow(row, out);
  }
  PlaceCursor(cursor, out);
  return out;
}

// Each move told is weighed against what the terminal shows: scrolled, the
// rectangle must need fewer cells drawn by more than the scroll's own bytes
// (a cell drawn costs a byte at least), so a hint that does not match the
// screen is never sent. The shadow copy is then moved as the terminal moved
// its cells, the rows brought in blank in the colour the frame wants there
// where the terminal erases in colours, and the frame draws what still
// differs.
void ScreenWriter::ScrollMovedRows(std::array<bool, VideoMemory::kRows>& draw, std::string& out) {
  if (moves_lost_ || caps_.cursor_address.empty()) return;
  for (int i = 0; i < move_count_; ++i) {
    const MovedRows& moved = moves_[static_cast<std::size_t>(i)];
    const int first_new = moved.by < 0 ? moved.bottom + moved.by + 1 : moved.top;
    const CellLook& wanted = NextAt(first_new, moved.left);
    const CellLook blank =
        Erasable(wanted) ? wanted : CellLook{U' ', kAnyColour, -1, false, false, false};
    Pen pen = pen_;
    const std::string pen_change = PenChange(pen, blank);
    const std::string sequence = ScrollSequence(moved);
    if (!ScrollPays(moved, blank, pen_change.size() + sequence.size())) continue;
    out += pen_change;
    pen_ = pen;
    out += sequence;
    Scroll(moved, blank);
    for (int row = moved.top; row <= moved.bottom; ++row)
      draw[static_cast<std::size_t>(row - 1)] = true;
  }
}

bool ScreenWriter::ScrollPays(const MovedRows& moved, const CellLook& blank,
                              std::size_t cost) const {
  std::size_t without = 0;
  std::size_t with = 0;
  for (int row = moved.top; row <= moved.bottom; ++row) {
    const int from = row - moved.by;
    const bool moved_in = from < moved.top || from > moved.bottom;
    for (int column = moved.left; column <= moved.right; ++column) {
      const CellLook& next = NextAt(row, column);
      if (Changed(row, column)) ++without;
      if (moved_in) {
        if (!(blank == next)) ++with;
      } else {
        const Shown& shown = ShownAt(from, column);
        if (!shown.known || !(shown.look == next)) ++with;
      }
    }
  }
  return without > with + cost;
}

// Margins round the rectangle (DECSLRM works only while DECLRMM is set),
// the cursor on its last line and a line feed to scroll it up, or on its
// first and a reverse index to scroll it down; then the whole screen again.
// A line feed the driver turns into a return and a line feed stays inside
// the margins. Where the cursor is after that is left unknown.
std::string ScreenWriter::ScrollSequence(const MovedRows& moved) const {
  std::string sequence = "\033[?69h\033[";
  sequence += std::to_string(LineOf(moved.top) + 1);
  sequence += ';';
  sequence += std::to_string(LineOf(moved.bottom) + 1);
  sequence += "r\033[";
  sequence += std::to_string(ColumnOf(moved.left) + 1);
  sequence += ';';
  sequence += std::to_string(ColumnOf(moved.right) + 1);
  sequence += 's';
  sequence += ExpandCapability(
      caps_.cursor_address, LineOf(moved.by < 0 ? moved.bottom : moved.top), ColumnOf(moved.left));
  const int times = moved.by < 0 ? -moved.by : moved.by;
  for (int i = 0; i < times; ++i) sequence += moved.by < 0 ? "\n" : "\033M";
  sequence += "\033[r\033[s\033[?69l";
  return sequence;
}

// The shadow copy as the terminal shows it after the scroll.
void ScreenWriter::Scroll(const MovedRows& moved, const CellLook& blank) {
  const auto shift_row = [&](int row) {
    const int from = row - moved.by;
    for (int column = moved.left; column <= moved.right; ++column) {
      ShownAt(row, column) =
          from < moved.top || from > moved.bottom ? Shown{blank, true} : ShownAt(from, column);
    }
  };
  if (moved.by < 0) {
    for (int row = moved.top; row <= moved.bottom; ++row) shift_row(row);
  } else {
    for (int row = moved.bottom; row >= moved.top; --row) shift_row(row);
  }
  at_ = Position();
}

// Attributes off and the screen cleared: every cell is then a plain blank.
void ScreenWriter::Repaint(std::string& out) {
  pen_ = Pen();
  out += PenChange(pen_, CellLook{U' ', kAnyColour, -1, false, false, false});
  out += caps_.clear_screen;
  at_ = caps_.clear_screen.empty() ? Position() : Position{0, 0};
  for (Shown& shown : shown_) {
    shown.look = CellLook{U' ', kAnyColour, -1, false, false, false};
    shown.known = !caps_.clear_screen.empty();
  }
  valid_ = true;
}

// The request names the size the terminal has, and how to get the one it needs.
void ScreenWriter::ShowEnlarge(std::string& out) {
  pen_ = Pen();
  out += PenChange(pen_, CellLook{U' ', kAnyColour, -1, false, false, false});
  out += caps_.clear_screen;
  const std::string lines[] = {std::string(kEnlargeText) + " (now " + std::to_string(columns_) +
                                   " x " + std::to_string(lines_) + ")",
                               kEnlargeHow};
  const auto width = static_cast<std::size_t>(std::max(columns_, 0));
  at_ = caps_.clear_screen.empty() ? Position() : Position{0, 0};
  for (int line = 0; line < 2 && line < lines_; ++line) {
    MoveTo(line, 0, out);
    out += lines[line].substr(0, width);
    at_ = Position();
  }
  at_ = Position();
  enlarge_shown_ = true;
  valid_ = false;
}

bool ScreenWriter::Erasable(const CellLook& look) const {
  // An erase fills with the current background where the terminal has bce,
  // else with its own.
  return look.glyph == U' ' && !look.reverse && !look.underline &&
         (caps_.back_colour_erase || look.background == -1);
}

bool ScreenWriter::ErasableToLineEnd(const CellLook& look) const {
  // Only plain blanks: an erase to the end of the line also reaches the
  // cells right of the screen, and a coloured erase at a line's end is lost
  // to tmux's capture-pane (it keeps no record of erased cells after the
  // last written one), which the terminal tests read.
  return Erasable(look) && look.background == -1;
}

// The column from which the row's changes at its end are best erased to the
// end of the line, or 0.
int ScreenWriter::TrailingEraseStart(int row) const {
  constexpr int kLast = VideoMemory::kColumns;
  if (caps_.clr_eol.empty() || !ErasableToLineEnd(NextAt(row, kLast))) return 0;
  const CellLook& tail = NextAt(row, kLast);
  int start = kLast;
  while (start > 1 && NextAt(row, start - 1) == tail) --start;
  while (start <= kLast && !Changed(row, start)) ++start;
  if (start > kLast) return 0;
  // Writing the blanks instead costs a byte each.
  return static_cast<std::size_t>(kLast - start + 1) > caps_.clr_eol.size() ? start : 0;
}

// The bytes of writing cells from..to of the row as they are to be, with the
// pen as it stands.
std::size_t ScreenWriter::RewriteCost(int row, int from, int to) const {
  Pen pen = pen_;
  std::size_t cost = 0;
  for (int column = from; column <= to; ++column) {
    const CellLook& look = NextAt(row, column);
    cost += PenChange(pen, look).size();
    cost += GlyphCost(pen, look.glyph);
  }
  return cost;
}

// Reaches a changed cell of row: over the unchanged ones before it where
// that is shorter than a move.
void ScreenWriter::ReachCell(int row, int column, std::string& out) {
  const int line = LineOf(row);
  const int from = at_.line == line ? at_.column - left_ + 1 : 0;
  if (from >= 1 && from < column &&
      RewriteCost(row, from, column - 1) <= Move(line, ColumnOf(column)).cost) {
    for (int gap = from; gap < column; ++gap) PutCell(row, gap, out);
  } else {
    MoveTo(line, ColumnOf(column), out);
  }
}

std::size_t ScreenWriter::GlyphCost(Pen& pen, char32_t glyph) const {
  if (glyphs_.IsUtf8()) return Utf8Length(glyph);
  const GlyphOutput& output = glyphs_.Of(glyph);
  return LineDrawingChange(pen, output.line_drawing).size() + output.bytes.size();
}

std::string ScreenWriter::LineDrawingChange(Pen& pen, bool line_drawing) const {
  if (!glyphs_.UsesLineDrawing()) return {};
  const int wanted = line_drawing ? 1 : 0;
  if (pen.line_drawing == wanted) return {};
  pen.line_drawing = wanted;
  return line_drawing ? caps_.enter_line_drawing : caps_.exit_line_drawing;
}

void ScreenWriter::DrawRow(int row, std::string& out) {
  constexpr int kLast = VideoMemory::kColumns;
  const int erase_from = TrailingEraseStart(row);
  const int last = erase_from > 0 ? erase_from - 1 : kLast;
  int column = 1;
  while (column <= last && !Changed(row, column)) ++column;
  while (column <= last) {
    ReachCell(row, column, out);
    // A run of blanks alike may be erased and stepped over.
    const CellLook& look = NextAt(row, column);
    int run = 1;
    while (column + run <= last && NextAt(row, column + run) == look) ++run;
    const bool to_line_end = ColumnOf(column + run - 1) == columns_ - 1;
    if (run > 1 && !caps_.erase_chars.empty() &&
        (to_line_end ? ErasableToLineEnd(look) : Erasable(look))) {
      Pen erase_pen = pen_;
      Pen write_pen = pen_;
      const std::string erase =
          PenChange(erase_pen, look) + ExpandCapability(caps_.erase_chars, run);
      const Step along = Horizontal(0, run);
      const std::size_t step = along.Possible() ? along.cost : 99;
      if (erase.size() + step < PenChange(write_pen, look).size() + static_cast<std::size_t>(run)) {
        out += erase;
        pen_ = erase_pen;
        for (int i = 0; i < run; ++i) ShownAt(row, column + i) = Shown{look, true};
        column += run;
        while (column <= last && !Changed(row, column)) ++column;
        continue;
      }
    }
    PutCell(row, column, out);
    ++column;
    while (column <= last && !Changed(row, column)) ++column;
  }
  if (erase_from > 0) {
    const CellLook tail = NextAt(row, kLast);
    ReachCell(row, erase_from, out);
    out += PenChange(pen_, tail);
    out += caps_.clr_eol;
    for (int c = erase_from; c <= kLast; ++c) ShownAt(row, c) = Shown{tail, true};
  }
}

void ScreenWriter::PutCell(int row, int column, std::string& out) {
  const CellLook& look = NextAt(row, column);
  const int line = LineOf(row);
  const int terminal_column = ColumnOf(column);
  // The last cell of a terminal that wraps at once would scroll the screen.
  const bool corner = line == lines_ - 1 && terminal_column == columns_ - 1 &&
                      caps_.auto_right_margin && !caps_.eat_newline_glitch;
  if (corner && (caps_.auto_margins_off.empty() || caps_.auto_margins_on.empty())) {
    ShownAt(row, column) = Shown{look, true};
    return;
  }
  out += PenChange(pen_, look);
  if (corner) out += caps_.auto_margins_off;
  if (glyphs_.IsUtf8()) {
    AppendUtf8(look.glyph, out);
  } else {
    const GlyphOutput& output = glyphs_.Of(look.glyph);
    out += LineDrawingChange(pen_, output.line_drawing);
    out += output.bytes;
  }
  if (corner) out += caps_.auto_margins_on;
  ShownAt(row, column) = Shown{look, true};
  // At the right margin the cursor's place is the terminal's own affair.
  if (terminal_column + 1 >= columns_) {
    at_ = Position();
  } else {
    at_ = Position{line, terminal_column + 1};
  }
}

std::string ScreenWriter::PenChange(Pen& pen, const CellLook& look) const {
  const bool any_foreground = look.foreground == kAnyColour;
  const bool reset = !pen.known || (pen.bold && !look.bold && !any_foreground) ||
                     (pen.reverse && !look.reverse) || (pen.underline && !look.underline) ||
                     (look.foreground == -1 && pen.foreground != -1) ||
                     (look.background == -1 && pen.background != -1);
  std::string sequences;
  if (reset) {
    sequences += caps_.exit_attributes;
    const int line_drawing = attributes_off_ends_line_drawing_ || pen.line_drawing == 0 ? 0 : -1;
    pen = Pen{true, -1, -1, false, false, false, line_drawing};
  }
  if (look.bold && !pen.bold && !any_foreground) {
    sequences += caps_.enter_bold;
    pen.bold = true;
  }
  if (look.reverse && !pen.reverse) {
    sequences += caps_.enter_reverse;
    pen.reverse = true;
  }
  if (look.underline && !pen.underline) {
    sequences += caps_.enter_underline;
    pen.underline = true;
  }
  if (!any_foreground && look.foreground >= 0 && look.foreground != pen.foreground) {
    sequences +=
        ExpandCapability(caps_.set_foreground,
                         caps_.blue_first_colours ? BlueFirst(look.foreground) : look.foreground);
    pen.foreground = look.foreground;
  }
  if (look.background >= 0 && look.background != pen.background) {
    sequences +=
        ExpandCapability(caps_.set_background,
                         caps_.blue_first_colours ? BlueFirst(look.background) : look.background);
    pen.background = look.background;
  }
  return sequences.empty() ? sequences : CombineAttributeSequences(sequences);
}

void ScreenWriter::MoveTo(int line, int column, std::string& out) {
  Move(line, column).AppendTo(out);
  at_ = Position{line, column};
}

// The moves are weighed by their lengths, and only the one chosen is built:
// a string repeated is never written out to be measured.
ScreenWriter::Step ScreenWriter::Step::Repeated(const std::string& text, int times) {
  Step step;
  step.repeated = &text;
  step.times = times;
  step.cost = text.size() * static_cast<std::size_t>(times);
  return step;
}

ScreenWriter::Step ScreenWriter::Step::Expanded(const std::string& capability, int first,
                                                int second) {
  Step step;
  step.expanded = ExpandCapability(capability, first, second);
  step.cost = step.expanded.size();
  return step;
}

void ScreenWriter::Step::AppendTo(std::string& out) const {
  if (repeated == nullptr) {
    out += expanded;
    return;
  }
  for (int i = 0; i < times; ++i) out += *repeated;
}

void ScreenWriter::MovePlan::AppendTo(std::string& out) const {
  for (int i = 0; i < count; ++i) steps[i].AppendTo(out);
}

ScreenWriter::MovePlan ScreenWriter::MovePlan::Of(std::initializer_list<const Step*> steps) {
  MovePlan plan;
  plan.cost = 0;
  for (const Step* step : steps) {
    if (!step->Possible()) return MovePlan();
    plan.steps[plan.count++] = *step;
    plan.cost += step->cost;
  }
  return plan;
}

namespace {

// Keeps the first possible way, and after it only a strictly shorter one.
template <typename Way>
void KeepShorter(Way& best, Way candidate) {
  if (candidate.Possible() && (!best.Possible() || candidate.cost < best.cost)) {
    best = std::move(candidate);
  }
}

}  // namespace

ScreenWriter::Step ScreenWriter::Horizontal(int from, int to) const {
  if (from == to) return Step::Expanded(std::string());
  Step best;
  const int steps = to > from ? to - from : from - to;
  const std::string& single = to > from ? caps_.cursor_right : caps_.cursor_left;
  const std::string& parm = to > from ? caps_.parm_right : caps_.parm_left;
  if (!single.empty()) KeepShorter(best, Step::Repeated(single, steps));
  if (!parm.empty()) KeepShorter(best, Step::Expanded(parm, steps));
  if (!caps_.column_address.empty()) KeepShorter(best, Step::Expanded(caps_.column_address, to));
  return best;
}

ScreenWriter::Step ScreenWriter::Vertical(int from, int to) const {
  if (from == to) return Step::Expanded(std::string());
  Step best;
  const int steps = to > from ? to - from : from - to;
  const std::string& single = to > from ? caps_.cursor_down : caps_.cursor_up;
  const std::string& parm = to > from ? caps_.parm_down : caps_.parm_up;
  const bool single_returns = to > from && caps_.newline_returns && single == "\n";
  if (!single.empty() && !single_returns) KeepShorter(best, Step::Repeated(single, steps));
  if (!parm.empty()) KeepShorter(best, Step::Expanded(parm, steps));
  if (!caps_.row_address.empty()) KeepShorter(best, Step::Expanded(caps_.row_address, to));
  return best;
}

ScreenWriter::MovePlan ScreenWriter::Move(int line, int column) const {
  MovePlan none;
  none.cost = 0;
  if (at_.line == line && at_.column == column) return none;
  MovePlan best;
  if (!caps_.cursor_address.empty()) {
    const Step address = Step::Expanded(caps_.cursor_address, line, column);
    best = MovePlan::Of({&address});
  }
  if (at_.line >= 0) {
    const Step down = Vertical(at_.line, line);
    const Step along = Horizontal(at_.column, column);
    KeepShorter(best, MovePlan::Of({&down, &along}));
    if (!caps_.carriage_return.empty()) {
      const Step from_start = Horizontal(0, column);
      const Step carriage_return = Step::Repeated(caps_.carriage_return, 1);
      KeepShorter(best, MovePlan::Of({&carriage_return, &down, &from_start}));
      if (line > at_.line && caps_.newline_returns && caps_.cursor_down == "\n") {
        const Step newlines = Step::Repeated(caps_.cursor_down, line - at_.line);
        KeepShorter(best, MovePlan::Of({&newlines, &from_start}));
      }
    }
  }
  return best.Possible() ? best : none;
}

void ScreenWriter::PlaceCursor(const CursorWanted& cursor, std::string& out) {
  const bool shown = cursor.look != CursorLook::kHidden && !TooSmall();
  if (!shown) {
    if (cursor_shown_ != static_cast<int>(CursorLook::kHidden)) out += caps_.cursor_invisible;
    cursor_shown_ = static_cast<int>(CursorLook::kHidden);
    return;
  }
  MoveTo(LineOf(cursor.row), ColumnOf(cursor.column), out);
  if (cursor_shown_ == static_cast<int>(cursor.look)) return;
  // Some terminals' "very visible" sequence does not show a hidden cursor,
  // so it is shown normally first.
  if (cursor.look == CursorLook::kUnderline ||
      cursor_shown_ != static_cast<int>(CursorLook::kUnderline))
    out += caps_.cursor_normal;
  if (cursor.look == CursorLook::kBlock) out += caps_.cursor_very_visible;
  // Blinking, as the PC's cursor does.
  constexpr int kBlinkingBlock = 1;
  constexpr int kBlinkingUnderline = 3;
  if (!caps_.cursor_style.empty()) {
    out +=
        ExpandCapability(caps_.cursor_style,
                         cursor.look == CursorLook::kBlock ? kBlinkingBlock : kBlinkingUnderline);
    cursor_style_sent_ = true;
  }
  cursor_shown_ = static_cast<int>(cursor.look);
}

}  // namespace tripex
