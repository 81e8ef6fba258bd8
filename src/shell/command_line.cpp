// Reading tripex's command line. Kept apart from main so every option and
// every mistake can be tested without running the program.
#include "shell/command_line.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "data/date_time_text.h"
#include "data/program_files.h"
#include "platform/os/files.h"
#include "platform/os/output_file.h"
#include "shell/trip_list.h"

namespace tripex {
namespace {

// The number in text[start, start + digits) when all of them are digits, else -1.
int DigitsAt(const std::string& text, std::size_t start, std::size_t digits) {
  // The caller makes sure that start + digits stays within text, and keeps digits low enough for
  // an int; WeekNumber does both by passing the whole text, four characters at most.
  int value = 0;
  for (std::size_t i = start; i < start + digits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string StripLeadingBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first);
}

// A week number of up to four digits, else 0.
int WeekNumber(const std::string& text) {
  // "0" and "0000" give 0 just as "abc" and "12345" do, so the caller needs one test for every
  // refusal; "007" gives 7.
  if (text.empty() || text.size() > 4) return 0;
  const int value = DigitsAt(text, 0, text.size());
  return value < 0 ? 0 : value;
}

// The mode may be set once only, so even the same option twice, --report --report, is refused.
void SetPrintMode(CommandLine& line, PrintMode mode) {
  if (line.print_mode != PrintMode::kNone) {
    throw CommandLineError("give one of --report, --export and --summary");
  }
  line.print_mode = mode;
}

void SetImportMode(CommandLine& line, ImportMode mode) {
  if (line.import_mode != ImportMode::kNone) {
    throw CommandLineError("give one of --import and --import-receipts");
  }
  line.import_mode = mode;
}

// The options that go with a print mode, and the trip it needs.
void CheckPrintMode(const CommandLine& line, const std::vector<std::string>& names, bool scripted) {
  // These four checks come before the import branch, which returns early. An import has no print
  // mode, so --import FILE --week 3 is refused here and the branch below need not look at week,
  // csv, pdf or paper.
  if (line.week != 0 && line.print_mode != PrintMode::kReport) {
    throw CommandLineError("--week goes with --report");
  }
  if (line.csv && line.print_mode != PrintMode::kSummary) {
    throw CommandLineError("--csv goes with --summary");
  }
  if (line.pdf && line.print_mode != PrintMode::kReport) {
    throw CommandLineError("--pdf goes with --report");
  }
  // pdf is known to go with --report by now, so this ties --paper to --report as well.
  if (line.paper_given && !line.pdf) throw CommandLineError("--paper goes with --pdf");
  if (line.import_mode != ImportMode::kNone) {
    if (line.print_mode != PrintMode::kNone || !line.output_file.empty()) {
      throw CommandLineError(
          "--import and --import-receipts go without --report, --export, "
          "--summary and --output");
    }
    // scripted is also true when only a dump option such as --screen was given.
    if (scripted) throw CommandLineError("--import runs without the screen: no --keys");
    if (line.import_mode == ImportMode::kStatement && names.size() != 1) {
      throw CommandLineError("--import needs one statement and one trip file");
    }
    // One receipt and the trip at the least. Finish relies on this when it splits the last name
    // off.
    if (line.import_mode == ImportMode::kReceipts && names.size() < 2) {
      throw CommandLineError("--import-receipts needs receipts and a trip file");
    }
    // The receipt reader writes its own columns, dates and amounts.
    if (line.import_mode == ImportMode::kReceipts &&
        (!line.column_map.empty() || !line.date_format.empty() || line.decimal_comma ||
         line.negate)) {
      throw CommandLineError("--map, --date-format, --decimal-comma and --negate go with --import");
    }
    // An import is fully checked here; what follows is for runs without one.
    return;
  }
  // From here on there is no import, so an import option that differs from its default has nothing
  // to act on.
  if (line.dry_run || line.allocation != 'P' || !line.column_map.empty() ||
      !line.date_format.empty() || line.decimal_comma || line.negate) {
    throw CommandLineError(
        "--dry-run, --allocation, --map, --date-format, --decimal-comma and --negate go with "
        "--import or --import-receipts");
  }
  if (line.print_mode == PrintMode::kNone) {
    if (!line.output_file.empty()) {
      throw CommandLineError("--output goes with --report, --export or --summary");
    }
    // With neither import nor print mode the names are not counted: none is fine, and several are
    // joined into one tail by Finish.
    return;
  }
  if (scripted) {
    throw CommandLineError("--report, --export and --summary run without the screen: no --keys");
  }
  if (line.print_mode == PrintMode::kSummary) {
    if (!names.empty()) throw CommandLineError("--summary reads every trip of the folder");
  } else if (names.size() != 1) {
    throw CommandLineError(
        std::string(line.print_mode == PrintMode::kReport ? "--report" : "--export") +
        " needs one trip file");
  }
}

// What the options have told so far.
struct Parse {
  CommandLine line;
  // Kept apart from the text itself, because --keys= gives an empty text and still makes the run
  // scripted.
  bool keys_given = false;
  bool keys_file_given = false;
  bool dump_option_given = false;  // --screen, --attrs, --waits or --now
};

// One option of the command line: how it is written, whether a value goes
// with it (as the next word or after "="), and how it is taken. usage and
// help are its lines of --help, the help's lines after the first indented
// under it; an option without usage is told of in another's help, and a
// row without a name is help only, for the option above it.
struct Option {
  // Written with its dashes, and compared whole by FindOption: there are no abbreviations.
  std::string_view name;
  bool takes_value = false;
  // A plain function pointer, so the table's lambdas can capture nothing and reach the result
  // through Parse alone. Null marks a help-only row, which FindOption passes over. It throws
  // CommandLineError for a value it refuses.
  void (*take)(Parse&, const std::string& value) = nullptr;
  std::string_view usage;
  std::string_view help;
};

constexpr bool kValue = true;
constexpr bool kFlag = false;
// A help line is two blanks, the usage padded to this width, a blank and
// the text.
constexpr std::size_t kHelpHeadWidth = 17;

// file is a member of parse.line, picked by the table row. The flag is raised here so that Finish
// can refuse a dump option without keys, even when the file name is empty.
void TakeDump(std::string& file, Parse& parse, const std::string& value) {
  file = value;
  parse.dump_option_given = true;
}

// The one table behind both parsing and help: FindOption searches it and UsageText prints it in
// this order, so a new option needs only a row here, plus a check in CheckPrintMode or Finish if
// it depends on others.
constexpr Option kOptions[] = {
    {"--keys", kValue,
     [](Parse& p, const std::string& v) {
       p.line.keys = v;
       p.keys_given = true;
     },
     "--keys KEYS",
     "run without a terminal, typing KEYS: characters stand for\n"
     "themselves, <lt> is \"<\", named keys are <Enter> <Esc> <Tab>\n"
     "<S-Tab> <BS> <Up> <Down> <Left> <Right> <Home> <End> <PgUp>\n"
     "<PgDn> <Ins> <Del> <F1>...<F10> <A-x>; <snap> dumps the screen"},
    {"--keys-file", kValue,
     [](Parse& p, const std::string& v) {
       p.line.keys_file = v;
       p.keys_file_given = true;
     },
     "--keys-file FILE", "the same, keys read from FILE (line ends are ignored)"},
    {"--screen", kValue, [](Parse& p, const std::string& v) { TakeDump(p.line.screen_file, p, v); },
     "--screen FILE", "write the screen dumps to FILE (UTF-8 text)"},
    {"--attrs", kValue, [](Parse& p, const std::string& v) { TakeDump(p.line.attrs_file, p, v); },
     "--attrs FILE", "write the attribute dumps to FILE (hex)"},
    {"--waits", kValue, [](Parse& p, const std::string& v) { TakeDump(p.line.waits_file, p, v); },
     "--waits FILE", "also dump the screen each time the program waits"},
    {"--now", kValue,
     [](Parse& p, const std::string& v) {
       if (!ParseDateTime(v, p.line.now)) {
         throw CommandLineError("--now wants 'YYYY-MM-DD HH:MM:SS', not '" + v + "'");
       }
       p.line.now_given = true;
       p.dump_option_given = true;
     },
     "--now TIME", "start the clock at TIME (default: the local time)"},
    {"--report", kFlag,
     [](Parse& p, const std::string&) { SetPrintMode(p.line, PrintMode::kReport); }, "--report",
     "print the weekly voucher report of TRIPFILE, every week\n"
     "or week N, as the voucher's P prints it to a file"},
    {"--week", kValue,
     [](Parse& p, const std::string& v) {
       // CheckPrintMode reads week 0 as no --week given, so 0 must not get past this handler.
       p.line.week = WeekNumber(v);
       if (p.line.week < 1) throw CommandLineError("--week wants a week number, not '" + v + "'");
     },
     "", ""},  // told of in --report's help
    {"--pdf", kFlag, [](Parse& p, const std::string&) { p.line.pdf = true; }, "--pdf",
     "the report as a PDF, a page a week (A4, or US Letter\n"
     "where the locale uses it: LC_ALL, LC_PAPER or LANG)"},
    {"--paper", kValue,
     [](Parse& p, const std::string& v) {
       if (!ParsePaperName(v, p.line.paper)) {
         throw CommandLineError("--paper wants a4 or letter, not '" + v + "'");
       }
       p.line.paper_given = true;
     },
     "--paper SIZE", "the PDF's paper: a4 or letter"},
    {"--export", kValue,
     [](Parse& p, const std::string& v) {
       // The mode is set before the format is looked at, so --report --export xyz is told of the
       // two modes, not of the format.
       SetPrintMode(p.line, PrintMode::kExport);
       p.line.export_format = v;
       if (v != "csv" && v != "journal") {
         throw CommandLineError("--export wants csv or journal, not '" + v + "'");
       }
     },
     "--export csv", "the trip's items as CSV (RFC 4180)"},
    {"", kFlag, nullptr, "--export journal", "the trip's items as a plain-text accounting journal"},
    {"--summary", kFlag,
     [](Parse& p, const std::string&) { SetPrintMode(p.line, PrintMode::kSummary); }, "--summary",
     "one line per trip file of the current directory"},
    {"--csv", kFlag, [](Parse& p, const std::string&) { p.line.csv = true; }, "--csv",
     "the summary as CSV"},
    {"--output", kValue,
     [](Parse& p, const std::string& v) {
       p.line.output_file = v;
       // --output= gives an empty value. CheckPrintMode takes an empty output_file to mean that
       // the option was not given, so it has to be refused here.
       if (v.empty()) throw CommandLineError("--output needs a file name");
     },
     "--output FILE", "write to FILE instead of standard output"},
    {"--import", kValue,
     [](Parse& p, const std::string& v) {
       SetImportMode(p.line, ImportMode::kStatement);
       p.line.import_file = v;
       // The import mode is already set at this point, but the throw ends the parsing, so no
       // half-filled line is returned.
       if (v.empty()) throw CommandLineError("--import needs a statement file");
     },
     "--import FILE", "add the transactions of a statement (CSV) to TRIPFILE"},
    {"--import-receipts", kFlag,
     [](Parse& p, const std::string&) { SetImportMode(p.line, ImportMode::kReceipts); },
     "--import-receipts", "read receipts with tripex-receipt and add them to TRIPFILE"},
    {"--dry-run", kFlag, [](Parse& p, const std::string&) { p.line.dry_run = true; }, "--dry-run",
     "say what the import would do, write nothing"},
    {"--allocation", kValue,
     [](Parse& p, const std::string& v) {
       if (v != "C" && v != "P" && v != "c" && v != "p") {
         throw CommandLineError("--allocation wants C or P, not '" + v + "'");
       }
       // Stored as a capital, since CheckPrintMode compares with 'P': a small p has to count as
       // the default too.
       p.line.allocation = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
     },
     "--allocation C|P", "the allocation of imported items (default P)"},
    {"--map", kValue,
     [](Parse& p, const std::string& v) {
       p.line.column_map = v;
       // Refused for the same reason as an empty --output: an empty column_map stands for no
       // --map.
       if (v.empty()) throw CommandLineError("--map needs FIELD=COLUMN,...");
     },
     "--map F=COL,...",
     "the statement's columns for date, amount, description, type\n"
     "(also time, debit, credit, allocation)"},
    {"--date-format", kValue,
     [](Parse& p, const std::string& v) {
       p.line.date_format = v;
       // Only the presence of a "%" is checked here, not the letters after it. An empty value has
       // none and is refused as well.
       if (v.find('%') == std::string::npos) {
         throw CommandLineError("--date-format wants a form such as %d/%m/%Y, not '" + v + "'");
       }
     },
     "--date-format FMT", "the statement's dates, e.g. %d/%m/%Y (%d %m %Y %y %b)"},
    {"--decimal-comma", kFlag, [](Parse& p, const std::string&) { p.line.decimal_comma = true; },
     "--decimal-comma", "amounts are written 1.234,56"},
    {"--negate", kFlag, [](Parse& p, const std::string&) { p.line.negate = true; }, "--negate",
     "the statement shows charges as negative amounts"},
    {"--help", kFlag, [](Parse& p, const std::string&) { p.line.help = true; }, "--help",
     "show this text"},
    {"--version", kFlag, [](Parse& p, const std::string&) { p.line.version = true; }, "--version",
     "show the version"},
};

// Null when the name is unknown. The pointer leads into the constant table, so it stays valid for
// the whole run.
const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (option.take != nullptr && option.name == name) return &option;
  }
  return nullptr;
}

