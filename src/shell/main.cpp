// tripex's entry point: reads the command line, builds the console (a real
// terminal, or a key script for --keys) and runs the program on it.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/trip_state.h"
#include "platform/files.h"
#include "platform/script_console.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/terminal_console.h"
#include "platform/trip_lock.h"
#include "shell/command_line.h"
#include "shell/print_modes.h"
#include "shell/shell.h"
#include "ui/screen.h"

namespace tripex {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The program's messages on the standard streams; iostreams are left out of
// the program, which saves their start-up and memory.
void Say(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }
void Complain(const std::string& text) { Say(stderr, "tripex: " + text + "\n"); }

void RunOn(Console& console, const std::string& command_tail) {
  Toolkit tk(console);
  TripState state;
  RunTripex(tk, state, command_tail);
}

// Opens a dump file, or leaves it closed when none was asked for.
bool OpenDump(const std::string& name, std::optional<FileDump>& dump) {
  if (name.empty()) return true;
  dump.emplace(name);
  if (dump->Opened()) return true;
  Complain("cannot write " + name);
  return false;
}

DumpOutput* OutputOf(std::optional<FileDump>& dump) {
  return dump ? &*dump : nullptr;
}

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

  std::optional<FileDump> screen, attrs, waits;
  if (!OpenDump(line.screen_file, screen) || !OpenDump(line.attrs_file, attrs) ||
      !OpenDump(line.waits_file, waits)) {
    return kExitFailure;
  }
  // Only now: the key and dump files are named from where tripex was started.
  if (!EnterFolderOf(line)) return kExitUsage;
  ScriptConsole console(std::move(steps), line.now_given ? line.now : LocalNow(),
                        NoColorRequested());
  console.SetDumpStreams(OutputOf(screen), OutputOf(attrs), OutputOf(waits));
  try {
    RunOn(console, line.command_tail);
  } catch (const ScriptEnded&) {
    // The keys ran out: the run ends here, as if the program had left.
  }
  console.Snap();

  for (auto* dump : {&screen, &attrs, &waits}) {
    if (*dump && !(*dump)->Close()) {
      Complain("writing a screen dump failed");
      return kExitFailure;
    }
  }
  return 0;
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
