// The trip list: its lines built from the trip files of the folder, read
// back when one is chosen, and the week marks and next trip name it gives.
#include "shell/trip_list.h"

#include <algorithm>
#include <vector>

#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "data/trip_list_name.h"
#include "editor/list_browser.h"
#include "platform/os/files.h"
#include "ui/message_box.h"

namespace tripex {

namespace {

constexpr std::string_view kEntrySeparator = ": ";
constexpr std::size_t kHeaderShownFrom = 4;  // header positions 5-70
constexpr std::size_t kHeaderShownLength = 66;

// The number of a trip named id, four digits and ".EXP"; -1 for other names.
int OwnTripNumber(const std::string& name, const std::string& employee_id) {
  const std::string_view suffix = kTripFileSuffix;
  if (name.size() != employee_id.size() + 4 + suffix.size()) return -1;
  if (name.compare(0, employee_id.size(), employee_id) != 0) return -1;
  if (!name.ends_with(suffix)) return -1;
  const std::string digits = name.substr(employee_id.size(), 4);
  return AllDigits(digits) ? IntegerValue(digits) : -1;
}

}  // namespace

std::string TripListEntry(const std::string& name, const std::string& file_bytes) {
  std::string shown;
  if (file_bytes.size() > kHeaderShownFrom) {
    shown = TrimRight(file_bytes.substr(kHeaderShownFrom, kHeaderShownLength));
  }
  const std::string padded_name =
      name.size() < kTripNameLength ? PadRight(name, kTripNameLength) : name;
  return padded_name + std::string(kEntrySeparator) + shown;
}

std::optional<TripListLine> ParseTripListLine(const std::string& line) {
  std::string name = TripFileOfListLine(line);
  if (name.empty()) return std::nullopt;
  const std::size_t date_at =
      std::max(name.size(), static_cast<std::size_t>(kTripNameLength)) + kEntrySeparator.size();
  std::string start_date = date_at < line.size() ? line.substr(date_at, 6) : std::string();
  return TripListLine{std::move(name), std::move(start_date)};
}

bool IsNumberedTripName(const std::string& name, int& number) {
  if (name.size() != kTripNameLength || !name.ends_with(kTripFileSuffix)) return false;
  const std::string digits = name.substr(4, 4);
  if (!AllDigits(digits)) return false;
  number = IntegerValue(digits);
  return true;
}

int ListTripFiles(Toolkit& tk, TextList& list) {
  std::vector<std::string> names;
  const FileStatus listed = FindFiles(kTripFileSuffix, names);
  if (!listed.ok()) {
    MessageBox(tk, "Error " + listed.text + " Listing Trip Files", 2);
    EmptyList(list);
    return -1;
  }
  // Hidden files are no trips of the user's.
  std::erase_if(names, [](const std::string& name) { return name.front() == '.'; });
  // Sorted first, so that a folder too full for the list always shows the
  // same trips.
  std::sort(names.begin(), names.end());
  const int room = ListCapacity(list) - 1;
  int n = 0;
  for (const std::string& name : names) {
    if (n >= room) break;
    // Only the part of the header that the line shows.
    std::string bytes;
    const FileStatus status = ReadFileHead(name, kHeaderShownFrom + kHeaderShownLength, bytes);
    if (!status.ok()) {
      MessageBox(tk, "Error " + status.text + " Opening " + name, 2);
      bytes.clear();
    }
    list[++n] = TripListEntry(name, bytes);
  }
  for (int i = n + 1; i <= ListCapacity(list); ++i) list[i].clear();
  return n;
}

void AddExitEntryAndSort(TextList& list, int n) {
  list[n + 1] = std::string(kExitEntry);
  std::sort(list.begin() + 1, list.begin() + n + 2);
}

void MarkTripWeeks(Calendar& dates, const std::string& year_text, const TextList& list) {
  TextList& sundays = dates.SundayList;
  const int last_sunday = std::min(53, ListCapacity(sundays));
  for (int d = 1; d <= last_sunday; ++d) {
    if (sundays[d].size() == 6) sundays[d][5] = ' ';
  }
  if (year_text.size() < 2) return;
  const std::string year_digits = year_text.substr(year_text.size() - 2);
  auto sunday_value = [&](int d) {
    return IntegerValue(sundays[d].substr(0, 2) + sundays[d].substr(3, 2));
  };
  const int count = ListCount(list);
  for (int e = 1; e <= count; ++e) {
    const std::optional<TripListLine> line = ParseTripListLine(list[e]);
    if (!line || line->start_date.size() < 6) continue;
    int number = 0;
    if (IsNumberedTripName(line->name, number) && number == 0) continue;
    if (line->start_date.substr(0, 2) != year_digits) continue;
    const int start = IntegerValue(line->start_date.substr(2, 4));
    for (int d = 1; d <= last_sunday && sundays[d].size() == 6; ++d) {
      const bool next_empty = d + 1 > ListCapacity(sundays) || sundays[d + 1].empty();
      if (start >= sunday_value(d) && (next_empty || start < sunday_value(d + 1))) {
        sundays[d][5] = '*';
        break;
      }
    }
  }
}

std::string NextTripName(const TextList& list, const std::string& employee_id) {
  int highest = 0;
  const int count = ListCount(list);
  for (int e = 1; e <= count; ++e) {
    const std::optional<TripListLine> line = ParseTripListLine(list[e]);
    if (line) highest = std::max(highest, OwnTripNumber(line->name, employee_id));
  }
  for (int number = highest + 1; number <= kHighestTripNumber; ++number) {
    std::string digits = DecimalText(number);
    digits.insert(0, 4 - digits.size(), '0');
    const std::string name = employee_id + digits + kTripFileSuffix;
    if (!FileExists(name)) return name;
  }
  return {};
}

std::optional<int> ShowTripList(Toolkit& tk, TripState& state) {
  if (ListCapacity(state.TripList) < kItemCapacity) state.TripList = MakeTextList(kItemCapacity);
  int n = ListTripFiles(tk, state.TripList);
  if (n == 0) return std::nullopt;
  // A folder that cannot be listed may still hold trips: the list with only
  // its exit entry, rather than a new trip 0001 as in an empty folder.
  n = std::max(n, 0);
  AddExitEntryAndSort(state.TripList, n);
  MarkTripWeeks(state.Dates, state.YearText, state.TripList);
  BrowserOptions options;
  options.backdrop = " Insert=New Expense, Delete=Delete Expense  ";
  int start_position = 0;
  return ListBrowser(tk, state, state.TripList, "F1=Help", start_position, TripListCommands(),
                     options);
}

}  // namespace tripex
