// The grid's commands on the trip as a whole: saving and the ways of leaving
// the grid, handing the trip to the submit command, the voucher, and the
// trip description and mileage rate options.
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/date_time_text.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "editor/browser_state.h"
#include "editor/expense_dialogs.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "platform/utf8_text.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/text_box_editor.h"
#include "voucher/voucher.h"

namespace tripex {

namespace {

int MenuAt(Browser& b, int row, int column, const std::string& items, const std::string& title) {
  b.tk.console.SetCursor(row, column);
  return PopupMenu(b.tk, items, title).choice;
}

// What the command did is shown before the grid closes: its last line of
// errors when it failed, its last line of output when it did its work. The
// command is handed this run's lock, so that it may write the trip the grid
// still holds; nothing else this run starts gets it. It is told the run's
// clock too (TRIPEX_NOW), so that a scripted run's submission is stamped
// with the date the run gave, not the day the script happened to run.
void RunSubmit(Browser& b) {
  const std::string command = b.tk.console.SubmitCommand();
  std::vector<std::string> environment = {"TRIPEX_NOW=" + DateTimeText(b.tk.console.Now())};
  if (b.state.Lock.Held()) environment.push_back(b.state.Lock.PassDownEntry());
  b.tk.console.ShowCursor(true);
  CommandResult run;
  if (!command.empty()) {
    run = b.tk.console.RunCommand({command, b.state.CurrentTripFile}, environment);
  }
  b.tk.console.ShowCursor(false);
  if (command.empty()) {
    MessageBox(b.tk, "Cannot Run SUBMIT: no SUBMIT or tripex-submit found", 2);
  } else if (!run.started) {
    MessageBox(b.tk, "Cannot Run SUBMIT: " + run.error_text, 2);
  } else if (run.exit_status != 0) {
    const std::string said = LastLineOf(run.error_output);
    MessageBox(b.tk, said.empty() ? "SUBMIT Failed: status " + DecimalText(run.exit_status) : said,
               2);
  } else if (const std::string said = LastLineOf(run.output); !said.empty()) {
    MessageBox(b.tk, said, 1);
  }
}

void EditTripDescription(Browser& b) {
  std::string& header = b.state.TripHeader;
  header = PadRight(header, kTripHeaderLength);
  const TextBoxResult edit =
      TextBoxEditor(b.tk, header.substr(10, kDescriptionLength), 10, 8, 14, 70);
  if (!edit.accepted) return;
  header.replace(10, kDescriptionLength, PadRight(edit.text, kDescriptionLength));
  b.state.TripChanged = true;
}

// A trip opened while another run holds its lock, or one that cannot be
// saved, is only looked at.
bool RefuseReadOnly(Browser& b) {
  if (!b.state.TripReadOnly) return false;
  MessageBox(b.tk, "Read-Only: " + b.state.CurrentTripFile + " " + b.state.ReadOnlyReason, 2);
  return true;
}

// The file opened held items the grid could not: saving drops or changes
// them, so the user says so first. Esc is No.
bool SaveMayLoseItems(Browser& b) {
  const TripFit& fit = b.state.OpenTripFit;
  if (fit.Whole()) return true;
  return MenuAt(b, 12, 35, "Yes,No", "Save, Losing " + TripFitText(fit) + "?") == 1;
}

}  // namespace

bool SaveGridTrip(Browser& b) {
  const std::string current_line((*b.items)[b.current]);
  SortItemsByDate(*b.items, b.lay.item_count);
  const std::string& name = b.state.CurrentTripFile;
  if (!RefuseReadOnly(b) && SaveMayLoseItems(b)) {
    const FileStatus status = SaveTrip(name, b.state.TripHeader, *b.items);
    if (status.ok()) {
      // Nothing is left for a hang-up to keep, and a .SAV taken is in the
      // file now (should it stay, the next open only offers it again).
      b.state.TripChanged = false;
      // A .SAV that cannot be deleted is only offered again on the next open.
      if (!b.state.SavedWorkTaken.empty()) static_cast<void>(DeleteFile(b.state.SavedWorkTaken));
      b.state.SavedWorkTaken.clear();
      MessageBox(b.tk, name + " Saved!", 1);
      return true;
    }
    MessageBox(b.tk, "Error " + status.text + " Saving " + name, 2);
  }
  // Every item is still here, sorted: the bar goes back onto the same one.
  int at = b.current;
  for (int i = 1; i <= b.lay.item_count; ++i) {
    if ((*b.items)[i] == current_line) {
      at = i;
      break;
    }
  }
  RestartOn(b, at);
  return false;
}

void QuitAndSave(Browser& b) {
  b.result = -2 - b.current;
  b.tk.KeyCode = KeyCodeOf(kKeyF10);
  if (!SaveGridTrip(b)) b.result = 0;
}

void LeaveGrid(Browser& b) {
  b.result = -1;
  if (!b.state.TripChanged) return;
  switch (MenuAt(b, 12, 35, "Save Changes,Don't Save,Continue Edits",
                 b.state.CurrentTripFile + " Changed")) {
    case 1:
      if (!SaveGridTrip(b)) b.result = 0;
      break;
    case 3:
      b.result = 0;
      break;
    default:
      break;
  }
  b.tk.KeyCode = kKeyEsc;
}

// A trip never saved is saved first as well: the command needs the file.
void SubmitReport(Browser& b) {
  const int current = b.current;
  if (RefuseReadOnly(b)) return;
  if (b.state.TripChanged || !FileExists(b.state.CurrentTripFile)) {
    if (!SaveGridTrip(b)) return;
  }
  RunSubmit(b);
  b.result = -2 - current;
  b.tk.KeyCode = KeyCodeOf(kKeyF8);
}

void ViewVoucher(Browser& b) {
  CloseBox(b);
  Voucher(b.tk, b.state, b.lay.item_count);
  RepaintBackdrop(b);
  Reopen(b, b.current);
}

void TripOptions(Browser& b) {
  const int choice = MenuAt(b, 12, 25, "Trip Desc,Cents/Mile", "Options");
  if (choice == 1) {
    EditTripDescription(b);
  } else if (choice == 2) {
    AskCentsPerMile(b);
  }
}

void AskCentsPerMile(Browser& b) {
  const std::string rate_text = ThreeDigits(b.state.CentsPerMile);
  const std::string answer = InputBox(b.tk, rate_text, "Cents/Mile (1/100)", 12, 20,
                                      GridFieldRules(rate_text, b.tk.CurrentColumn));
  if (b.tk.KeyCode == kKeyEsc) return;
  const int rate = IntegerValue(answer);
  if (rate == b.state.CentsPerMile) return;
  b.state.CentsPerMile = rate;
  RecalcMileage(b.state);
  RestartOn(b, b.current);
}

}  // namespace tripex
