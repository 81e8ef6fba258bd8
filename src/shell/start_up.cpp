// Start-up: the settings read, or the employee id and cents per mile asked
// for on a first run, then the screen, currencies and calendar set up.
#include "shell/start_up.h"

#include <algorithm>

#include "data/calendar.h"
#include "data/settings_file.h"
#include "data/text_helpers.h"
#include "shell/start_date_picker.h"
#include "ui/message_box.h"

namespace tripex {

namespace {

constexpr unsigned char kFillChar = 177;

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string AskEmployeeId(Toolkit& tk) {
  while (true) {
    const std::string answer = ToUpper(InputBox(tk, "    ", "Enter 4 Char Emp ID", 12, 25));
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
    rate = IntegerValue(InputBox(tk, "   ", "Enter Cents/Mile as .000 (1/100)", 12, 25));
  }
  return rate;
}

void StartUp(Toolkit& tk, TripState& state) {
  state.TripHeader = BlankTripHeader();
  state.PickedSunday = 0;
  state.CurrencyIndex = 1;
  tk.Dates = &state.Dates;
  tk.console.ShowCursor(false);

  Settings settings;
  if (ReadSettings(settings)) {
    state.EmployeeId = settings.EmployeeId;
    state.CurrentTripFile = settings.CurrentTripFile;
    state.CentsPerMile = settings.CentsPerMile;
    state.CurrentYear = settings.CurrentYear;
  } else {
    state.EmployeeId = AskEmployeeId(tk);
    state.CurrentTripFile.clear();
    state.CentsPerMile = AskCentsPerMile(tk);
    state.CurrentYear = tk.console.Now().year;
  }
  // A year the two-digit dates cannot hold would date new trips wrongly.
  if (!IsWorkingYear(state.CurrentYear)) state.CurrentYear = tk.console.Now().year;
  state.YearText = DecimalText(state.CurrentYear);

  const int cells = VideoMemory::kRows * VideoMemory::kColumns;
  WriteText(tk, std::string(cells, static_cast<char>(kFillChar)), 1, 1, kFillAttr);

  state.Currencies = ReadCurrencyList();
  state.ItemList = MakeTextList(kItemCapacity);
  BuildSundays(state.Dates, state.CurrentYear);
}

}  // namespace tripex
