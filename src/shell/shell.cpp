// The main cycle: trip list, open or create a trip, edit it in the expense
// grid, back to the trip list; leaving happens only from here.
#include "shell/shell.h"

#include <optional>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "editor/list_browser.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "platform/os/trip_lock.h"
#include "shell/leaving.h"
#include "shell/new_trip.h"
#include "shell/saved_work.h"
#include "shell/start_date_picker.h"
#include "shell/start_up.h"
#include "shell/trip_list.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

enum class Step { TripList, PickNewTripDate, OpenTrip, Edit, Leave };

std::string TripFileOfTail(const std::string& command_tail) {
  const std::size_t first = command_tail.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string name = command_tail.substr(first);
  if (name.find(kTripFileSuffix) == std::string::npos) name += kTripFileSuffix;
  return name;
}

Step WhereToStart(TripState& state, const std::string& command_tail) {
  const std::string tail_name = TripFileOfTail(command_tail);
  if (!FileExists(state.CurrentTripFile)) return Step::TripList;
  if (!tail_name.empty()) state.CurrentTripFile = tail_name;
  return Step::OpenTrip;
}

// A trip of another year makes that year the working year. A start date that
// is not two digits of a year leaves the year alone.
void TakeTripYear(TripState& state, const std::string& start_date) {
  if (start_date.size() < 2 || !AllDigits(start_date.substr(0, 2))) return;
  const int year = FullYear(IntegerValue(start_date.substr(0, 2)));
  if (year != state.CurrentYear) SetWorkingYear(state, year);
}

Step ActOnTripList(Toolkit& tk, TripState& state, int result) {
  if (result >= 2) {
    const std::optional<TripListLine> line =
        ParseTripListLine(state.TripList[static_cast<std::size_t>(result)]);
    if (!line) return Step::TripList;
    state.CurrentTripFile = line->name;
    TakeTripYear(state, line->start_date);
    EmptyList(state.TripList);
    // A file gone since the list was made is created anew, as a name typed
    // on the command line would be.
    return Step::OpenTrip;
  }
  if (result < -2) {
    if (tk.KeyCode != KeyCodeOf(kKeyIns)) return Step::TripList;
    const std::string name = NextTripName(state.TripList, state.EmployeeId);
    EmptyList(state.TripList);
    if (name.empty()) {
      MessageBox(tk, "No Trip Numbers Left After 9999", 2);
      return Step::TripList;
    }
    state.CurrentTripFile = name;
    return Step::PickNewTripDate;
  }
  return Step::Leave;
}

// False when no Sunday was picked.
bool PickNewTripDate(Toolkit& tk, TripState& state) {
  PickStartDate(tk, state);
  if (state.PickedSunday < 1) return false;
  state.TripHeader = NewTripHeader(state);
  return true;
}

bool LoadCurrentTrip(Toolkit& tk, TripState& state) {
  int count = 0;
  EmptyList(state.ItemList);
  const FileStatus status =
      LoadTrip(state.CurrentTripFile, state.TripHeader, state.ItemList, count, &state.OpenTripFit);
  if (!status.ok()) {
    MessageBox(tk, "Error " + status.text + " Opening " + state.CurrentTripFile, 2);
    return false;
  }
  if (!state.OpenTripFit.Whole()) {
    MessageBox(tk, "Grid Cannot Hold " + TripFitText(state.OpenTripFit), 3);
  }
  return true;
}

// Who holds the trip. A lock file that cannot be read as one may still be a
// live run's: only the user can tell, so it is named for removal.
std::string HolderText(const TripLockHolder& holder, const std::string& lock_name) {
  if (holder.host.empty()) return "Held By Unknown Lock " + lock_name + " (Remove If Unused)";
  return "In Use On " + holder.host + " By Process " + std::to_string(holder.pid);
}

// What keeps the trip from being saved, in the system's words, or nothing.
std::string SaveRefusal(const std::string& name) {
  if (const FileStatus folder = FolderTakesFiles(name); !folder.ok()) {
    return "Folder Cannot Be Written: " + folder.text;
  }
  if (const FileStatus file = MayReplaceFile(name); !file.ok()) {
    return "Cannot Be Written: " + file.text;
  }
  return {};
}

