// Start-up: the settings read, or the employee id and cents per mile asked
// for on a first run, then the screen, currencies and calendar set up.
#include "shell/start_up.h"

#include <algorithm>

#include "data/calendar.h"
#include "data/program_files.h"
#include "data/settings_file.h"
#include "data/text_helpers.h"
#include "platform/os/files.h"
#include "shell/new_trip.h"
#include "shell/start_date_picker.h"
#include "shell/trip_list.h"
#include "ui/message_box.h"

namespace tripex {

namespace {

constexpr unsigned char kFillChar = 177;
constexpr const char* kTripNameNotUsed = "EXP.SET Trip Name Not Used: Not A Plain File Name";
constexpr const char* kTripNameNotATrip = "EXP.SET Trip Name Not Used: Not A Trip File";
constexpr const char* kEmployeeIdNotUsed = "EXP.SET Employee ID Not Used: Not A Plain File Name";

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The id names every trip file of the employee, so it must make plain names
// of this folder; blanks alone are no id.
bool UsableEmployeeId(const std::string& id) {
  return !TrimRight(id).empty() && IsPlainFileName(TemplateTripName(id));
}

// Why a settings trip name cannot be used, or nothing when it can: it must
// be a plain name of this folder, and not that of another file the program
// keeps, which saving the "trip" would replace.
const char* TripNameFault(const std::string& name) {
  if (!IsPlainFileName(name)) return kTripNameNotUsed;
  const std::string kind = ProgramFileKindOfName(name);
  return kind.empty() || kind == kTripFileKind ? nullptr : kTripNameNotATrip;
}

// Files the program itself writes here, whose cut-off temp files it may clear.
// It writes no hidden files: a trip file name starting with "." is none. A
// lock is written under a temp name too, and given its name at once.
bool IsOwnFile(const std::string& name) {
  if (name.starts_with('.')) return false;
  return name == kSettingsFileName || name == kCurrencyFileName ||
         name.ends_with(kTripFileSuffix) || name.ends_with(".SAV") || name.ends_with(".LCK");
}

void ShowReadError(Toolkit& tk, const FileStatus& status, const std::string& name) {
  MessageBox(tk, "Error " + status.text + " Reading " + name, 2);
}

// EXP.SET's values, or the first-run questions when there is none. One that
// cannot be read is reported and left alone for the rest of the run; names
// that would lead out of the folder are not used.
void TakeSettings(Toolkit& tk, TripState& state) {
  Settings settings;
  FileStatus status;
  if (ReadSettings(settings, status)) {
    state.EmployeeId = settings.EmployeeId;
    state.CurrentTripFile = settings.CurrentTripFile;
    state.CentsPerMile = settings.CentsPerMile;
    state.CurrentYear = settings.CurrentYear;
    const char* trip_fault =
        state.CurrentTripFile.empty() ? nullptr : TripNameFault(state.CurrentTripFile);
    if (trip_fault != nullptr) {
      MessageBox(tk, trip_fault, 2);
      state.CurrentTripFile.clear();
    }
    if (!UsableEmployeeId(state.EmployeeId)) {
      MessageBox(tk, kEmployeeIdNotUsed, 2);
      state.EmployeeId = AskEmployeeId(tk);
    }
    return;
  }
  if (!status.ok()) {
    ShowReadError(tk, status, kSettingsFileName);
    state.SettingsFileUnreadable = true;
  }
  state.EmployeeId = AskEmployeeId(tk);
  state.CurrentTripFile.clear();
  state.CentsPerMile = AskCentsPerMile(tk);
  state.CurrentYear = tk.console.Now().year;
}

}  // namespace

std::string AskEmployeeId(Toolkit& tk) {
  while (true) {
    const std::string answer =
        ToUpper(InputBox(tk, "    ", "Enter 4 Char Emp ID", 12, 25, {.mode = EditMode::Integer}));
    // The id becomes part of every trip file name: nothing but letters and
    // digits may go in.
    if (answer.size() == 4 && std::all_of(answer.begin(), answer.end(), IsLetterOrDigit)) {
      return answer;
    }
  }
}

int AskCentsPerMile(Toolkit& tk) {
  int rate = 0;
  while (rate == 0) {
    rate = IntegerValue(
        InputBox(tk, "   ", "Enter Cents/Mile as .000 (1/100)", 12, 25, {.mode = EditMode::Text}));
  }
  return rate;
}

void StartUp(Toolkit& tk, TripState& state) {
  state.TripHeader = BlankTripHeader();
  state.PickedSunday = 0;
  state.CurrencyIndex = 1;
  tk.Dates = &state.Dates;
  tk.console.ShowCursor(false);

  RemoveOldTempFiles(IsOwnFile);
  TakeSettings(tk, state);
  // A year the two-digit dates cannot hold would date new trips wrongly.
  if (!IsWorkingYear(state.CurrentYear)) state.CurrentYear = tk.console.Now().year;
  state.YearText = DecimalText(state.CurrentYear);

  const int cells = VideoMemory::kRows * VideoMemory::kColumns;
  WriteText(tk, std::string(cells, static_cast<char>(kFillChar)), 1, 1, kFillAttr);

  state.Currencies = ReadCurrencyList();
  if (!state.Currencies.ReadError.ok()) {
    ShowReadError(tk, state.Currencies.ReadError, kCurrencyFileName);
  }
  EmptyList(state.ItemList);
  BuildSundays(state.Dates, state.CurrentYear);
}

}  // namespace tripex
