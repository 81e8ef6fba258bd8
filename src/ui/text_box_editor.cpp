// The text box editor: word-wrapped free text in a framed box, edited in
// place with a running clock on the frame.
#include "ui/text_box_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "platform/keys.h"

namespace tripex {
namespace {

constexpr char kTitle[] = "Enter to Save, Esc To Cancel";
constexpr unsigned char kGlueChar = 255;

// A line ending in one of these needs no blank to part it from the next line.
bool EndsWord(char c) {
  return c == ' ' || static_cast<unsigned char>(c) == kGlueChar;
}

class TextBox {
 public:
  TextBox(Toolkit& tk, const std::string& text, int top, int left, int bottom, int right)
      : tk_(tk),
        top_(top),
        left_(left),
        bottom_(bottom),
        right_(right),
        width_(static_cast<std::size_t>(right - left + 1)),
        last_(bottom - top),
        lines_(static_cast<std::size_t>(bottom - top + 2)),
        glued_(lines_.size(), false) {
    lines_[0] = TrimRight(text);
  }

  TextBoxResult Run() {
    SaveRect(tk_, top_ - 1, left_ - 1, bottom_ + 1, right_ + 1);
    DrawBox(tk_, top_, left_ - 1, bottom_, right_);
    const int title_room = right_ - (left_ + 3) + 1;
    if (title_room > 0) {
      WriteText(tk_, std::string(kTitle).substr(0, static_cast<std::size_t>(title_room)), top_ - 1,
                left_ + 3, tk_.Colours.frame);
    }
    Wrap();
    SetCursorShape();
    tk_.console.ShowCursor(true);

    bool accepted = false;
    for (;;) {
      if (x_ > Width()) {
        if (line_ < last_) {
          // Overtyping the last column changed a line that is left now:
          // show it as it stands before the next one becomes current.
          DrawLine(line_, tk_.Colours.normal);
          ++line_;
          x_ = 1;
        } else {
          x_ = Width();
        }
      }
      DrawLine(line_, tk_.Colours.highlight);
      tk_.console.SetCursor(top_ + line_, left_ + x_ - 1);
      int key = 0;
      DrawClock();
      while (key == 0) {
        key = PollKey(tk_);
        DrawClock();
      }
      DrawLine(line_, tk_.Colours.normal);
      if (key == kKeyEnter) {
        accepted = true;
        break;
      }
      if (key == kKeyEsc) break;
      Act(key);
    }

    std::string result = TrimRight(Join());
    RestoreRect(tk_);
    tk_.console.ShowCursor(false);
    return {result, accepted};
  }

 private:
  int Width() const { return static_cast<int>(width_); }
  std::string& Line(int h) { return lines_[static_cast<std::size_t>(h)]; }
  std::string& Overflow() { return lines_.back(); }
  std::vector<bool>::reference Glued(int h) { return glued_[static_cast<std::size_t>(h)]; }
  int Length(int h) { return static_cast<int>(Line(h).size()); }
  std::size_t Index(int x) const { return static_cast<std::size_t>(x - 1); }

  void Act(int key) {
    std::string& text = Line(line_);
    switch (key) {
      case kKeyUp:
        if (line_ > 0) {
          --line_;
          ClampX();
        } else {
          line_ = last_;
        }
        break;
      case kKeyDown:
        if (line_ < last_) {
          ++line_;
          ClampX();
        } else {
          line_ = 0;
        }
        break;
      case kKeyLeft:
        if (x_ > 1) {
          --x_;
        } else if (line_ > 0) {
          --line_;
          x_ = std::max(Length(line_), 1);
        }
        break;
      case kKeyRight:
        if (x_ < Length(line_)) {
          ++x_;
        } else if (line_ < last_ && !Line(line_ + 1).empty()) {
          ++line_;
          x_ = 1;
        } else if (x_ < Width()) {
          text += ' ';
          ++x_;
        }
        break;
      case kKeyHome:
        if (x_ > 1) {
          x_ = 1;
        } else if (line_ > 0) {
          --line_;
        }
        break;
      case kKeyEnd:
        if (x_ < Length(line_)) {
          x_ = Length(line_);
        } else if (x_ == Length(line_) && line_ < last_) {
          ++line_;
          x_ = std::max(Length(line_), 1);
        }
        break;
      case kKeyIns:
        insert_ = !insert_;
        SetCursorShape();
        break;
      case kKeyDel:
        Delete();
        break;
      case kKeyBackspace:
        if (insert_) {
          if (x_ > 1) --x_;
          Delete();
        } else if (x_ > 1) {
          --x_;
          BlankAtCursor();
        } else if (line_ > 0) {
          --line_;
          BlankAtCursor();
        }
        break;
      default:
        // The classic printable keys, and code page 437 beyond ASCII.
        if ((key >= 32 && key <= 126) || (key >= 128 && key <= 255)) Type(static_cast<char>(key));
        break;
    }
  }

  void ClampX() { x_ = std::min(x_, std::max(Length(line_), 1)); }

  void BlankAtCursor() {
    if (x_ <= Length(line_)) Line(line_)[Index(x_)] = ' ';
  }

  void Type(char c) {
    std::string& text = Line(line_);
    // The cursor can stand beyond the end after Up or Down from a longer line:
    // the character goes where the cursor shows it.
    if (text.size() < Index(x_)) text.resize(Index(x_), ' ');
    if (insert_) {
      text.insert(Index(x_), 1, c);
      if (text.size() >= width_) {
        Wrap();
        while (line_ < last_ && Length(line_) < x_) {
          x_ -= Length(line_);
          ++line_;
        }
      }
    } else if (x_ <= Length(line_)) {
      text[Index(x_)] = c;
    } else {
      text += c;
    }
    ++x_;
  }

