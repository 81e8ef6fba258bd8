// The .SAV files of a trip. One is written only when the run must end at
// once (a hang-up, SIGTERM, the terminal gone) with changes not yet saved,
// and through the atomic writer, so it is whole or not there at all. What a
// .SAV holds is still read as an outside file: anything may have been put
// under its name.
#include "shell/saved_work.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "data/trip_layout.h"
#include "platform/os/files.h"
#include "platform/os/trip_lock.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

// How many .SAV files a trip may have; hang-ups past that many kept ones
// are too many to have been left by accident.
constexpr int kMostSavedWork = 99;

constexpr std::size_t kIdLength = 4;
// The header's start date and description: what the grid's work sets. The
// employee id and the submission dates before and after them stay the
// trip's own.
constexpr std::size_t kWorkStart = kIdLength;
constexpr std::size_t kWorkLength = kSubmissionSlotOffset - kIdLength;

// A .SAV as read: what it holds, or why the grid must not take it.
struct SavedWork {
  std::string fault;
  std::string header;
  ItemBlock items;
  int count = 0;
  TripFit fit;
};

FileStatus ReadSavedWork(const std::string& name, const std::string& trip_header, SavedWork& work) {
  std::string bytes;
  const FileStatus status = ReadFileUpTo(name, kTripFileLimit, bytes);
  // Too large or no regular file: no trip, but what the user keeps or not.
  if (status.code == EFBIG || status.code == kNotRegularFile) {
    work.fault = status.code == EFBIG ? "it is larger than any trip file" : "it is no regular file";
    return {};
  }
  if (!status.ok()) return status;
  work.fault = TripLayoutFault(bytes);
  if (!work.fault.empty()) return status;
  const std::string id = bytes.substr(0, kIdLength);
  if (id != PadRight(trip_header, kIdLength).substr(0, kIdLength)) {
    work.fault = "it is a trip of employee " + id;
    return status;
  }
  work.count = DecodeTrip(bytes, work.header, work.items, &work.fit);
  if (work.count < 1) work.fault = "it holds no items";
  return status;
}

// What the grid cannot hold of either file, for the question before a save.
TripFit Worse(const TripFit& a, const TripFit& b) {
  return {std::max(a.items_past_capacity, b.items_past_capacity),
          std::max(a.items_changed, b.items_changed)};
}

void TakeSavedWork(Toolkit& tk, TripState& state, const std::string& name, SavedWork& work) {
  state.TripHeader = PadRight(state.TripHeader, kTripHeaderLength);
  state.TripHeader.replace(
      kWorkStart, kWorkLength,
      PadRight(work.header, kTripHeaderLength).substr(kWorkStart, kWorkLength));
  state.ItemList = std::move(work.items);
  state.OpenTripFit = Worse(state.OpenTripFit, work.fit);
  state.SavedWorkTaken = name;
  state.TripChanged = true;
  if (!work.fit.Whole()) MessageBox(tk, "Grid Cannot Hold " + TripFitText(work.fit), 3);
}

void DeleteSavedWork(Toolkit& tk, const std::string& name) {
  const FileStatus status = DeleteFile(name);
  if (!status.ok()) MessageBox(tk, "Error " + status.text + " Deleting " + name, 2);
}

void OfferOne(Toolkit& tk, TripState& state, const std::string& name) {
  SavedWork work;
  if (const FileStatus status = ReadSavedWork(name, state.TripHeader, work); !status.ok()) {
    MessageBox(tk, "Error " + status.text + " Opening " + name, 2);
    return;
  }
  tk.console.SetCursor(12, 35);
  if (!work.fault.empty()) {
    std::string reason = work.fault;
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    if (PopupMenu(tk, "Keep,Delete", name + ": " + reason).choice == 2) DeleteSavedWork(tk, name);
    return;
  }
  const int choice = PopupMenu(tk, "Yes,No,Delete", "Take Unsaved Work From " + name + "?").choice;
  if (choice == 1) {
    TakeSavedWork(tk, state, name, work);
  } else if (choice == 3) {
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
  // One look at the folder for the files named as the trip, rather than a
  // stat of each of the 99 names a .SAV may have: opening a trip asked the
  // system a hundred times for nothing.
  const std::string stem = TripSideName(state.CurrentTripFile, "");
  std::vector<std::string> found;
  if (!FindFilesIn(".", stem, found).ok()) found.clear();
  // By number, as the hang-ups wrote them: STEM.SAV, STEM-2.SAV, ...
  std::map<int, std::string> kept;
  for (std::string& name : found) {
    const std::string_view rest = std::string_view(name).substr(stem.size());
    int number = 0;
    if (rest == ".SAV") {
      number = 1;
    } else if (rest.size() > 5 && rest.front() == '-' && rest.ends_with(".SAV")) {
      const std::string digits(rest.substr(1, rest.size() - 5));
      if (AllDigits(digits) && digits.size() <= 2) number = IntegerValue(digits);
    }
    if (number >= 1 && number <= kMostSavedWork &&
        name == SavedWorkName(state.CurrentTripFile, number)) {
      kept.emplace(number, std::move(name));
    }
  }
  for (const auto& [number, name] : kept) {
    if (!state.SavedWorkTaken.empty()) break;
    OfferOne(tk, state, name);
  }
}

}  // namespace tripex
