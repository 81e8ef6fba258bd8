// The commands of a plain list (the trip list, the start-date picker): choose,
// leave, command keys for the caller, deleting a trip file, sorting, and the
// user's shell; one table for each of the two screens.
#include <algorithm>
#include <string>

#include "data/trip_list_name.h"
#include "editor/browser_state.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

void DeleteTripFile(Browser& b) {
  const std::string name = TripFileOfListLine((*b.list)[b.current]);
  if (name.empty()) return;
  b.tk.console.SetCursor(ItemRow(b, b.current),
                         ItemScreenColumn(b, b.current) - b.lay.left + b.lay.right + 1);
  const std::string items = "Delete " + (*b.list)[b.current].substr(0, 8) + "?,No - Don't!";
  if (PopupMenu(b.tk, items, "Delete File").choice != 1) return;
  if (FileExists(name)) {
    const FileStatus status = DeleteFile(name);
    if (!status.ok()) {
      // The line stays: it still names a file on disk.
      MessageBox(b.tk, "Error " + status.text + " Deleting " + name, 2);
      return;
    }
  }
  const int count = b.lay.item_count;
  for (int i = b.current; i < count; ++i) (*b.list)[i] = (*b.list)[i + 1];
  (*b.list)[count].clear();
  CloseBox(b);
  Reopen(b, std::min(b.current, count - 1));
}

void SortList(Browser& b) {
  std::sort(b.list->begin() + 1, b.list->begin() + 1 + b.lay.item_count);
  RestartOn(b, 1);
}

void ChooseItem(Browser& b) {
  b.result = b.current;
}
void LeaveList(Browser& b) {
  b.result = -1;
}
// The caller runs the command: the key stays in KeyCode.
void EndWithCommandKey(Browser& b) {
  b.result = -2 - b.current;
}

// What F1 offers, in its order, then the keys it leaves out.
constexpr Command kTripListCommands[] = {
    {kKeyEnter, "Enter=Select", ChooseItem},
    {kKeyIns, "Insert=Make New Expense", EndWithCommandKey},
    {kKeyEsc, "eScape=Exit", LeaveList},
    {kKeyDel, "Delete=Delete Expense", DeleteTripFile},
    {0, "Cursor Keys Navigate", NavigationMenu},
    {kKeyF1, "", CommandMenu},
    {kKeyF7, "", SortList},
    {kKeyF9, "", ShellOut},
    {kKeyF10, "", EndWithCommandKey},
};

// Its dates name no trip file, so Del has nothing to delete.
constexpr Command kStartDatePickerCommands[] = {
    {kKeyEnter, "Enter=Select Starting Sunday Date", ChooseItem},
    {kKeyIns, "Insert=Change Year", EndWithCommandKey},
    {kKeyEsc, "Escape=Exit", LeaveList},
    {0, "Cursor Keys Navigate", NavigationMenu},
    {kKeyF1, "", CommandMenu},
    {kKeyF7, "", SortList},
    {kKeyF9, "", ShellOut},
    {kKeyF10, "", EndWithCommandKey},
};

}  // namespace

CommandTable TripListCommands() {
  return kTripListCommands;
}

CommandTable StartDatePickerCommands() {
  return kStartDatePickerCommands;
}

void ShellOut(Browser& b) {
  b.tk.console.SetCursor(25, 1);
  b.tk.console.ShowCursor(true);
  CloseBox(b);
  const CommandResult run = b.tk.console.RunShell();
  b.tk.console.ShowCursor(false);
  RepaintBackdrop(b);
  if (!run.started) MessageBox(b.tk, "Cannot Run Shell: " + run.error_text, 2);
  Reopen(b, b.current);
}

// A key that is no command moves the bar. A browser at row 2 sits beside
// another screen: Left and Right hand control back to it.
void HandlePlainKey(Browser& b, int key) {
  if (b.options.top_row == 2 && (key == kKeyLeft || key == kKeyRight)) {
    b.result = -2;
    return;
  }
  NavigateKey(b, key);
}

}  // namespace tripex
