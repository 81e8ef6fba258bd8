// F1: the screen's command table as a menu, and its "Cursor Keys Navigate"
// entry's menu of navigation keys. A chosen entry runs as if its key had been
// typed; an entry without a key runs its action.
#include <string>
#include <vector>

#include "editor/browser_state.h"
#include "platform/keys.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

constexpr Command kNavigationCommands[] = {
    {kKeyHome, "Home=First"}, {kKeyEnd, "End=Last"}, {kKeyPgUp, "pgUp"},
    {kKeyPgDn, "pgDn"},       {0, "->\x18\x19<-"},
};

int MenuColumn(const Browser& b) {
  return (b.lay.right - b.lay.left) / 2 + b.lay.left;
}

void OfferCommands(Browser& b, CommandTable commands, int row, const std::string& title) {
  std::vector<const Command*> offered;
  std::string items;
  for (const Command& command : commands) {
    if (command.label.empty()) continue;
    if (!offered.empty()) items += ',';
    items += command.label;
    offered.push_back(&command);
  }
  b.tk.console.SetCursor(row, MenuColumn(b));
  const int choice = PopupMenu(b.tk, items, title).choice;
  if (choice < 1 || choice > static_cast<int>(offered.size())) return;
  const Command& chosen = *offered[choice - 1];
  if (chosen.key != 0) {
    WriteClock(b);
    HandleKey(b, chosen.key);
  } else if (chosen.action != nullptr) {
    chosen.action(b);
  }
}

}  // namespace

void CommandMenu(Browser& b) {
  OfferCommands(b, b.commands, b.lay.top + 3, "Options:");
}

void NavigationMenu(Browser& b) {
  OfferCommands(b, kNavigationCommands, ItemRow(b, b.current) + 3, "Cursor Navigation");
}

}  // namespace tripex
