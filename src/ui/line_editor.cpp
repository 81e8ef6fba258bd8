// The line editor. One fixed-width field is edited in place; the field's kind
// (text, date, whole number, amount), which the caller gives, decides which
// characters it takes, what "+" and "-" do and how an accepted field is
// tidied. The held text never grows beyond the field width, and the cursor
// never leaves the field.
#include "ui/line_editor.h"

#include <algorithm>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "platform/keys.h"

namespace tripex {

namespace {

enum class Outcome { Continue, Accept, Cancel };

class FieldEditor {
 public:
  FieldEditor(Toolkit& tk, const std::string& text, int cursor, const FieldRules& rules)
      : tk_(tk),
        entry_text_(text),
        width_(static_cast<int>(text.size())),
        mode_(rules.mode),
        tidy_(rules.tidy),
        held_(TrimRight(text)),
        origin_row_(tk.console.CursorRow()),
        origin_column_(tk.console.CursorColumn()) {
    column_ = std::clamp(cursor, 1, std::max(width_, 1));
  }

  void Draw() {
    WriteText(tk_, Padded(), origin_row_, origin_column_, tk_.Colours.normal);
    tk_.console.SetCursor(origin_row_, origin_column_ + column_ - 1);
  }

  Outcome HandleKey(int key) {
    switch (key) {
      case kKeyLeft:
        if (column_ > 1) {
          --column_;
          if (mode_ == EditMode::Amount && column_ == PointColumn()) column_ = width_ - 3;
        }
        break;
      case kKeyRight:
        if (column_ < width_) {
          ++column_;
          if (mode_ == EditMode::Amount && column_ == PointColumn()) column_ = width_ - 1;
        }
        break;
      case kKeyHome:
        column_ = 1;
        break;
      case kKeyEnd:
        column_ = width_;
        break;
      case kKeyIns:
        SetInsert(!insert_);
        break;
      case kKeyDel:
        DeleteAt(column_);
        break;
      case kKeyBackspace:
        if (column_ > 1) {
          --column_;
          DeleteAt(column_);
        }
        break;
      case kKeyEnter:
      case kKeyF5:
      case kKeyF10:
      case kKeyUp:
      case kKeyDown:
        // A date that names no day would drop its item out of every week:
        // it is not taken, and the editor stays on what was typed.
        if (mode_ == EditMode::Date && !IsCalendarDate(Padded())) {
          tk_.console.Beep();
          break;
        }
        Tidy();
        SetInsert(false);
        return Outcome::Accept;
      case kKeyEsc:
        held_ = entry_text_;
        column_ = 0;
        return Outcome::Cancel;
      default:
        if (!Typable(key)) {
          tk_.console.Beep();
        } else if ((key == '+' || key == '-') && mode_ != EditMode::Text) {
          Step(key == '+' ? 1 : -1);
        } else if (key == '.' && mode_ == EditMode::Amount) {
          PointKey();
        } else {
          Type(static_cast<char>(key));
        }
        break;
    }
    column_ = std::clamp(column_, 1, std::max(width_, 1));
    return Outcome::Continue;
  }

  std::string Padded() const { return PadRight(held_, width_); }
  int Column() const { return column_; }

 private:
  int PointColumn() const { return width_ - 2; }

  void SetInsert(bool on) {
    insert_ = on;
    if (on) {
      tk_.console.SetCursorShape(0, 7);
    } else {
      tk_.console.SetCursorShape(6, 7);
    }
  }

  // The held text with blanks added up to length, so that an edit beyond its
  // end lands in the column the cursor shows.
  std::string HeldTo(int length) const {
    std::string text = held_;
    if (static_cast<int>(text.size()) < length) text.resize(length, ' ');
    return text;
  }

  void Store(std::string text) {
    if (static_cast<int>(text.size()) > width_) text.resize(width_);
    held_ = std::move(text);
  }

  // Past the end of the held text there is nothing to pad: only the one
  // blank is added, so the field does not fill up for a later insert.
  void DeleteAt(int c) {
    std::string text = held_.substr(0, std::min<std::size_t>(held_.size(), c - 1));
    if (c <= static_cast<int>(held_.size())) text += held_.substr(c);
    text += ' ';
    Store(std::move(text));
    tk_.FieldChanged = true;
  }

  // The classic keys, 32 to 125; a text field also takes the letters and
  // signs of code page 437 beyond ASCII (128-255), which the terminal
  // delivers for what is typed in any character set.
  bool Typable(int key) const {
    if (key >= 32 && key <= 125) return true;
    return mode_ == EditMode::Text && key >= 128 && key <= 255;
  }

