// A small model of a terminal for the tests of what tripex writes: the part
// of ECMA-48 and of the VT100 and VT420 that the screen writer may send, on a
// screen of cells. It reads UTF-8, or Latin-1 as a terminal under such a
// locale does, has the VT100 line-drawing set in G0 (ESC ( 0) and G1 (SO,
// SI), erases in the current background (bce), and, where it is told it has
// them, keeps top and bottom margins (DECSTBM) and left and right margins
// (DECSLRM, while DECLRMM is set) that a line feed or a reverse index
// scrolls within.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/video_memory.h"

namespace tripex {

// What a VT100 shows for the letters of its line-drawing set.
inline char32_t LineDrawingShown(char letter) {
  static constexpr struct {
    char letter;
    char32_t shown;
  } kShapes[] = {
      {'q', U'─'}, {'x', U'│'}, {'l', U'┌'}, {'k', U'┐'}, {'m', U'└'}, {'j', U'┘'}, {'t', U'├'},
      {'u', U'┤'}, {'w', U'┬'}, {'v', U'┴'}, {'n', U'┼'}, {'a', U'▒'}, {'f', U'°'}, {'g', U'±'},
      {'~', U'·'}, {'`', U'◆'}, {'}', U'£'}, {'{', U'π'}, {'y', U'≤'}, {'z', U'≥'}, {'0', U'█'},
      {'-', U'↑'}, {'.', U'↓'}, {',', U'←'}, {'+', U'→'},
  };
  for (const auto& shape : kShapes) {
    if (shape.letter == letter) return shape.shown;
  }
  return static_cast<char32_t>(letter);
}

struct ModelOptions {
  bool latin1 = false;
  // DECLRMM and DECSLRM are understood, as on xterm; else CSI s is the
  // cursor save of other terminals.
  bool left_right_margins = false;
  // A sequence the model does not know fails the test; a whole program's
  // output (modes, keypad, queries) is read leniently, unknown ones ignored.
  bool strict = true;
};

class ModelTerminal {
 public:
  ModelTerminal(int lines, int columns, bool latin1 = false)
      : ModelTerminal(lines, columns, ModelOptions{.latin1 = latin1}) {}
  ModelTerminal(int lines, int columns, const ModelOptions& options)
      : lines_(lines),
        columns_(columns),
        cells_(static_cast<std::size_t>(lines * columns)),
        options_(options),
        bottom_(lines - 1),
        right_(columns - 1) {}

  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (byte == '\r') {
        column_ = lr_mode_ && column_ >= left_ ? left_ : 0, pending_wrap_ = false, ++i;
      } else if (byte == '\n') {
        LineFeed(), ++i;
      } else if (byte == '\b') {
        column_ = std::max(column_ - 1, 0), pending_wrap_ = false, ++i;
      } else if (byte == 0x0E) {
        shifted_ = true, ++i;
      } else if (byte == 0x0F) {
        shifted_ = false, ++i;
      } else if (byte == 0x07) {
        ++i;  // the bell
      } else if (byte < 0x20) {
        Unknown("control byte " + std::to_string(byte));
        ++i;
      } else if (options_.latin1 || byte < 0x80) {
        const bool line_drawing = shifted_ || g0_line_drawing_;
        Put(line_drawing && byte >= 0x2B && byte < 0x7F ? LineDrawingShown(static_cast<char>(byte))
                                                        : byte);
        ++i;
      } else {
        char32_t code = byte;
        int extra = byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (extra > 0) code = byte & (extra == 2 ? 0x0F : 0x1F);
        for (int k = 1; k <= extra && i + k < bytes.size(); ++k)
          code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        i += 1 + extra;
        Put(code);
      }
    }
  }

  const CellLook& At(int line, int column) const {
    return cells_[static_cast<std::size_t>(line * columns_ + column)];
  }
  int Line() const { return line_; }
  int Column() const { return column_; }
  bool CursorVisible() const { return cursor_visible_; }
  // Times the whole screen scrolled, which a program drawing a fixed screen
  // never wants.
  int Scrolls() const { return scrolls_; }
  // Times a rectangle inside margins scrolled.
  int MarginScrolls() const { return margin_scrolls_; }
  // The margins are the whole screen and DECLRMM is reset, as a program
  // must leave them between its frames.
  bool MarginsReset() const {
    return !lr_mode_ && top_ == 0 && bottom_ == lines_ - 1 && left_ == 0 && right_ == columns_ - 1;
  }

 private:
  void Unknown(const std::string& what) {
    if (options_.strict) ADD_FAILURE() << "unexpected " << what;
  }

  CellLook& Cell(int line, int column) {
    return cells_[static_cast<std::size_t>(line * columns_ + column)];
  }
  CellLook Blank() const { return CellLook{U' ', -1, pen_.background, false, false, false}; }

  void Put(char32_t code) {
    if (pending_wrap_ && auto_wrap_) {
      column_ = 0;
      pending_wrap_ = false;
      LineFeed();
    }
    Cell(line_, column_) =
        CellLook{code, pen_.foreground, pen_.background, pen_.bold, pen_.reverse, pen_.underline};
    if (column_ + 1 < columns_) {
      ++column_;
    } else {
      pending_wrap_ = true;
    }
  }

  bool InsideLeftRight() const { return column_ >= left_ && column_ <= right_; }

  // Rows top_..bottom_ of columns left_..right_ move by rows (-1 up, 1 down).
  void ScrollMargins(int by) {
    if (top_ == 0 && bottom_ == lines_ - 1 && left_ == 0 && right_ == columns_ - 1) {
      ++scrolls_;
    } else {
      ++margin_scrolls_;
    }
    const auto shift = [&](int line) {
      const int from = line - by;
      for (int column = left_; column <= right_; ++column)
        Cell(line, column) = from < top_ || from > bottom_ ? Blank() : Cell(from, column);
    };
    if (by < 0) {
      for (int line = top_; line <= bottom_; ++line) shift(line);
    } else {
      for (int line = bottom_; line >= top_; --line) shift(line);
    }
  }

  void LineFeed() {
    pending_wrap_ = false;
    if (line_ == bottom_ && InsideLeftRight()) {
      ScrollMargins(-1);
    } else if (line_ < lines_ - 1) {
      ++line_;
    }
  }

  void ReverseIndex() {
    pending_wrap_ = false;
    if (line_ == top_ && InsideLeftRight()) {
      ScrollMargins(1);
    } else if (line_ > 0) {
      --line_;
    }
  }

  void Erase(int line, int from, int to) {
    for (int column = from; column < to && column < columns_; ++column)
      Cell(line, column) = Blank();
  }

  std::size_t Escape(const std::string& bytes, std::size_t i) {
    if (i >= bytes.size()) return i;
    const char kind = bytes[i];
    if (kind == '(') {
      g0_line_drawing_ = i + 1 < bytes.size() && bytes[i + 1] == '0';
      return i + 2;
    }
    if (kind == 'M') {
      ReverseIndex();
      return i + 1;
    }
    if (kind == ']' || kind == '_' || kind == 'P') {  // a string, up to ST or BEL
      while (i < bytes.size() && bytes[i] != '\a' && !(bytes[i] == '\\' && bytes[i - 1] == '\033'))
        ++i;
      Unknown(std::string("string ") + kind);
      return i + 1;
    }
    if (kind != '[') {
      Unknown(std::string("escape ") + kind);
      return i + 1;
    }
    ++i;
    const bool private_mode = i < bytes.size() && bytes[i] == '?';
    const bool other_private = i < bytes.size() && (bytes[i] == '>' || bytes[i] == '=');
    if (private_mode || other_private) ++i;
    std::vector<int> params;
    std::string number;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      if (bytes[i] == ';') {
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += bytes[i];
      }
      ++i;
    }
    params.push_back(number.empty() ? 0 : std::stoi(number));
    std::string intermediates;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) intermediates += bytes[i++];
    if (i >= bytes.size()) return i;
    const char final_byte = bytes[i++];
    const int first = params[0];
    const int count = std::max(first, 1);
    if (other_private || (!intermediates.empty() && intermediates != " ")) {
      Unknown(std::string("sequence ending ") + intermediates + final_byte);
      return i;
    }
    if (private_mode) {
      if (final_byte != 'h' && final_byte != 'l') {
        Unknown(std::string("private sequence ending ") + final_byte);
        return i;
      }
      for (int mode : params) {
        const bool set = final_byte == 'h';
        if (mode == 25) {
          cursor_visible_ = set;
        } else if (mode == 7) {
          auto_wrap_ = set;
        } else if (mode == 12) {
          // blinking
        } else if (mode == 69 && options_.left_right_margins) {
          lr_mode_ = set;
          if (!set) left_ = 0, right_ = columns_ - 1;
        } else {
          Unknown("mode " + std::to_string(mode));
        }
      }
      return i;
    }
    if (final_byte == 'q' && intermediates == " ") return i;  // the cursor style
    if (final_byte != 'm') pending_wrap_ = false;
    switch (final_byte) {
      case 'H':
        line_ = std::max(first, 1) - 1;
        column_ = (params.size() > 1 ? std::max(params[1], 1) : 1) - 1;
        break;
      case 'G':
        column_ = count - 1;
        break;
      case 'd':
        line_ = count - 1;
        break;
      case 'A':
        line_ = std::max(line_ - count, 0);
        break;
      case 'B':
        line_ = std::min(line_ + count, lines_ - 1);
        break;
      case 'C':
        column_ = std::min(column_ + count, columns_ - 1);
        break;
      case 'D':
        column_ = std::max(column_ - count, 0);
        break;
      case 'K':
        Erase(line_, column_, columns_);
        break;
      case 'X':
        Erase(line_, column_, column_ + count);
        break;
      case 'J':
        for (int line = 0; line < lines_; ++line) Erase(line, 0, columns_);
        break;
      case 'r': {
        const int top = std::max(first, 1) - 1;
        const int bottom = params.size() > 1 && params[1] > 0 ? params[1] - 1 : lines_ - 1;
        if (top < bottom && bottom < lines_) top_ = top, bottom_ = bottom;
        line_ = 0, column_ = 0;
        break;
      }
      case 's':
        if (!lr_mode_) {
          Unknown("cursor save (CSI s without DECLRMM)");
          break;
        }
        {
          const int left = std::max(first, 1) - 1;
          const int right = params.size() > 1 && params[1] > 0 ? params[1] - 1 : columns_ - 1;
          if (left < right && right < columns_) left_ = left, right_ = right;
          line_ = 0, column_ = 0;
        }
        break;
      case 'm':
        for (std::size_t p = 0; p < params.size(); ++p) {
          int code = params[p];
          if (code == 0)
            pen_ = CellLook{U' ', -1, -1, false, false, false};
          else if (code == 1)
            pen_.bold = true;
          else if (code == 4)
            pen_.underline = true;
          else if (code == 7)
            pen_.reverse = true;
          else if (code >= 30 && code <= 37)
            pen_.foreground = code - 30;
          else if (code >= 40 && code <= 47)
            pen_.background = code - 40;
          else if (code >= 90 && code <= 97)
            pen_.foreground = code - 90 + 8;
          else if (code >= 100 && code <= 107)
            pen_.background = code - 100 + 8;
          else
            Unknown("attribute " + std::to_string(code));
        }
        break;
      default:
        Unknown(std::string("sequence ending ") + final_byte);
    }
    return i;
  }

  int lines_;
  int columns_;
  std::vector<CellLook> cells_;
  ModelOptions options_;
  CellLook pen_{U' ', -1, -1, false, false, false};
  int line_ = 0;
  int column_ = 0;
  bool pending_wrap_ = false;
  bool auto_wrap_ = true;
  bool cursor_visible_ = true;
  int scrolls_ = 0;
  int margin_scrolls_ = 0;
  bool g0_line_drawing_ = false;
  bool shifted_ = false;
  // The margins, 0-based and inclusive.
  bool lr_mode_ = false;
  int top_ = 0;
  int bottom_;
  int left_ = 0;
  int right_;
};