// The checks of the options together, and the names after them: the trip,
// or the receipts and the trip.
CommandLine Finish(Parse& parse, std::vector<std::string> names) {
  CommandLine& line = parse.line;
  // A dump option counts as scripted for this call, so --report --screen FILE is refused here,
  // before the check below that asks for keys.
  CheckPrintMode(line, names, parse.keys_given || parse.keys_file_given || parse.dump_option_given);
  if (parse.keys_given && parse.keys_file_given) {
    throw CommandLineError("give either --keys or --keys-file, not both");
  }
  // Narrower than what CheckPrintMode was given: only keys make a run scripted, and a dump option
  // without them is refused next.
  line.scripted = parse.keys_given || parse.keys_file_given;
  if (parse.dump_option_given && !line.scripted) {
    throw CommandLineError("--screen, --attrs, --waits and --now need --keys or --keys-file");
  }
  // The receipts come first, the trip last.
  if (line.import_mode == ImportMode::kReceipts) {
    // CheckPrintMode has made sure of two names or more, without which end() - 1 could step before
    // the start. With a.jpg b.jpg T.EXP the receipts are a.jpg and b.jpg, and names keeps T.EXP
    // alone.
    line.receipt_files.assign(names.begin(), names.end() - 1);
    names.erase(names.begin(), names.end() - 1);
  }
  // Several names form one command tail, as a command processor passes it.
  std::string tail;
  // The words MY and TRIP.EXP give "MY TRIP.EXP", so a trip name with a blank works without
  // quotes.
  for (const std::string& name : names) {
    if (!tail.empty()) tail += ' ';
    tail += name;
  }
  line.command_tail = StripLeadingBlanks(tail);
  // line is a reference into parse, so a plain return would copy it. parse.line is spent after
  // this.
  return std::move(line);
}

}  // namespace

