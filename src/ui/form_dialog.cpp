// The form dialog: draws the box, runs the line editor (or the caller's
// picker) on one field after the other, and lets the caller recalculate the
// other fields after each.
#include "ui/form_dialog.h"

#include <algorithm>
#include <string_view>

#include "platform/keys.h"
#include "ui/line_editor.h"

namespace tripex {

namespace {

// Runs a modal form over the screen. FormDialog fixes the number of fields and hands over to Form,
// which lays out its box once from the cursor's row and the widest label and value. Run then edits
// one field at a time, and the key left in tk.KeyCode by the editor or the picker decides whether
// to move, stay or finish. Values are edited in the caller's own vector, with recalc and a redraw
// after each field.
constexpr std::string_view kFormTitle = "F5=Save or Esc";

struct FormLayout {
  int top = 0, bottom = 0, left = 0, right = 0;
  int label_end = 0;  // the column L where ": " starts
};

FormLayout LayOut(int cursor_row, const std::vector<std::string>& labels,
                  const std::vector<std::string>& values, int n) {
  std::size_t label_width = 0, value_width = 0;
  for (int i = 0; i < n; ++i) {
    label_width = std::max(label_width, labels[i].size());
    value_width = std::max(value_width, values[i].size());
  }
  const int lw = static_cast<int>(label_width);
  // Label, ": " and value side by side: labels up to 10 wide and values up to 8 give b = 20, so
  // left is 30, right 50, and values start at column 42.
  const int b = lw + static_cast<int>(value_width) + 2;
  FormLayout form;
  // Below the cursor if it fits: row 10 with 4 fields gives top 11 and bottom 16. From row 20 the
  // box goes above, 14 to 19, leaving the cursor's row uncovered. With room on neither side it is
  // centred on the screen.
  if (cursor_row + n + 3 < 25) {
    form.top = cursor_row + 1;
  } else if (cursor_row - n - 2 > 1) {
    form.top = cursor_row - n - 2;
  } else {
    form.top = 11 - n / 2;
  }
  form.bottom = form.top + n + 1;
  form.left = 40 - b / 2;
  form.right = form.left + b;
  form.label_end = form.left + lw;
  return form;
}

class Form {
 public:
  Form(Toolkit& tk, const std::vector<std::string>& labels, std::vector<std::string>& values,
       const FormActions& actions, int n)
      : tk_(tk),
        labels_(labels),
        values_(values),
        actions_(actions),
        n_(n),
        layout_(LayOut(tk.console.CursorRow(), labels, values, n)) {}

  bool Run() {
    Draw();
    // An F5 or Esc left over from before the form would otherwise end the loop at once.
    tk_.KeyCode = 0;
    int f = 1;
    while (tk_.KeyCode != KeyCodeOf(kKeyF5) && tk_.KeyCode != kKeyEsc) {
      tk_.console.SetCursor(layout_.top + f, ValueColumn());
      if (f == actions_.picked_field && actions_.pick) {
        Pick(f);
      } else {
        int cursor = 1;
        values_[f - 1] = LineEditor(tk_, values_[f - 1], cursor, RulesOf(values_[f - 1]));
      }
      // Runs after F5 and Esc too, since the loop tests the key only afterwards. A field that
      // recalc chooses is still moved by an arrow or Enter: set to 3, Enter goes on to 4.
      if (actions_.recalc) actions_.recalc(values_, f);
      DrawValues();
      switch (tk_.KeyCode) {
        case KeyCodeOf(kKeyUp):
          --f;
          break;
        case KeyCodeOf(kKeyDown):
        case kKeyEnter:
          ++f;
          break;
        default:
          break;
      }
      // Wraps at both ends, which also brings a field number set by recalc back into range before
      // it indexes values_.
      if (f < 1) f = n_;
      if (f > n_) f = 1;
    }
    RestoreRect(tk_);
    // Esc only changes the result: what was typed stays in the caller's values.
    return tk_.KeyCode == KeyCodeOf(kKeyF5);
  }

 private:
  int ValueColumn() const { return layout_.label_end + 2; }

  FieldRules RulesOf(const std::string& value) const {
    if (actions_.rules) return actions_.rules(value);
    return {.mode = EditModeOf(value)};
  }

  void Draw() {
    const FormLayout& form = layout_;
    SaveRect(tk_, form.top, form.left - 1, form.bottom, form.right + 1);
    DrawBox(tk_, form.top + 1, form.left - 1, form.bottom - 1, form.right);
    // Kept inside the top border, so that the saved rectangle covers it.
    const auto room = static_cast<std::size_t>(std::max(0, form.right - form.left));
    // The title has 14 characters, so a box with b = 8 shows just "F5=Save ".
    WriteText(tk_, kFormTitle.substr(0, room), form.top, form.left + 1, tk_.Colours.normal);
    for (int i = 1; i <= n_; ++i) {
      const std::string& label = labels_[i - 1];
      // Labels are right-aligned so that their colons line up at label_end.
      WriteText(tk_, label + ": ", form.top + i, form.label_end - static_cast<int>(label.size()),
                tk_.Colours.normal);
    }
    DrawValues();
  }

  // Redraws every value, not just the edited one, because recalc may have changed others.
  void DrawValues() {
    for (int i = 1; i <= n_; ++i) {
      WriteText(tk_, values_[i - 1], layout_.top + i, ValueColumn(), tk_.Colours.highlight);
    }
  }

  // A picked field is not typed into: the first key decides whether the
  // picker opens at all.
  void Pick(int f) {
    Console& console = tk_.console;
    console.SetCursorShape(6, 7);
    console.ShowCursor(true);
    int key = 0;
    do key = PollKey(tk_);
    while (key == 0);
    // Codes 48 to 122 run from '0' to 'z'; such a key is passed on to the picker as its opening
    // key.
    const bool opens = (key >= 48 && key <= 122) || key == kKeyEnter;
    // These open the picker as Enter does, and are then its first key.
    const bool opens_before_key = key == kKeyRight || key == kKeyF2 || key == kKeyIns;
    if (!opens && !opens_before_key) {
      // Handing the key to Run lets F5, Esc and the arrows work here as they do in a typed field.
      tk_.KeyCode = KeyCodeOf(key);
      console.ShowCursor(false);
      return;
    }
    // Pushed back before pick is called, so that the picker reads it as its first key after
    // opening on Enter.
    if (opens_before_key) console.PushKey(key);
    values_[f - 1] = actions_.pick(values_[f - 1], layout_.top + f, ValueColumn(),
                                   opens_before_key ? kKeyEnter : key);
    console.ShowCursor(false);
  }

  Toolkit& tk_;
  const std::vector<std::string>& labels_;
  std::vector<std::string>& values_;
  const FormActions& actions_;
  int n_;
  FormLayout layout_;
};

}  // namespace

bool FormDialog(Toolkit& tk, const std::vector<std::string>& labels,
                std::vector<std::string>& values, const FormActions& actions) {
  // Surplus labels or values are ignored, so both can be indexed up to n. With no fields, Run
  // would have no first value to edit.
  const int n = static_cast<int>(std::min(labels.size(), values.size()));
  if (n == 0) return false;
  Form form(tk, labels, values, actions, n);
  return form.Run();
}

}  // namespace tripex
