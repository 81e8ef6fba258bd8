// The print modes of the command line. Each reads what it needs through the
// data layer, builds its text whole and writes it in one piece, so that a
// failure never leaves half an output that looks complete.
#include "shell/print_modes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "data/money.h"
#include "data/settings_file.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "data/trip_state.h"
#include "platform/os/files.h"
#include "platform/os/output_file.h"
#include "platform/os/pdf_document.h"
#include "platform/os/system.h"
#include "platform/os/terminal_text.h"
#include "platform/script_console.h"
#include "shell/start_date_picker.h"
#include "shell/trip_export.h"
#include "shell/trip_list.h"
#include "shell/trip_summary.h"
#include "shell/weekly_report.h"
#include "voucher/voucher_print.h"

namespace tripex {
namespace {

constexpr int kExitFailure = 1;

// A message may quote a file's name or contents: their control characters
// are shown as glyphs, never sent to the terminal as they stand.
void Complain(const std::string& message) {
  std::fputs(ShowControls("tripex: " + message).c_str(), stderr);
  std::fputc('\n', stderr);
}

// The trip a command line names: with ".EXP" added when it has none, as the
// program opens it.
std::string TripFileName(const std::string& command_tail) {
  std::string name = command_tail;
  if (name.find(kTripFileSuffix) == std::string::npos) name += kTripFileSuffix;
  return name;
}

// A trip file as the voucher sees it (the item lines, what they cannot
// hold) and as the exports see it (every record in full).
struct TripRead {
  std::string header;
  ItemBlock items;
  int n = 0;
  std::vector<TripRecord> records;  // file order
};

bool ReadTrip(const std::string& name, TripRead& trip) {
  std::string bytes;
  if (FileStatus status = ReadFileUpTo(name, kTripFileLimit, bytes); !status.ok()) {
    Complain("cannot read " + name + ": " + status.text);
    return false;
  }
  if (bytes.size() < static_cast<std::size_t>(kTripHeaderLength)) {
    Complain(name + " is not a trip file: it is shorter than a trip header");
    return false;
  }
  trip.n = DecodeTrip(bytes, trip.header, trip.items);
  trip.records = DecodeTripRecords(bytes);
  return true;
}

// What the voucher's item lines do not hold of the trip file, as DecodeTrip
// takes it: the records past the list's capacity, and those whose date or
// amount the line shows as something else. One line each; true when none.
bool SayWhatTheVoucherCannotHold(const std::string& name, const TripRead& trip,
                                 const std::string& output) {
  bool whole = true;
  const std::size_t held = std::min(trip.records.size(), static_cast<std::size_t>(kItemCapacity));
  for (std::size_t r = 0; r < held; ++r) {
    const TripRecord& record = trip.records[r];
    if (record.year <= 99 && record.month <= 99 && record.day <= 99 && FitsAmount7(record.cents)) {
      continue;
    }
    Complain(name + ": the voucher takes " + RecordText(record) + " as " +
             LineText(RecordLine(record)) + " in the " + output);
    whole = false;
  }
  if (trip.records.size() > held) {
    Complain(name + ": " + DecimalText(static_cast<long long>(trip.records.size() - held)) +
             " items past the first " + DecimalText(kItemCapacity) + " are left out of the " +
             output + " (the voucher holds " + DecimalText(kItemCapacity) + ")");
    whole = false;
  }
  return whole;
}

// Standard output or the --output file. A terminal gets the control
// characters (a report header's escape codes, say) as glyphs; a file or a
// pipe gets the bytes as they stand.
int WriteOutput(const CommandLine& line, const std::string& text) {
  if (!line.output_file.empty()) {
    if (const std::string refusal = KeptFileRefusal(line.output_file); !refusal.empty()) {
      Complain(refusal);
      return kExitFailure;
    }
    if (FileStatus status = WriteOutputFile(line.output_file, text); !status.ok()) {
      Complain("cannot write " + line.output_file + ": " + status.text);
      return kExitFailure;
    }
    return 0;
  }
  if (!WriteForReader(stdout, text)) {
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

bool ReadSettingsFile(Settings& settings, bool& have_settings) {
  FileStatus status;
  have_settings = ReadSettings(settings, status);
  if (!status.ok()) {
    Complain(std::string("cannot read ") + kSettingsFileName + ": " + status.text);
    return false;
  }
  return true;
}

// The trip in a state of its own, as the voucher sees it opened.
void PrepareState(TripState& state, const std::string& name, TripRead& trip,
                  const Settings& settings, bool have_settings) {
  state.CurrentTripFile = name;
  state.TripHeader = trip.header;
  state.ItemList = std::move(trip.items);
  state.EmployeeId = have_settings ? settings.EmployeeId : state.TripHeader.substr(0, 4);
  state.CentsPerMile = settings.CentsPerMile;
  SetWorkingYear(state, ReportYear(state.TripHeader, have_settings ? &settings : nullptr));
}

// One line for each item the voucher's totals leave out; true when none.
bool SayWhatTheVoucherLeavesOut(const std::string& name, const VoucherFigures& figures,
                                const TripState& state, const std::string& output) {
  for (const LeftOutItem& item : figures.left_out) {
    Complain(name + ": item " + DecimalText(item.index) + " (" +
             LineText(state.ItemList[item.index]) + ") " + item.reason + ", left out of the " +
             output);
  }
  return figures.left_out.empty();
}

int RunReport(const CommandLine& line) {
  // A PDF's bytes mean nothing on a screen: it goes to a file or a pipe, as
  // tripex-pdf's own output does.
  if (line.pdf && line.output_file.empty() && IsTerminal(stdout)) {
    Complain("will not write a PDF to a terminal: name a file with --output, or send it to a pipe");
    return kExitFailure;
  }
  TripState state;
  const std::string name = TripFileName(line.command_tail);
  TripRead trip;
  if (!ReadTrip(name, trip)) return kExitFailure;
  Settings settings;
  bool have_settings = false;
  if (!ReadSettingsFile(settings, have_settings)) return kExitFailure;
  PrepareState(state, name, trip, settings, have_settings);

  ScriptConsole console({}, LocalNow());
  std::string report;
  int week_count = 0;
  std::string message;
  if (!BuildWeeklyReport(console, state, trip.n, line.week, report, week_count, message)) {
    Complain(name + ": " + message);
    return kExitFailure;
  }
  const VoucherFigures figures = TripFigures(console, state, trip.n);
  int status = kExitFailure;
  if (!line.pdf) {
    status = WriteOutput(line, report);
  } else {
    const std::string weeks = line.week != 0    ? "week " + DecimalText(line.week)
                              : week_count == 1 ? "week 1"
                                                : "weeks 1-" + DecimalText(week_count);
    const Environment environment = Environment::OfThisProcess();
    const PdfResult pdf =
        MakePdf(ReportDocument(state, weeks, report,
                               line.paper_given ? line.paper : LocalePaper(environment)),
                environment);
    if (!pdf.ok) {
      Complain(name + ": no PDF: " + pdf.error);
      return kExitFailure;
    }
    status = WriteOutput(line, pdf.pdf);
  }
  const bool whole = SayWhatTheVoucherCannotHold(name, trip, "report");
  const bool all_in = SayWhatTheVoucherLeavesOut(name, figures, state, "report");
  return whole && all_in ? status : kExitFailure;
}

int RunExport(const CommandLine& line) {
  const std::string name = TripFileName(line.command_tail);
  TripRead trip;
  if (!ReadTrip(name, trip)) return kExitFailure;
  SortRecordsByDate(trip.records);
  std::vector<std::string> notes;
  const bool csv = line.export_format == "csv";
  const std::string text =
      csv ? ExportCsv(trip.records, notes) : ExportJournal(trip.records, name, notes);
  const int status = WriteOutput(line, text);
  for (const std::string& note : notes) {
    Complain(name + ": " + note + (csv ? "" : " (left out of the journal)"));
  }
  return notes.empty() ? status : kExitFailure;
}

int RunSummary(const CommandLine& line) {
  std::vector<std::string> names;
  const FileStatus listed = FindFiles(kTripFileSuffix, names);
  if (!listed.ok()) {
    Complain("cannot list the folder: " + listed.text);
    return kExitFailure;
  }
  std::sort(names.begin(), names.end());
  Settings settings;
  bool have_settings = false;
  if (!ReadSettingsFile(settings, have_settings)) return kExitFailure;
  ScriptConsole console({}, LocalNow());
  std::vector<TripSummary> trips;
  bool all_told = true;
  for (const std::string& name : names) {
    TripRead trip;
    if (!ReadTrip(name, trip)) {
      all_told = false;
      continue;
    }
    TripState state;
    PrepareState(state, name, trip, settings, have_settings);
    const VoucherFigures figures = TripFigures(console, state, trip.n);
    trips.push_back(SummarizeTrip(name, state.TripHeader, static_cast<int>(trip.records.size()),
                                  figures.totals));
    all_told = SayWhatTheVoucherCannotHold(name, trip, "totals") && all_told;
    all_told = SayWhatTheVoucherLeavesOut(name, figures, state, "totals") && all_told;
  }
  const int status = WriteOutput(line, line.csv ? SummaryCsv(trips) : SummaryText(trips));
  return all_told ? status : kExitFailure;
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
