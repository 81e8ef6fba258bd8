// The .SAV files of a trip. One is written only when the run must end at
// once (a hang-up, SIGTERM, the terminal gone) with changes not yet saved,
// and through the atomic writer, so it is whole or not there at all.
#include "shell/saved_work.h"

#include <utility>

#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "platform/files.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

// How many .SAV files a trip may have; hang-ups past that many kept ones
// are too many to have been left by accident.
constexpr int kMostSavedWork = 99;

void DeleteSavedWork(Toolkit& tk, const std::string& name) {
  const FileStatus status = DeleteFile(name);
  if (!status.ok()) MessageBox(tk, "Error " + status.text + " Deleting " + name, 2);
}

void OfferOne(Toolkit& tk, TripState& state, const std::string& name) {
  tk.console.SetCursor(12, 35);
  tk.MenuItems = "Yes,No,Delete";
  tk.MenuTitle = "Take Unsaved Work From " + name + "?";
  PopupMenu(tk);
  if (tk.MenuChoice == 1) {
    std::string header;
    ItemBlock items;
    int count = 0;
    const FileStatus status = LoadTrip(name, header, items, count);
    if (!status.ok()) {
      MessageBox(tk, "Error " + status.text + " Opening " + name, 2);
      return;
    }
    // A .SAV without items is no trip the grid could show.
    if (count < 1) {
      MessageBox(tk, name + " Holds No Items", 2);
      return;
    }
    state.TripHeader = PadRight(header, kTripHeaderLength);
    state.ItemList = std::move(items);
    state.SavedWorkTaken = name;
    state.TripChanged = true;
  } else if (tk.MenuChoice == 3) {
    DeleteSavedWork(tk, name);
  }
}

}  // namespace

bool KeepUnsavedTrip(TripState& state) {
  if (!state.TripChanged || state.TripReadOnly || state.CurrentTripFile.empty()) return false;
  if (!IsItemList(state.ItemList)) return false;
  std::string name = state.SavedWorkTaken;
  for (int number = 1; name.empty() && number <= kMostSavedWork; ++number) {
    const std::string free_name = SavedWorkName(state.CurrentTripFile, number);
    if (!PathExists(free_name)) name = free_name;
  }
  if (name.empty() || name == state.CurrentTripFile) return false;
  std::string header = state.TripHeader;
  return WriteFileAtomically(name, EncodeTrip(header, state.ItemList)).ok();
}

void OfferSavedWork(Toolkit& tk, TripState& state) {
  state.SavedWorkTaken.clear();
  if (state.TripReadOnly) return;
  for (int number = 1; number <= kMostSavedWork && state.SavedWorkTaken.empty(); ++number) {
    const std::string name = SavedWorkName(state.CurrentTripFile, number);
    if (FileExists(name)) OfferOne(tk, state, name);
  }
}

}  // namespace tripex
