// The .SAV file of a trip. It is written only when the run must end at once
// (a hang-up, SIGTERM, the terminal gone) with changes not yet saved, and
// through the atomic writer, so it is whole or not there at all.
#include "shell/saved_work.h"

#include <utility>

#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "platform/files.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

bool KeepUnsavedTrip(TripState& state) {
  if (!state.TripChanged || state.TripReadOnly || state.CurrentTripFile.empty()) return false;
  if (!IsItemList(state.ItemList)) return false;
  const std::string name = SavedWorkName(state.CurrentTripFile);
  if (name == state.CurrentTripFile) return false;
  if (PathExists(name) && !state.SavedWorkTaken) return false;
  std::string header = state.TripHeader;
  return WriteFileAtomically(name, EncodeTrip(header, state.ItemList)).ok();
}

void OfferSavedWork(Toolkit& tk, TripState& state) {
  state.SavedWorkTaken = false;
  if (state.TripReadOnly) return;
  const std::string name = SavedWorkName(state.CurrentTripFile);
  if (!FileExists(name)) return;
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
    state.SavedWorkTaken = true;
    state.TripChanged = true;
  } else if (tk.MenuChoice == 3) {
    const FileStatus status = DeleteFile(name);
    if (!status.ok()) MessageBox(tk, "Error " + status.text + " Deleting " + name, 2);
  }
}

}  // namespace tripex
