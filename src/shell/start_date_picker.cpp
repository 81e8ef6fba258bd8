// The start-date picker and the working year it changes.
#include "shell/start_date_picker.h"

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "editor/list_browser.h"
#include "platform/keys.h"
#include "ui/message_box.h"

namespace tripex {

namespace {

// The years two-digit dates stand for.
constexpr int kFirstWorkingYear = 1969;
constexpr int kLastWorkingYear = 2068;

}  // namespace

bool IsWorkingYear(int year) {
  return year >= kFirstWorkingYear && year <= kLastWorkingYear;
}

void SetWorkingYear(TripState& state, int year) {
  state.CurrentYear = year;
  state.YearText = DecimalText(year);
  BuildSundays(state.Dates, year);
}

void PickStartDate(Toolkit& tk, TripState& state) {
  while (true) {
    const int previous_pick = state.PickedSunday;
    int start_position = state.PickedSunday;
    const std::string caption = "Ins=New Year(" + state.YearText + ")          ";
    BrowserOptions options;
    options.backdrop = kPickerBackdrop;
    const int result = ListBrowser(tk, state, state.Dates.SundayList, caption, start_position,
                                   StartDatePickerCommands(), options);
    state.PickedSunday = result;
    if (result >= -2) return;

    state.PickedSunday = previous_pick;
    if (tk.KeyCode != KeyCodeOf(kKeyIns)) {
      // After a year change the previous pick may lie past the new year's
      // last Sunday: it names no Sunday then.
      if (previous_pick > ListCount(state.Dates.SundayList)) state.PickedSunday = 0;
      return;
    }

    // A year, whatever column the last grid was left on: by that column's
    // rules it was edited as an amount after the amount column, and 2027
    // typed became 2007.
    const std::string answer = TrimRight(InputBox(tk, state.YearText, "Change Year?", 12, 25,
                                                  FieldRules{.mode = EditModeOf(state.YearText)}));
    // Only a whole four-digit year inside the century window: anything else
    // would put a wrong year into the new trip's dates.
    if (tk.KeyCode != kKeyEsc && answer != state.YearText && answer.size() == 4 &&
        AllDigits(answer) && IsWorkingYear(IntegerValue(answer))) {
      SetWorkingYear(state, IntegerValue(answer));
    }
  }
}

}  // namespace tripex
