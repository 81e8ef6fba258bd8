// The pick list: a sorted list shown one entry at a time in a field, with
// type-in search and adding, changing and deleting entries.
#include "ui/pick_list.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "data/text_helpers.h"
#include "platform/keys.h"
#include "ui/line_editor.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

constexpr std::uint8_t kAddAttr = 192;     // black on bright red while adding
constexpr std::uint8_t kChangeAttr = 142;  // yellow on dark grey while changing
constexpr int kMenuRow = 8;
constexpr int kMenuColumn = 30;
constexpr std::string_view kOptionsTitle = "Options:";
constexpr std::string_view kOptionsMenu =
    "F1=Help,F2=Edit,\x18=Prev,\x19=Next,Ins=Add,Del=Delete,Enter or -><-=Accept,Type In=Search";

bool IsLetter(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

char Capital(int key) {
  return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}

// Puts the hardware cursor back where the caller had it after a nested
// editor or menu moved or hid it.
class CursorKeeper {
 public:
  explicit CursorKeeper(Console& console)
      : console_(console),
        row_(console.CursorRow()),
        column_(console.CursorColumn()),
        first_(console.CursorFirstLine()),
        last_(console.CursorLastLine()),
        visible_(console.CursorVisible()) {}
  ~CursorKeeper() {
    console_.SetCursor(row_, column_);
    console_.SetCursorShape(first_, last_);
    console_.ShowCursor(visible_);
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  Console& console_;
  int row_, column_, first_, last_;
  bool visible_;
};

class Picker {
 public:
  Picker(Toolkit& tk, const std::vector<std::string>& entries, const PickListActions& actions,
         int row, int column, int width)
      : tk_(tk), entries_(entries), actions_(actions), row_(row), column_(column), width_(width) {}

  int Count() const { return static_cast<int>(entries_.size()); }
  int Current() const { return current_; }
  void SetCurrent(int index) { current_ = index; }
  bool HasCurrent() const { return current_ >= 1 && current_ <= Count(); }

  // The current entry as the field shows it: padded or cut to the width.
  std::string Shown() const {
    return PadRight(HasCurrent() ? entries_[current_ - 1] : std::string(), width_);
  }

  // The first entry equal to text (trailing blanks aside), else the last.
  void FindValue(const std::string& text) {
    const std::string wanted = TrimRight(text);
    current_ = Count();
    for (int i = 1; i <= Count(); ++i) {
      if (TrimRight(entries_[i - 1]) == wanted) {
        current_ = i;
        return;
      }
    }
  }

  // The list opened by a typed character: jump to the first entry with it.
  void OpeningSearch(char ch) {
    search_.assign(1, Capital(static_cast<unsigned char>(ch)));
    if (HasCurrent() && BeginsWithSearch(current_)) return;
    for (int i = 1; i <= Count(); ++i) {
      if (BeginsWithSearch(i)) {
        current_ = i;
        return;
      }
    }
    current_ = Count();
    // A search text that begins no entry would only make every later letter fail.
    search_.clear();
    tk_.console.Beep();
  }

  void Draw() {
    const std::string shown = Shown();
    const std::size_t s = std::min(search_.size(), shown.size());
    WriteText(tk_, std::string_view(shown).substr(0, s), row_, column_, tk_.Colours.frame);
    WriteText(tk_, std::string_view(shown).substr(s), row_, column_ + static_cast<int>(s),
              tk_.Colours.normal);
  }

  void Next() {
    search_.clear();
    if (Count() == 0) return;
    current_ = current_ >= Count() || current_ < 1 ? 1 : current_ + 1;
  }

  void Previous() {
    search_.clear();
    if (Count() == 0) return;
    current_ = current_ <= 1 || current_ > Count() ? Count() : current_ - 1;
  }

  void Search(int letter) {
    search_.push_back(Capital(letter));
    for (int i = 1; i <= Count(); ++i) {
      if (BeginsWithSearch(i)) {
        current_ = i;
        return;
      }
    }
    search_.pop_back();
    tk_.console.Beep();
  }

  void DropSearchLetter() {
    if (!search_.empty()) search_.pop_back();
  }

  // True when an entry was added (it is then current and to be accepted).
  bool Add() {
    if (!actions_.add || (actions_.can_add && !actions_.can_add())) {
      tk_.console.Beep();
      return false;
    }
    const std::string typed = EditInColour(std::string(width_, ' '), kAddAttr);
    if (typed.empty()) return false;
    current_ = actions_.add(typed);
    search_.clear();
    return true;
  }

  void Delete() {
    if (Count() == 0 || !HasCurrent() || !actions_.remove) return;
    const int removed = current_;
    actions_.remove(removed);
    // The position after the removed one's, as the list has always done.
    current_ = removed < Count() ? removed + 1 : 1;
    search_.clear();
  }

  void Change() {
    if (!HasCurrent() || !actions_.change) return;
    const std::string typed = EditInColour(Shown(), kChangeAttr);
    if (typed.empty()) return;
    // Left untouched, a line longer than the field keeps its tail.
    const bool cut = entries_[current_ - 1].size() > static_cast<std::size_t>(width_);
    if (cut && !tk_.FieldChanged) return;
    current_ = actions_.change(current_, PadRight(typed, width_));
    search_.clear();
  }

  // The options menu; gives the key its choice stands for, or 0.
  int OptionsMenu() {
    CursorKeeper keep(tk_.console);
    tk_.console.SetCursor(kMenuRow, kMenuColumn);
    switch (PopupMenu(tk_, std::string(kOptionsMenu), std::string(kOptionsTitle)).choice) {
      case 1:
        return kKeyF1;
      case 2:
        return kKeyF2;
      case 3:
        return kKeyUp;
      case 4:
        return kKeyDown;
      case 5:
        return kKeyIns;
      case 6:
        return kKeyDel;
      case 7:
        return kKeyEnter;
      default:
        return 0;
    }
  }

 private:
  bool BeginsWithSearch(int index) const {
    const std::string& entry = entries_[index - 1];
    return entry.size() >= search_.size() && ToUpper(entry.substr(0, search_.size())) == search_;
  }

  // The line editor on the field in another colour. Gives the typed text in
  // capitals without trailing blanks; empty when blank or cancelled.
  std::string EditInColour(const std::string& start, std::uint8_t attr) {
    CursorKeeper keep(tk_.console);
    const std::uint8_t normal = tk_.Colours.normal;
    tk_.Colours.normal = attr;
    tk_.console.SetCursor(row_, column_);
    int cursor = 1;
    const std::string typed = LineEditor(tk_, start, cursor, {.mode = EditModeOf(start)});
    tk_.Colours.normal = normal;
    if (tk_.KeyCode == kKeyEsc) return {};
    return TrimRight(ToUpper(typed));
  }

  Toolkit& tk_;
  const std::vector<std::string>& entries_;
  const PickListActions& actions_;
  int row_, column_, width_;
  int current_ = 0;
  std::string search_;
};

}  // namespace

std::string PickList(Toolkit& tk, const std::string& value, const std::vector<std::string>& entries,
                     const PickListActions& actions, int row, int column, int& start_index,
                     int opening_key) {
  const int width = static_cast<int>(value.size());
  Picker picker(tk, entries, actions, row, column, width);

  // Opened by a typed character without a remembered place: search for it,
  // starting from the entry the field holds.
  const bool typed_opening = opening_key != -1 && start_index == 0 && opening_key > kKeyEnter;
  picker.FindValue(value);
  int pending = 0;
  if (!typed_opening && start_index != 0) {
    picker.SetCurrent(start_index >= 1 && start_index <= picker.Count() ? start_index : 1);
  } else {
    if (opening_key >= ' ' && opening_key <= 255) {
      picker.OpeningSearch(static_cast<char>(opening_key));
    }
    if (picker.Count() == 0) pending = kKeyIns;
  }

  auto accept = [&](int key_code) {
    tk.KeyCode = key_code;
    if (picker.HasCurrent()) start_index = picker.Current();
    return picker.Shown();
  };

  while (true) {
    int key = std::exchange(pending, 0);
    if (key == 0) {
      picker.Draw();
      do key = PollKey(tk);
      while (key == 0);
    }
    switch (key) {
      case kKeyDown:
      case '+':
        picker.Next();
        break;
      case kKeyUp:
      case '-':
        picker.Previous();
        break;
      case kKeyBackspace:
        picker.DropSearchLetter();
        break;
      case kKeyEnter:
        return accept(kKeyEnter);
      case kKeyF5:
        tk.console.PushKey(kKeyF5);
        return accept(KeyCodeOf(kKeyF5));
      case kKeyEsc:
        tk.KeyCode = kKeyEsc;
        return value;
      case kKeyIns:
        if (picker.Add()) return accept(kKeyEnter);
        break;
      case kKeyDel:
        picker.Delete();
        break;
      case kKeyF2:
        picker.Change();
        break;
      case kKeyF1:
        pending = picker.OptionsMenu();
        break;
      default:
        if (IsLetter(key)) picker.Search(key);
        break;
    }
  }
}

}  // namespace tripex