// args holds the words after the program's own name, since args[0] is read like any other. Options
// are taken in the order given, each changing parse through its table row; names are collected
// apart, so the two may be mixed. What depends on several options together waits for Finish, when
// the order no longer matters. Any mistake leaves as a CommandLineError.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  Parse parse;
  std::vector<std::string> names;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty word and a lone "-" are names. A word with a single dash, such as -x, goes on to
    // the table and ends as an unknown option. After "--" even a word that begins with dashes is a
    // name.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      names.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // --name=value gives the value in the same word; only a long option can.
    std::string option = arg;
    std::string value;
    bool has_value = false;
    // The first "=" splits, so a value may hold more of them: --map=date=1,amount=3 gives the
    // value date=1,amount=3.
    if (const std::size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      option = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      has_value = true;
    }
    const Option* known = FindOption(option);
    if (known == nullptr)
      throw CommandLineError("unknown option " + option + " (try tripex --help)");
    if (!known->takes_value && has_value) {
      throw CommandLineError("option " + option + " takes no value (try tripex --help)");
    }
    if (known->takes_value && !has_value) {
      if (i + 1 >= args.size()) throw CommandLineError("option " + option + " needs a value");
      // The next word is taken whatever it looks like, a leading dash included, and moving i on
      // keeps it from being read again as an option or a name.
      value = args[++i];
    }
    known->take(parse, value);
  }
  return Finish(parse, std::move(names));
}