  void Delete() {
    std::string& text = Line(line_);
    if (x_ > Length(line_)) --x_;
    if (text.size() < 2) {
      const bool held_one = !text.empty();
      text.clear();
      Emptied(line_);
      if (line_ == 0) {
        x_ = 1;
        return;
      }
      --line_;
      x_ = std::max(Length(line_), 1);
      // Emptying the line was the deletion; only a line that was empty
      // already takes the last character of the line above with it.
      if (held_one) {
        PullUp();
        return;
      }
    }
    if (x_ >= 1 && x_ <= Length(line_)) Line(line_).erase(Index(x_), 1);
    if (Line(line_).empty()) Emptied(line_);
    PullUp();
  }

  // The words on either side of an emptied line stay one word only when both
  // line breaks were inside it.
  void Emptied(int h) {
    if (h > 0) Glued(h - 1) = Glued(h - 1) && Glued(h);
    Glued(h) = false;
  }

  // Words that no longer fit go down to the next line, from the current line on.
  void Wrap() {
    if (line_ < last_) {
      for (int h = line_; h <= last_; ++h) {
        std::string& text = Line(h);
        const bool must_wrap =
            text.size() > width_ || (text.size() == width_ && text[width_ - 1] != ' ');
        if (!must_wrap) continue;
        std::string rest;
        const std::size_t blank = text.find_last_of(' ', width_ - 1);
        const bool cut = blank == std::string::npos;
        if (cut) {
          rest = text.substr(width_);
          text.resize(width_);
        } else {
          rest = text.substr(blank + 1);
          text.resize(blank + 1);
        }
        // The line's end parted these words from the next line's text; keep
        // them apart when they move in front of it.
        if (h < last_ && !Glued(h) && !rest.empty() && !EndsWord(rest.back()) &&
            !Line(h + 1).empty()) {
          rest += ' ';
        }
        if (!cut) {
          Glued(h) = false;
        } else if (!rest.empty()) {
          Glued(h) = true;
        }
        Line(h + 1).insert(0, rest);
      }
    }
    std::string& bottom_line = Line(last_);
    if (bottom_line.size() > width_) {
      Overflow().insert(0, bottom_line.substr(width_));
      bottom_line.resize(width_);
      Glued(last_) = true;
    }
    RedrawFromCurrent();
  }

  // Words of the following lines move up while they fit, from the current line on.
  void PullUp() {
    if (line_ < last_) {
      for (int h = line_; h <= last_; ++h) {
        std::string& text = Line(h);
        std::string& next = Line(h + 1);
        while (!next.empty()) {
          const std::size_t blank = next.find(' ');
          const std::size_t word = blank == std::string::npos ? next.size() : blank + 1;
          // The separating blank counts, so no line grows past the width; an
          // empty line needs none.
          const bool separate = h < last_ && !Glued(h) && !text.empty() && !EndsWord(text.back()) &&
                                next.front() != ' ';
          if (text.size() + (separate ? 1 : 0) + word > width_) break;
          if (separate) text += ' ';
          text.append(next, 0, word);
          next.erase(0, word);
          // A word moves with its blank; only the last one of next can run on
          // into the line after it.
          Glued(h) = next.empty() && Glued(h + 1);
          if (next.empty()) Glued(h + 1) = false;
        }
      }
    }
    std::string& bottom_line = Line(last_);
    std::string& overflow = Overflow();
    if (bottom_line.size() < width_ && !overflow.empty()) {
      const std::size_t room = std::min(width_ - bottom_line.size(), overflow.size());
      bottom_line.append(overflow, 0, room);
      overflow.erase(0, room);
      Glued(last_) = !overflow.empty();
    }
    RedrawFromCurrent();
  }

  std::string Join() {
    std::string joined;
    for (int h = 0; h <= last_; ++h) {
      joined += Line(h);
      if (!Glued(h) && (joined.empty() || !EndsWord(joined.back()))) joined += ' ';
    }
    return joined;
  }

  void RedrawFromCurrent() {
    for (int h = line_; h <= last_; ++h) DrawLine(h, tk_.Colours.normal);
  }

  void DrawLine(int h, std::uint8_t attr) {
    const int row = top_ + h;
    WriteText(tk_, std::string(width_, ' '), row, left_, attr);
    WriteText(tk_, std::string_view(Line(h)).substr(0, width_), row, left_, attr);
  }

  void DrawClock() {
    if (right_ - 9 >= left_)
      WriteText(tk_, ClockText(tk_), bottom_ + 1, right_ - 9, tk_.Colours.normal);
  }

  void SetCursorShape() {
    if (insert_) {
      tk_.console.SetCursorShape(0, 7);
    } else {
      tk_.console.SetCursorShape(6, 7);
    }
  }

  Toolkit& tk_;
  const int top_, left_, bottom_, right_;
  const std::size_t width_;
  const int last_;  // index of the bottom line
  // One line per box row, then the hidden overflow line.
  std::vector<std::string> lines_;
  // Per line: its end is a cut inside a word that goes on at the start of the
  // next line, so the lines join without a blank.
  std::vector<bool> glued_;
  int line_ = 0;  // the current line, 0 for the top row
  int x_ = 1;
  bool insert_ = true;
};

}  // namespace

TextBoxResult TextBoxEditor(Toolkit& tk, const std::string& text, int top, int left, int bottom,
                            int right) {
  if (right - left + 1 <= 0 || bottom < top) return {};
  return TextBox(tk, text, top, left, bottom, right).Run();
}

}  // namespace tripex
