// A new trip's header and items, from the employee's template trip or the
// default business week.
#include "shell/new_trip.h"

#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "editor/item_commands.h"
#include "platform/os/files.h"
#include "shell/trip_list.h"
#include "ui/message_box.h"

namespace tripex {

namespace {

// The id always takes header positions 1-4, whatever the settings file held.
std::string HeaderId(const std::string& employee_id) {
  // A short id such as "AB" gets blanks on its right, which keeps the start date at offset 4.
  return PadRight(employee_id, 4);
}

}  // namespace

std::string TemplateTripName(const std::string& employee_id) {
  // The id goes in unpadded, unlike in the header: "AB" gives "AB0000" plus the suffix.
  return employee_id + "0000" + kTripFileSuffix;
}

std::string PickedStartDate(const TripState& state) {
  const std::string& sunday = state.Dates.SundayList[state.PickedSunday];
  const std::string& year = state.YearText;
  // Skips the separator at index 2: year "1996" and Sunday "07/14" give "960714". The year text
  // needs at least two characters, or substr throws.
  return year.substr(year.size() - 2) + sunday.substr(0, 2) + sunday.substr(3, 2);
}

std::string NewTripHeader(const TripState& state) {
  return PadRight(HeaderId(state.EmployeeId) + PickedStartDate(state), kTripHeaderLength);
}

void RedateTemplateItems(ItemBlock& items, int count, const std::string& start_date) {
  if (count < 1) return;
  // Seeded with the first item's old date, so the first group gets start_date itself, not the day
  // after.
  std::string remembered(ItemDate(items[1]));
  std::string date = start_date;
  for (int i = 1; i <= count; ++i) {
    const std::string old_date(ItemDate(items[i]));
    // Compares old dates with the item before, so gaps close up: old days 1, 1, 4 become start,
    // start, start + 1. An old date that comes back later in the list counts as a further day.
    if (old_date != remembered) {
      remembered = old_date;
      date = StepDate(date, 1);
    }
    SetItemDate(items.Line(i), date);
  }
}

bool BuildNewTrip(Toolkit& tk, TripState& state) {
  MessageBox(tk, "Creating " + state.CurrentTripFile, 0);
  const std::string start_date = PickedStartDate(state);
  EmptyList(state.ItemList);
  int count = 0;
  const std::string template_name = TemplateTripName(state.EmployeeId);
  // A missing template is no error: count stays 0 and the default week is added below.
  if (FileExists(template_name)) {
    const FileStatus status = LoadTrip(template_name, state.TripHeader, state.ItemList, count);
    if (!status.ok()) {
      MessageBox(tk, "Error " + status.text + " Opening " + template_name, 2);
      return false;
    }
    state.TripHeader = PadRight(state.TripHeader, kTripHeaderLength);
  }
  // A template without items would give a trip the grid cannot show.
  if (count > 0) {
    RedateTemplateItems(state.ItemList, count, start_date);
  } else {
    AddWeek(state, 1, start_date);
  }
  // Four id and six date characters overwrite the template's own; the rest of its header, such as
  // the description, carries over.
  state.TripHeader.replace(0, 10, HeaderId(state.EmployeeId) + start_date);
  return true;
}

}  // namespace tripex