// Splits the command tail into a folder to work in and the bare file name left in command_tail,
// which ends up empty when the tail named a folder alone. Call it after ParseCommandLine.
void EnterTripFolder(CommandLine& line) {
  std::string& tail = line.command_tail;
  std::string folder;
  // The whole tail is tried as a folder first. Otherwise ../trips would be split at its slash and
  // trips taken for a trip file.
  if (FolderExists(tail)) {
    folder = tail;
    tail.clear();
  } else if (const std::size_t slash = tail.rfind('/'); slash != std::string::npos) {
    // The slash stays with the folder, so that /T.EXP gives "/" and not an empty folder, which
    // would be skipped below. ../trips/T.EXP gives ../trips/ and T.EXP.
    folder = tail.substr(0, slash + 1);
    tail.erase(0, slash + 1);
  }
  if (!folder.empty()) {
    const FileStatus entered = EnterFolder(folder);
    if (!entered.ok()) throw CommandLineError("cannot work in " + folder + ": " + entered.text);
  }
  // An empty tail means that no trip was named and is let through.
  if (!tail.empty() && !IsPlainFileName(tail)) {
    throw CommandLineError("TRIPFILE holds a control character");
  }
}

// The message to show when name is of a kind ProgramFileKind knows, or an empty text when there is
// nothing against writing to it.
std::string KeptFileRefusal(const std::string& name) {
  if (ProgramFileKind(name).empty()) return "";
  return "will not write over " + name + ": it is a file tripex keeps";
}

