// The trip list: one line per trip file of the directory after the exit
// entry, the week marks it leaves in the SundayList, the name of the next
// trip, and what the shell reads back from a chosen line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/program_files.h"
#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Three characters of code 0 sort it before every file name.
inline constexpr std::string_view kExitEntry{"\0\0\0Exit!/Quit!/Finis!", 21};
inline constexpr int kTripNameLength = 12;
inline constexpr int kHighestTripNumber = 9999;

// name, ": ", then header positions 5-70 with trailing blanks removed. A name
// shorter than 12 characters is padded with blanks to 12 so that the start
// date stays at positions 15-20; a longer name is kept whole.
std::string TripListEntry(const std::string& name, const std::string& file_bytes);

// What a trip list line names: the file and its start date (YYMMDD, as the
// header holds it; may be short or not digits).
struct TripListLine {
  std::string name;
  std::string start_date;
};
// Empty for the exit entry and for lines that name no trip file.
std::optional<TripListLine> ParseTripListLine(const std::string& line);

// True for a name of the program's own form: four characters, four digits
// and ".EXP"; number receives the digits' value.
bool IsNumberedTripName(const std::string& name, int& number);

// Fills list lines 1..n with the entries of the trip files, at most one less
// than the list's capacity so that the exit entry still fits, and gives n. A
// file that cannot be read is reported and listed without its date. A folder
// that cannot be listed is reported and gives -1.
int ListTripFiles(Toolkit& tk, TextList& list);

// Adds the exit entry after lines 1..n and sorts lines 1..n+1.
void AddExitEntryAndSort(TextList& list, int n);

// Clears the week marks of the SundayList and marks the weeks in which a trip
// of the working year starts (the template marks nothing).
void MarkTripWeeks(Calendar& dates, const std::string& year_text, const TextList& list);

// The next free trip file name of this employee: one more than the highest
// number among the listed trips of that employee, moved on past names that
// exist. Empty when the number would pass 9999.
std::string NextTripName(const TextList& list, const std::string& employee_id);

// The trip list screen: builds the list into TripList and browses it. Gives
// the browser's result, or nothing when there are no trip files at all.
std::optional<int> ShowTripList(Toolkit& tk, TripState& state);

}  // namespace tripex