// Where the terminal shows what the frame asks for; blanks compare only in
// what they show.
// With a glyph table of a Latin-1 terminal, a cell shows what the table
// sends for its character.
inline void ExpectShows(const ModelTerminal& terminal, const VideoMemory& video, ColourDepth depth,
                        int top, int left, const GlyphTable* latin1_glyphs = nullptr) {
  int wrong = 0;
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      CellLook want = CellLookOf(video.Char(row, column), video.Attr(row, column), depth);
      if (latin1_glyphs != nullptr) {
        const GlyphOutput& sent = latin1_glyphs->Of(want.glyph);
        const auto byte = static_cast<unsigned char>(sent.bytes.at(0));
        want.glyph = sent.line_drawing ? LineDrawingShown(static_cast<char>(byte)) : byte;
      }
      CellLook got = terminal.At(top + row - 1, left + column - 1);
      if (want.foreground == kAnyColour) {
        got.foreground = kAnyColour;
        got.bold = false;
      }
      if (!(got == want) && wrong++ < 5) {
        ADD_FAILURE() << "cell " << row << "," << column << ": want U+" << std::hex
                      << unsigned(want.glyph) << " fg " << want.foreground << " bg "
                      << want.background << " got U+" << unsigned(got.glyph) << " fg "
                      << got.foreground << " bg " << got.background;
      }
    }
  }
}

}  // namespace tripex