std::string UsageText() {
  std::string text =
      "Usage: tripex [TRIPFILE]\n"
      "       tripex --keys KEYS [--screen FILE] [--attrs FILE] [--waits FILE]\n"
      "              [--now 'YYYY-MM-DD HH:MM:SS'] [TRIPFILE]\n"
      "       tripex --keys-file FILE ...\n"
      "       tripex --report TRIPFILE [--week N] [--pdf [--paper a4|letter]]\n"
      "              [--output FILE]\n"
      "       tripex --export csv|journal TRIPFILE [--output FILE]\n"
      "       tripex --summary [--csv] [--output FILE]\n"
      "       tripex --import FILE.csv TRIPFILE [--dry-run] [--allocation C|P]\n"
      "              [--map FIELD=COLUMN,...] [--date-format FMT] [--decimal-comma]\n"
      "              [--negate]\n"
      "       tripex --import-receipts FILE... TRIPFILE [--dry-run] [--allocation C|P]\n"
      "       tripex --help | --version\n"
      "\n"
      "Travel expense reports, one trip per file in the current directory.\n"
      "A TRIPFILE in another folder, or a folder alone, makes tripex work there.\n"
      "\n";
  for (const Option& option : kOptions) {
    // An option such as --week is told of in another row's help, so its own row prints nothing.
    if (option.usage.empty()) continue;
    std::string head(option.usage);
    std::string_view help = option.help;
    // One round for each line of the help text: the first has the usage at its head, the later
    // ones only blanks.
    for (;;) {
      // resize would also cut a longer usage short, so kHelpHeadWidth must not be less than the
      // longest one in the table; "--import-receipts" fills all 17 characters.
      head.resize(kHelpHeadWidth, ' ');
      const std::size_t end = help.find('\n');
      text += "  " + head + " ";
      // On the last line end is npos, and substr then takes all that is left.
      text += help.substr(0, end);
      text += '\n';
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      // The next round pads the empty head to 17 blanks, so every help text begins after 2 + 17 +
      // 1 = 20 characters.
      head.clear();
    }
  }
  return text;
}

}  // namespace tripex
