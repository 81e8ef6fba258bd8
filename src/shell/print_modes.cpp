// The print modes of the command line. Each reads what it needs through the
// data layer, builds its text whole and writes it in one piece, so that a
// failure never leaves half an output that looks complete.
#include "shell/print_modes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "data/settings_file.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "data/trip_state.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/script_console.h"
#include "platform/system.h"
#include "shell/start_date_picker.h"
#include "shell/trip_export.h"
#include "shell/trip_list.h"
#include "shell/trip_summary.h"
#include "shell/weekly_report.h"

namespace tripex {
namespace {

constexpr int kExitFailure = 1;

void Complain(const std::string& message) {
  std::fprintf(stderr, "tripex: %s\n", message.c_str());
}

// The trip a command line names: with ".EXP" added when it has none, as the
// program opens it.
std::string TripFileName(const std::string& command_tail) {
  std::string name = command_tail;
  if (name.find(kTripFileSuffix) == std::string::npos) name += kTripFileSuffix;
  return name;
}

bool ReadTrip(const std::string& name, std::string& header, ItemBlock& items, int& n) {
  std::string bytes;
  if (FileStatus status = ReadFileUpTo(name, kTripFileLimit, bytes); !status.ok()) {
    Complain("cannot read " + name + ": " + status.text);
    return false;
  }
  if (bytes.size() < static_cast<std::size_t>(kTripHeaderLength)) {
    Complain(name + " is not a trip file: it is shorter than a trip header");
    return false;
  }
  n = DecodeTrip(bytes, header, items);
  return true;
}

// The files tripex keeps, which no report or export may take the place of:
// an --output slip of "12340001.EXP" for "12340001.csv" would lose the trip.
bool IsTripexFile(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return name == kSettingsFileName || name == kCurrencyFileName ||
         name.ends_with(kTripFileSuffix) || name.ends_with(".RPH") || name.ends_with(".SAV") ||
         name.ends_with(".LCK");
}

int WriteOutput(const CommandLine& line, const std::string& text) {
  if (!line.output_file.empty()) {
    if (IsTripexFile(OutputTarget(line.output_file))) {
      Complain("will not write over " + line.output_file + ": it is a file tripex keeps");
      return kExitFailure;
    }
    if (FileStatus status = WriteOutputFile(line.output_file, text); !status.ok()) {
      Complain("cannot write " + line.output_file + ": " + status.text);
      return kExitFailure;
    }
    return 0;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (!written || std::fflush(stdout) != 0) {
    Complain(std::string("writing standard output failed: ") + FileStatus::FromErrno(errno).text);
    return kExitFailure;
  }
  return 0;
}

// The trip's year, as opening it from the trip list makes it the working
// year; the settings' year, or this year, when its start date has none.
int ReportYear(const std::string& header, const Settings* settings) {
  const std::string start = PadRight(header, kTripHeaderLength).substr(4, 2);
  if (AllDigits(start)) return FullYear(IntegerValue(start));
  if (settings != nullptr && IsWorkingYear(settings->CurrentYear)) return settings->CurrentYear;
  return LocalNow().year;
}

int RunReport(const CommandLine& line) {
  TripState state;
  int n = 0;
  state.CurrentTripFile = TripFileName(line.command_tail);
  if (!ReadTrip(state.CurrentTripFile, state.TripHeader, state.ItemList, n)) return kExitFailure;
  Settings settings;
  FileStatus settings_status;
  const bool have_settings = ReadSettings(settings, settings_status);
  if (!settings_status.ok()) {
    Complain(std::string("cannot read ") + kSettingsFileName + ": " + settings_status.text);
    return kExitFailure;
  }
  state.EmployeeId = have_settings ? settings.EmployeeId : state.TripHeader.substr(0, 4);
  state.CentsPerMile = settings.CentsPerMile;
  SetWorkingYear(state, ReportYear(state.TripHeader, have_settings ? &settings : nullptr));

  ScriptConsole console({}, LocalNow());
  std::string report;
  std::string message;
  if (!BuildWeeklyReport(console, state, n, line.week, report, message)) {
    Complain(state.CurrentTripFile + ": " + message);
    return kExitFailure;
  }
  return WriteOutput(line, report);
}

int RunExport(const CommandLine& line) {
  const std::string name = TripFileName(line.command_tail);
  std::string header;
  ItemBlock items;
  int n = 0;
  if (!ReadTrip(name, header, items, n)) return kExitFailure;
  if (line.export_format == "csv") return WriteOutput(line, ExportCsv(items, n));

  std::vector<std::string> left_out;
  const int status = WriteOutput(line, ExportJournal(items, n, name, left_out));
  for (const std::string& reason : left_out) {
    Complain(name + ": " + reason + " (left out of the journal)");
  }
  return left_out.empty() ? status : kExitFailure;
}

int RunSummary(const CommandLine& line) {
  std::vector<std::string> names;
  const FileStatus listed = FindFiles(kTripFileSuffix, names);
  if (!listed.ok()) {
    Complain("cannot list the folder: " + listed.text);
    return kExitFailure;
  }
  std::sort(names.begin(), names.end());
  std::vector<TripSummary> trips;
  bool all_read = true;
  for (const std::string& name : names) {
    std::string header;
    ItemBlock items;
    int n = 0;
    if (!ReadTrip(name, header, items, n)) {
      all_read = false;
      continue;
    }
    trips.push_back(SummarizeTrip(name, header, items, n));
  }
  const int status = WriteOutput(line, line.csv ? SummaryCsv(trips) : SummaryText(trips));
  return all_read ? status : kExitFailure;
}

}  // namespace

int RunPrintMode(const CommandLine& line) {
  switch (line.print_mode) {
    case PrintMode::kReport:
      return RunReport(line);
    case PrintMode::kExport:
      return RunExport(line);
    case PrintMode::kSummary:
      return RunSummary(line);
    case PrintMode::kNone:
      break;
  }
  return kExitFailure;
}

}  // namespace tripex
