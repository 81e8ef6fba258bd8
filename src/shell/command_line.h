// The command line: a trip file to open, or a scripted run with its keys,
// dump files and clock.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/os/pdf_document.h"

namespace tripex {

enum class PrintMode { kNone, kReport, kExport, kSummary };
enum class ImportMode { kNone, kStatement, kReceipts };

struct CommandLine {
  bool help = false;
  bool version = false;

  // --keys KEYS or --keys-file FILE: a scripted run.
  bool scripted = false;
  std::string keys;       // the notation given with --keys
  std::string keys_file;  // or the file that holds it
  std::string screen_file;
  std::string attrs_file;
  std::string waits_file;
  bool now_given = false;
  DateTime now;

  // The trip file named on the command line, leading blanks and tabs
  // removed, otherwise as typed; empty when none.
  std::string command_tail;

  // --report, --export FORMAT and --summary: a trip's data printed for
  // scripts, without the screen. The trip is command_tail.
  PrintMode print_mode = PrintMode::kNone;
  std::string export_format;  // "csv" or "journal"
  int week = 0;               // --week N of --report; 0 for every week
  std::string output_file;    // --output FILE; empty for standard output
  bool csv = false;           // --summary --csv
  bool pdf = false;           // --report --pdf: the report as a PDF
  bool paper_given = false;   // --paper a4|letter; else the locale's paper
  PaperSize paper = PaperSize::kA4;

  // --import FILE.csv TRIPFILE and --import-receipts FILE... TRIPFILE: a
  // statement's transactions, or receipts, added to the trip as items. The
  // trip is command_tail.
  ImportMode import_mode = ImportMode::kNone;
  std::string import_file;                 // the statement of --import
  std::vector<std::string> receipt_files;  // the receipts of --import-receipts
  bool dry_run = false;
  char allocation = 'P';    // --allocation C|P
  std::string column_map;   // --map FIELD=COLUMN,...
  std::string date_format;  // --date-format FMT
  bool decimal_comma = false;
  bool negate = false;
};

// A command line tripex cannot run; what() is the one-line message.
struct CommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws CommandLineError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// A TRIPFILE that names a folder, or a trip in another folder, makes tripex
// work in that folder as if started there: the folder is entered and the
// command tail keeps only the trip's own name. Throws CommandLineError when
// the folder cannot be entered or the name holds a control character.
void EnterTripFolder(CommandLine& line);

// A file named on the command line for output (--output, --screen, --attrs,
// --waits) never takes the place of one tripex keeps (data/program_files.h):
// the one-line message when name is one, empty when it may be written.
std::string KeptFileRefusal(const std::string& name);

// The --help text.
std::string UsageText();

}  // namespace tripex
