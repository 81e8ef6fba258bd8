// tripex's entry point: reads the command line, builds the console (a real
// terminal, or a key script for --keys) and runs the program on it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "data/trip_state.h"
#include "platform/os/files.h"
#include "platform/os/output_file.h"
#include "platform/os/signals.h"
#include "platform/os/system.h"
#include "platform/os/terminal_text.h"
#include "platform/os/trip_lock.h"
#include "platform/script_console.h"
#include "platform/terminal/terminal_console.h"
#include "shell/command_line.h"
#include "shell/print_modes.h"
#include "shell/shell.h"
#include "shell/statement_import.h"
#include "ui/screen.h"

namespace tripex {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The program's messages on the standard streams; iostreams are left out of
// the program, which saves their start-up and memory.
void Say(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
}
// A message may quote a name or a file's contents: their control characters
// show as glyphs.
void Complain(const std::string& text) {
  Say(stderr, ShowControls("tripex: " + text) + "\n");
}

// A dump file asked for with --screen, --attrs or --waits. The dumps are
// gathered while the run goes and written whole when it ends, through the
// platform's writer; a regular file is emptied before the run, so that a
// name that cannot be written stops tripex before anything else happens.
// Like --output, a dump never takes the place of a file tripex keeps.
class DumpFile {
 public:
  DumpFile(const char* option, const std::string& name)
      : option_(option), name_(name), path_(name.empty() ? std::string() : FullPath(name)) {}

  // Two dumps in one file would leave only the last one written: refused.
  bool SharesFileWith(const DumpFile& other) const {
    if (name_.empty() || other.name_.empty() || !SameOutputFile(path_, other.path_)) return false;
    Complain(std::string(option_) + " and " + other.option_ + " both name " + name_ +
             ": give each dump a file of its own");
    return true;
  }

  bool Allowed() const {
    if (name_.empty()) return true;
    const std::string refusal = KeptFileRefusal(name_);
    if (!refusal.empty()) Complain(refusal);
    return refusal.empty();
  }

  // A link is followed here, once: emptying the file it names replaces that
  // file, and a link through /proc would name the one replaced afterwards.
  bool Prepare() {
    if (name_.empty()) return true;
    FileStatus status;
    if (OutputKindOf(path_, status) == OutputKind::kStream) return true;
    path_ = OutputTarget(path_);
    return Report(WriteOutputFile(path_, ""));
  }
  DumpOutput* Output() { return name_.empty() ? nullptr : &text_; }
  bool Write() const { return name_.empty() || Report(WriteOutputFile(path_, text_.str())); }

 private:
  bool Report(const FileStatus& status) const {
    if (!status.ok()) Complain("cannot write " + name_ + ": " + status.text);
    return status.ok();
  }

  const char* option_;
  std::string name_;
  std::string path_;  // from where tripex was started, the links followed
  StringDump text_;
};

bool EnterFolderOf(CommandLine& line) {
  try {
    EnterTripFolder(line);
    return true;
  } catch (const CommandLineError& error) {
    Complain(error.what());
    return false;
  }
}

int RunScripted(CommandLine& line) {
  std::string notation = line.keys;
  if (!line.keys_file.empty()) {
    FileStatus status = ReadWholeFile(line.keys_file, notation);
    if (!status.ok()) {
      Complain("cannot read " + line.keys_file + ": " + status.text);
      return kExitUsage;
    }
  }
  std::vector<ScriptStep> steps;
  try {
    steps = ParseKeyNotation(notation);
  } catch (const std::invalid_argument& error) {
    Complain(error.what());
    return kExitUsage;
  }

  DumpFile screen("--screen", line.screen_file), attrs("--attrs", line.attrs_file),
      waits("--waits", line.waits_file);
  // All three are looked at before any is emptied.
  if (screen.SharesFileWith(attrs) || screen.SharesFileWith(waits) || attrs.SharesFileWith(waits)) {
    return kExitUsage;
  }
  if (!screen.Allowed() || !attrs.Allowed() || !waits.Allowed()) return kExitFailure;
  if (!screen.Prepare() || !attrs.Prepare() || !waits.Prepare()) return kExitFailure;
  // Only now: the key and dump files are named from where tripex was started.
  if (!EnterFolderOf(line)) return kExitUsage;
  Environment environment = Environment::OfThisProcess();
  ScriptConsole console(std::move(steps), line.now_given ? line.now : LocalNow(),
                        NoColorRequested(environment));
  console.Env() = std::move(environment);
  console.SetDumpStreams(screen.Output(), attrs.Output(), waits.Output());
  Toolkit tk(console);
  TripState state;
  // The last dump and the dumps' files, once the program has left or the
  // keys have run out.
  const auto finish = [&] {
    console.Snap();
    bool written = true;
    for (const DumpFile* dump : {&screen, &attrs, &waits}) written = dump->Write() && written;
    return written ? 0 : kExitFailure;
  };
  // Keys that run out end the run where it stands, as if the program had left.
  console.SetScriptEnding([&] {
    state.Lock.Release();
    std::exit(finish());
  });
  RunTripex(tk, state, line.command_tail);
  return finish();
}

int RunOnTerminal(CommandLine& line) {
  if (!EnterFolderOf(line)) return kExitUsage;
  std::string failure;
  int hang_up = 0;
  {
    std::unique_ptr<Console> console;
    try {
      console = MakeTerminalConsole();
      // A fatal signal or Ctrl-C still gives up the trip's lock.
      AddFatalSignalCleanup([] { RemoveTripLockFromSignalHandler(); });
      Toolkit tk(*console);
      TripState state;
      hang_up = RunTripexKeepingWork(tk, state, line.command_tail);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    // The console gives the terminal back here, before any message is shown.
  }
  // Ended by a hang-up or SIGTERM: end as the signal would have.
  if (hang_up != 0) EndWithSignal(hang_up);
  if (failure.empty()) return 0;
  Complain(failure);
  return kExitFailure;
}

int Main(const std::vector<std::string>& args) {
  CommandLine line;
  try {
    line = ParseCommandLine(args);
  } catch (const CommandLineError& error) {
    Complain(error.what());
    return kExitUsage;
  }
  if (line.help) {
    Say(stdout, UsageText());
    return 0;
  }
  if (line.version) {
    Say(stdout, std::string("tripex ") + TRIPEX_VERSION + "\n");
    return 0;
  }
  if (line.print_mode != PrintMode::kNone) return RunPrintMode(line);
  if (line.import_mode != ImportMode::kNone) return RunImport(line, Environment::OfThisProcess());
  if (line.scripted) {
    try {
      return RunScripted(line);
    } catch (const std::exception& error) {
      Complain(error.what());
      return kExitFailure;
    }
  }
  return RunOnTerminal(line);
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  return tripex::Main(std::vector<std::string>(argv + 1, argv + argc));
}
