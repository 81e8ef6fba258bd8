// The keys of a plain list (the trip list, the start-date picker): choose,
// leave, command keys for the caller, deleting a trip file, sorting, and the
// user's shell.
#include <algorithm>
#include <string>

#include "data/trip_list_name.h"
#include "editor/browser_state.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

void DeleteTripFile(Browser& b) {
  const std::string name = TripFileOfListLine(b.list[b.c]);
  if (name.empty()) return;
  b.tk.console.SetCursor(ItemRow(b, b.c), ItemScreenColumn(b, b.c) - b.lay.left + b.lay.right + 1);
  b.tk.MenuItems = "Delete " + b.list[b.c].substr(0, 8) + "?,No - Don't!";
  b.tk.MenuTitle = "Delete File";
  PopupMenu(b.tk);
  if (b.tk.MenuChoice != 1) return;
  if (FileExists(name)) {
    const FileStatus status = DeleteFile(name);
    if (!status.ok()) {
      // The line stays: it still names a file on disk.
      ShowTimedMessage(b.tk, "Error " + status.text + " Deleting " + name, 2);
      return;
    }
  }
  const int n = b.lay.n;
  for (int i = b.c; i < n; ++i) b.list[i] = b.list[i + 1];
  b.list[n].clear();
  CloseBox(b);
  Reopen(b, std::min(b.c, n - 1));
}

void SortList(Browser& b) {
  std::sort(b.list.begin() + 1, b.list.begin() + 1 + b.lay.n);
  RestartOn(b, 1);
}

}  // namespace

void ShellOut(Browser& b) {
  b.tk.console.SetCursor(25, 1);
  b.tk.console.ShowCursor(true);
  CloseBox(b);
  const CommandResult run = b.tk.console.RunShell();
  b.tk.console.ShowCursor(false);
  ShowStatusLine(b.tk, b.state.CurrentTripFile + "  F1(Help)  ");
  if (!run.started) ShowTimedMessage(b.tk, "Cannot Run Shell: " + run.error_text, 2);
  Reopen(b, b.c);
}

void HandleListKey(Browser& b, int key) {
  switch (key) {
    case kKeyEnter:
      b.result = b.c;
      break;
    case kKeyEsc:
      b.result = -1;
      break;
    case kKeyIns:
    case kKeyF10:
      b.result = -2 - b.c;
      break;
    case kKeyLeft:
    case kKeyRight:
      if (b.options.top_row == 2) {
        b.result = -2;
      } else {
        NavigateKey(b, key);
      }
      break;
    case kKeyF1:
      if (const int chosen = CommandMenuKey(b); chosen != 0) {
        WriteClock(b);
        HandleKey(b, chosen);
      }
      break;
    case kKeyDel:
      DeleteTripFile(b);
      break;
    case kKeyF7:
      SortList(b);
      break;
    case kKeyF9:
      ShellOut(b);
      break;
    default:
      NavigateKey(b, key);
      break;
  }
}

}  // namespace tripex