  bool Passes(char ch) const {
    const bool digit = ch >= '0' && ch <= '9';
    switch (mode_) {
      case EditMode::Integer:
        return digit;
      case EditMode::Amount:
        return digit || ch == ' ';
      case EditMode::Text:
      case EditMode::Date:
        return true;
    }
    return true;
  }

  void Type(char ch) {
    if (!Passes(ch) || width_ == 0) return;
    if (insert_) {
      if (static_cast<int>(held_.size()) >= width_) {
        SetInsert(false);
        return;
      }
      std::string text = HeldTo(column_ - 1);
      text.insert(text.begin() + (column_ - 1), ch);
      Store(std::move(text));
    } else {
      std::string text = HeldTo(column_);
      text[column_ - 1] = ch;
      Store(std::move(text));
    }
    tk_.FieldChanged = true;
    Advance();
  }

  void Advance() {
    if (column_ < width_) ++column_;
    if (mode_ == EditMode::Amount && column_ == PointColumn()) column_ = width_ - 1;
  }

  void Step(int step) {
    tk_.FieldChanged = true;
    if (mode_ == EditMode::Date) {
      StepHeldDate(step);
    } else if (mode_ == EditMode::Integer) {
      const long long value = static_cast<long long>(IntegerValue(held_)) + step;
      const std::string digits = std::string(width_, ' ') + DecimalText(value);
      Store(digits.substr(digits.size() - width_));
    }
    Advance();
  }

  // Only a date with a real month is stepped; anything else would index the
  // month table out of range.
  void StepHeldDate(int step) {
    const std::string date = HeldTo(6).substr(0, 6);
    const int month = IntegerValue(date.substr(2, 2));
    if (month < 1 || month > 12) return;
    Store(StepDate(date, step));
  }

  void PointKey() {
    const int point = PointColumn();
    if (column_ == point) {
      std::string text = HeldTo(point);
      text[point - 1] = '.';
      Store(std::move(text));
      return;
    }
    if (column_ < point) {
      const std::string whole = HeldTo(column_ - 1).substr(0, column_ - 1);
      Store(std::string(width_ - column_ - 2, ' ') + whole + ".00");
    }
    column_ = width_ - 1;
    tk_.FieldChanged = true;
  }

  void Tidy() {
    if (!tidy_ || column_ >= width_ || !tk_.FieldChanged) return;
    if (mode_ == EditMode::Integer) {
      const std::string text = std::string(width_, ' ') + TrimRight(held_);
      Store(text.substr(text.size() - width_));
    } else if (mode_ == EditMode::Amount) {
      // The blanks that right-align an amount do not end its whole part:
      // otherwise "12" and the point key, then Enter, would give ".00". A
      // field of nothing but blanks has its first blank in column 1.
      const std::size_t start = held_.find_first_not_of(' ');
      std::size_t blank = std::string::npos;
      if (start != std::string::npos) {
        blank = held_.find(' ', start);
      } else if (!held_.empty()) {
        blank = 0;
      }
      if (blank == std::string::npos && column_ >= PointColumn()) return;
      const int p = blank == std::string::npos ? column_ : static_cast<int>(blank) + 1;
      // A first blank on or right of the point column would cut into the
      // point or the cents: the text stays as typed.
      if (p >= PointColumn()) return;
      const std::string whole = HeldTo(p - 1).substr(0, p - 1);
      Store(std::string(width_ - p - 2, ' ') + whole + ".00");
      column_ = p;
    }
  }

  Toolkit& tk_;
  const std::string entry_text_;
  const int width_;
  const EditMode mode_;
  const bool tidy_;
  std::string held_;
  const int origin_row_;
  const int origin_column_;
  int column_ = 1;
  bool insert_ = false;
};

}  // namespace

EditMode EditModeOf(const std::string& text) {
  switch (text.size()) {
    case 6:
      return EditMode::Date;
    case 2:
    case 4:
    case 7:
    case 10:
      return text.find('.') != std::string::npos ? EditMode::Amount : EditMode::Integer;
    default:
      return EditMode::Text;
  }
}

std::string LineEditor(Toolkit& tk, const std::string& text, int& cursor, const FieldRules& rules) {
  tk.console.SetCursorShape(6, 7);
  tk.console.ShowCursor(true);
  tk.FieldChanged = cursor > 1;
  FieldEditor editor(tk, text, cursor, rules);

  Outcome outcome = Outcome::Continue;
  int key = 0;
  while (outcome == Outcome::Continue) {
    editor.Draw();
    do {
      key = PollKey(tk);
    } while (key == 0);
    outcome = editor.HandleKey(key);
  }

  tk.KeyCode = KeyCodeOf(key);
  cursor = editor.Column();
  tk.console.SetCursorShape(6, 7);
  tk.console.ShowCursor(false);
  return outcome == Outcome::Cancel ? text : editor.Padded();
}

}  // namespace tripex
