// The pop-up menu and NextListItem. The menu opens at the hardware cursor,
// moved where needed so that its whole frame stays on the screen, and puts
// back what it covered when it closes.
#include "ui/popup_menu.h"

#include <algorithm>
#include <vector>

#include "platform/keys.h"

namespace tripex {

namespace {

// Reading stops after this many items; with 23 of them the interior fills rows 2 to 24 and the
// frame takes rows 1 and 25.
constexpr int kMostChoices = 23;
constexpr int kWidest = 78;
constexpr int kClockWidth = 8;

struct Choice {
  std::string text;
  int hot_column = 0;  // screen column of the hot letter, 0 when it has none
  char hot_letter = 0;
};

// Gives an empty string for a key that has no label. The closing bracket is part of the label, so
// F1 looks for "(F1)" and does not match an item marked "(F10)".
std::string FunctionKeyLabel(int key) {
  if (key == kKeyAltX) return "(Alt-X)";
  const int number = FunctionKeyNumber(key);
  if (number == 0) return {};
  return "(F" + std::to_string(number) + ")";
}

// The constructor splits the items and fixes the box's place; Run then draws, reads keys until a
// choice or Esc, and restores the screen. Rows and columns count from 1, and top_, left_, bottom_
// and right_ bound the interior, not the frame.
class Menu {
 public:
  Menu(Toolkit& tk, const std::string& items, const std::string& title) : tk_(tk), title_(title) {
    // The walk's place is kept in the toolkit. A menu that stopped early, at 23 items or at an
    // empty one, leaves it mid-list, and opening the same items again would go on from there.
    NextListItem(tk, "", ",");
    std::size_t widest = 0;
    while (static_cast<int>(choices_.size()) < kMostChoices) {
      std::string item = NextListItem(tk, items, ",");
      // The end of the list and an empty item look the same here, so "A,,B" gives a menu of "A"
      // alone.
      if (item.empty()) break;
      widest = std::max(widest, item.size());
      choices_.push_back({std::move(item)});
    }
    width_ = static_cast<int>(std::min<std::size_t>(std::max(widest, title.size()), kWidest));
    const int n = static_cast<int>(choices_.size());

    left_ = tk.console.CursorColumn();
    // A box too wide for its place is centred: 40 columns wide at column 50 would reach past 80,
    // so it moves to column 20.
    if (left_ + width_ > 80) left_ = (80 - width_) / 2;
    top_ = tk.console.CursorRow();
    if (top_ + n > 24) top_ = 12 - n / 2;
    // The frame lies one cell around the interior; keep all of it on screen.
    left_ = std::clamp(left_, 2, 80 - width_);
    top_ = std::clamp(top_, 2, std::max(2, 25 - n));
    bottom_ = top_ + n - 1;
    right_ = left_ + width_ - 1;
  }

  MenuAnswer Run() {
    SaveRect(tk_, top_ - 1, left_ - 1, bottom_ + 1, right_ + 1);
    DrawBox(tk_, top_, left_ - 1, bottom_, right_);
    DrawChoices();
    WriteText(tk_, title_.substr(0, width_), top_ - 1, left_, tk_.Colours.normal);

    const int n = static_cast<int>(choices_.size());
    int current = 0;
    bool done = false;
    while (!done) {
      PaintBar(current, tk_.Colours.highlight);
      const int key = WaitForKey();
      PaintBar(current, tk_.Colours.normal);
      switch (key) {
        case kKeyUp:
        case kKeyLeft:
          if (n > 0) current = current == 0 ? n - 1 : current - 1;
          break;
        case kKeyDown:
        case kKeyRight:
          if (n > 0) current = current == n - 1 ? 0 : current + 1;
          break;
        case kKeyEnter:
          // With no choices Enter does nothing, and Esc alone ends the loop.
          if (n > 0) done = Choose(current);
          break;
        case kKeyEsc:
          answer_ = {};
          tk_.KeyCode = kKeyEsc;
          done = true;
          break;
        default:
          done = ChooseByKey(key);
          break;
      }
      tk_.console.ShowCursor(false);
    }
    RestoreRect(tk_);
    tk_.MenuChoice = answer_.choice;
    tk_.MenuChoiceText = answer_.text;
    return answer_;
  }