// One editor per trip. When another run holds the trip, the user may look at
// it read-only or go back; false is back. A trip this run could not save (a
// folder or a file without write permission) opens read-only too, holding no
// lock, and says why when it opens.
bool LockCurrentTrip(Toolkit& tk, TripState& state) {
  state.TripReadOnly = false;
  state.ReadOnlyReason.clear();
  const TripLockResult lock = state.Lock.Take(state.CurrentTripFile);
  if (lock.outcome != TripLockOutcome::HeldByOther) {
    state.ReadOnlyReason = SaveRefusal(state.CurrentTripFile);
    state.TripReadOnly = !state.ReadOnlyReason.empty();
    if (state.TripReadOnly) {
      state.Lock.Release();
      MessageBox(tk, "Read-Only: " + state.CurrentTripFile + " " + state.ReadOnlyReason, 2);
    }
    return true;
  }
  state.ReadOnlyReason = HolderText(lock.holder, TripLockName(state.CurrentTripFile));
  tk.console.SetCursor(12, 35);
  state.TripReadOnly = PopupMenu(tk, "Open Read-Only,Back To List",
                                 state.CurrentTripFile + " " + state.ReadOnlyReason)
                           .choice == 1;
  return state.TripReadOnly;
}

Step OpenUnlockedTrip(Toolkit& tk, TripState& state) {
  if (FileExists(state.CurrentTripFile)) {
    return LoadCurrentTrip(tk, state) ? Step::Edit : Step::TripList;
  }
  if (state.PickedSunday < 1) {
    if (!PickNewTripDate(tk, state)) return Step::Leave;
  } else {
    // On the Sunday picked before, but with a header of its own: the one in
    // memory is the last trip's, whose description and submission dates are
    // none of this one's.
    state.TripHeader = NewTripHeader(state);
  }
  return BuildNewTrip(tk, state) ? Step::Edit : Step::TripList;
}

Step OpenTrip(Toolkit& tk, TripState& state) {
  state.OpenTripFit = {};
  if (!LockCurrentTrip(tk, state)) return Step::TripList;
  const Step next = OpenUnlockedTrip(tk, state);
  if (next == Step::Edit) {
    OfferSavedWork(tk, state);
    // However it was opened (from the list, remembered, named on the command
    // line), the trip's weeks are those of its own year: the year of its
    // start date, which follows the employee id in the header.
    TakeTripYear(state, PadRight(state.TripHeader, kTripHeaderLength).substr(4, 6));
  } else {
    state.Lock.Release();
    state.TripReadOnly = false;
  }
  return next;
}

void EditTrip(Toolkit& tk, TripState& state) {
  tk.console.ShowCursor(false);
  BrowserOptions options;
  options.backdrop = state.CurrentTripFile + "  F1(Help)  ";
  const int result =
      ListBrowser(tk, state, state.ItemList, "", state.GridStartLine, GridCommands(), options);
  state.GridStartLine = result;
  state.TripChanged = false;
  EmptyList(state.ItemList);
  state.Lock.Release();
  state.TripReadOnly = false;
  state.OpenTripFit = {};
  state.SavedWorkTaken.clear();
}

}  // namespace

void RunTripex(Toolkit& tk, TripState& state, const std::string& command_tail) {
  StartUp(tk, state);
  Step step = WhereToStart(state, command_tail);
  while (step != Step::Leave) {
    switch (step) {
      case Step::TripList: {
        const std::optional<int> result = ShowTripList(tk, state);
        if (result) {
          step = ActOnTripList(tk, state, *result);
        } else {
          state.PickedSunday = 0;
          state.CurrentTripFile = state.EmployeeId + "0001" + kTripFileSuffix;
          step = Step::PickNewTripDate;
        }
        break;
      }
      case Step::PickNewTripDate:
        step = PickNewTripDate(tk, state) ? Step::OpenTrip : Step::Leave;
        break;
      case Step::OpenTrip:
        step = OpenTrip(tk, state);
        break;
      case Step::Edit:
        EditTrip(tk, state);
        step = Step::TripList;
        break;
      case Step::Leave:
        break;
    }
  }
  LeaveTripex(tk, state);
}

int RunTripexKeepingWork(Toolkit& tk, TripState& state, const std::string& command_tail) {
  try {
    RunTripex(tk, state, command_tail);
  } catch (const HangUp& hang_up) {
    // The .SAV is on disk before the lock goes, so a run that takes the trip
    // next finds it.
    KeepUnsavedTrip(state);
    state.Lock.Release();
    return hang_up.signal_number;
  }
  return 0;
}

}  // namespace tripex
