// Leaving: the credit banner, the settings and currency list written back,
// and any write error reported before the program ends.
#include "shell/leaving.h"

#include <string>

#include "data/settings_file.h"
#include "ui/message_box.h"

namespace tripex {

namespace {

void ReportWriteError(Toolkit& tk, const FileStatus& status, const std::string& name) {
  if (!status.ok()) MessageBox(tk, "Error " + status.text + " Saving " + name, 2);
}

}  // namespace

void LeaveTripex(Toolkit& tk, TripState& state) {
  MessageBox(tk, std::string(kCreditBanner), 2);
  const Settings settings{state.EmployeeId, state.CurrentTripFile, state.CentsPerMile,
                          state.CurrentYear};
  if (!state.SettingsFileUnreadable) {
    ReportWriteError(tk, WriteSettings(settings), kSettingsFileName);
  }
  ReportWriteError(tk, WriteCurrencyList(state.Currencies), kCurrencyFileName);
  tk.console.ShowCursor(true);
  tk.console.SetCursor(13, 1);
}

}  // namespace tripex