 private:
  void DrawChoices() {
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      Choice& choice = choices_[i];
      const int row = top_ + static_cast<int>(i);
      const std::string shown = choice.text.substr(0, width_);
      WriteText(tk_, shown, row, left_, tk_.Colours.normal);
      // The search covers only the part that is shown, so a capital cut off at the right edge is
      // no hot letter.
      const std::size_t at = shown.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
      if (at != std::string::npos) {
        choice.hot_letter = shown[at];
        choice.hot_column = left_ + static_cast<int>(at);
        MarkHotLetter(tk_, row, choice.hot_column);
      }
    }
  }

  void PaintBar(int current, std::uint8_t attr) {
    if (choices_.empty()) return;
    const int row = top_ + current;
    Recolour(tk_, row, left_, row, right_, attr);
    // Recolouring the row also covers its hot letter, which therefore has to be marked again.
    if (choices_[current].hot_column > 0) MarkHotLetter(tk_, row, choices_[current].hot_column);
  }

  // The clock is written before every poll, so it is already on the screen
  // when the console shows it and waits.
  int WaitForKey() {
    for (;;) {
      if (width_ > kClockWidth - 1) {
        WriteText(tk_, ClockText(tk_), bottom_ + 1, right_ - kClockWidth + 1, tk_.Colours.normal);
      }
      const int key = PollKey(tk_);
      if (key != 0) return key;
    }
  }

  bool Choose(int index) {
    answer_ = {index + 1, choices_[index].text};
    return true;
  }

  bool ChooseByKey(int key) {
    if (key >= 48 && key <= 122) {
      const char letter =
          (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : static_cast<char>(key);
      // The first match wins: of "F1=Help" and "F2=Edit", both with hot letter F, the F key picks
      // "F1=Help".
      for (std::size_t i = 0; i < choices_.size(); ++i) {
        if (choices_[i].hot_letter == letter) return Choose(static_cast<int>(i));
      }
      return false;
    }
    const std::string label = FunctionKeyLabel(key);
    // An empty label would be found in every text, and an unrelated key would then choose the
    // first item.
    if (label.empty()) return false;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      if (choices_[i].text.find(label) != std::string::npos) return Choose(static_cast<int>(i));
    }
    return false;
  }

  Toolkit& tk_;
  const std::string title_;
  std::vector<Choice> choices_;
  int width_ = 0;
  int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
  MenuAnswer answer_;
};

}  // namespace

MenuAnswer PopupMenu(Toolkit& tk, const std::string& items, const std::string& title) {
  return Menu(tk, items, title).Run();
}

// Each call goes on where the last one stopped, so "A,B" gives "A", "B", then an empty string, and
// after that starts over. There is one walk per toolkit: asking for another list in between loses
// the place in the first.
std::string NextListItem(Toolkit& tk, const std::string& list, const std::string& sep) {
  ListWalk& walk = tk.NextList;
  if (list.empty() || list != walk.list) {
    walk.list = list;
    walk.position = 0;
    walk.returned_last = false;
    if (list.empty()) return {};
  }
  if (walk.returned_last) {
    walk.position = 0;
    walk.returned_last = false;
    return {};
  }
  // An empty separator makes the whole list one item; searching for it would match at once and
  // never move the position on.
  const std::size_t end = sep.empty() ? std::string::npos : list.find(sep, walk.position);
  if (end == std::string::npos) {
    std::string item = list.substr(std::min(walk.position, list.size()));
    walk.position = list.size();
    walk.returned_last = true;
    return item;
  }
  std::string item = list.substr(walk.position, end - walk.position);
  walk.position = end + sep.size();
  return item;
}

}  // namespace tripex
