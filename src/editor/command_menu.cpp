// F1: the screen's CommandList as a menu. The chosen entry's text names the
// key it stands for, which is then handled as if it had been typed.
#include <cctype>
#include <string>

#include "editor/browser_state.h"
#include "platform/keys.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string NavigationEntries() {
  return std::string("Home=First,End=Last,pgUp,pgDn,->") + '\x18' + '\x19' + "<-";
}

int NavigationMenuKey(Browser& b, int column) {
  b.tk.console.SetCursor(ItemRow(b, b.c) + 3, column);
  b.tk.MenuItems = NavigationEntries();
  b.tk.MenuTitle = "Cursor Navigation";
  PopupMenu(b.tk);
  if (b.tk.MenuChoice == 0) return 0;
  const std::string& text = b.tk.MenuChoiceText;
  if (StartsWith(text, "H")) return kKeyHome;
  if (StartsWith(text, "E")) return kKeyEnd;
  if (StartsWith(text, "pgD")) return kKeyPgDn;
  if (StartsWith(text, "pgU")) return kKeyPgUp;
  return 0;
}

}  // namespace

// The key of an entry by its label "(Fn)", "(Alt-X)" or "key=what"; 0 when
// the text names none (the navigation entry is handled by the caller).
int CommandTextKey(const std::string& text) {
  const std::size_t label = text.find("(F");
  if (label != std::string::npos) {
    if (StartsWith(text, "Q")) return kKeyF10;
    const char digit = label + 2 < text.size() ? text[label + 2] : '\0';
    if (digit >= '1' && digit <= '9') return kKeyF1 - (digit - '1');
    return 0;
  }
  if (text.find("(Alt-X)") != std::string::npos) return kKeyAltX;
  if (text.find('=') != std::string::npos) {
    if (StartsWith(text, "En")) return kKeyEnter;
    if (StartsWith(text, "I")) return kKeyIns;
    if (StartsWith(text, "d") || StartsWith(text, "D")) return kKeyDel;
    if (text.size() >= 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'E' &&
        std::toupper(static_cast<unsigned char>(text[1])) == 'S') {
      return kKeyEsc;
    }
    if (StartsWith(text, "+")) return '+';
    if (StartsWith(text, "-")) return '-';
  }
  return 0;
}

int CommandMenuKey(Browser& b) {
  const BrowserLayout& lay = b.lay;
  const int column = (lay.right - lay.left) / 2 + lay.left;
  b.tk.console.SetCursor(lay.top + 3, column);
  b.tk.MenuItems = b.state.CommandList;
  b.tk.MenuTitle = "Options:";
  PopupMenu(b.tk);
  if (b.tk.MenuChoice == 0) return 0;
  const std::string text = b.tk.MenuChoiceText;
  const int key = CommandTextKey(text);
  if (key != 0) return key;
  if (text.find("Navi") != std::string::npos) return NavigationMenuKey(b, column);
  return 0;
}

}  // namespace tripex
