// tripex's entry point: reads the command line, builds the console (a real
// terminal, or a key script for --keys) and runs the program on it.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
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

void RunOn(Console& console, const std::string& command_tail) {
  Toolkit tk(console);
  TripState state;
  RunTripex(tk, state, command_tail);
}

// Opens a dump file, or leaves it closed when none was asked for.
bool OpenDump(const std::string& name, std::optional<std::ofstream>& stream) {
  if (name.empty()) return true;
  stream.emplace(name, std::ios::binary | std::ios::trunc);
  if (stream->is_open()) return true;
  std::cerr << "tripex: cannot write " << name << "\n";
  return false;
}

std::ostream* StreamOf(std::optional<std::ofstream>& stream) {
  return stream ? &*stream : nullptr;
}

bool EnterFolderOf(CommandLine& line) {
  try {
    EnterTripFolder(line);
    return true;
  } catch (const CommandLineError& error) {
    std::cerr << "tripex: " << error.what() << "\n";
    return false;
  }
}

int RunScripted(CommandLine& line) {
  std::string notation = line.keys;
  if (!line.keys_file.empty()) {
    FileStatus status = ReadWholeFile(line.keys_file, notation);
    if (!status.ok()) {
      std::cerr << "tripex: cannot read " << line.keys_file << ": " << status.text << "\n";
      return kExitUsage;
    }
  }
  std::vector<ScriptStep> steps;
  try {
    steps = ParseKeyNotation(notation);
  } catch (const std::invalid_argument& error) {
    std::cerr << "tripex: " << error.what() << "\n";
    return kExitUsage;
  }

  std::optional<std::ofstream> screen, attrs, waits;
  if (!OpenDump(line.screen_file, screen) || !OpenDump(line.attrs_file, attrs) ||
      !OpenDump(line.waits_file, waits)) {
    return kExitFailure;
  }
  // Only now: the key and dump files are named from where tripex was started.
  if (!EnterFolderOf(line)) return kExitUsage;
  ScriptConsole console(std::move(steps), line.now_given ? line.now : LocalNow(),
                        NoColorRequested());
  console.SetDumpStreams(StreamOf(screen), StreamOf(attrs), StreamOf(waits));
  try {
    RunOn(console, line.command_tail);
  } catch (const ScriptEnded&) {
    // The keys ran out: the run ends here, as if the program had left.
  }
  console.Snap();

  for (auto* stream : {&screen, &attrs, &waits}) {
    if (*stream && !(*stream)->flush()) {
      std::cerr << "tripex: writing a screen dump failed\n";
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
  std::cerr << "tripex: " << failure << "\n";
  return kExitFailure;
}

int Main(const std::vector<std::string>& args) {
  CommandLine line;
  try {
    line = ParseCommandLine(args);
  } catch (const CommandLineError& error) {
    std::cerr << "tripex: " << error.what() << "\n";
    return kExitUsage;
  }
  if (line.help) {
    std::cout << UsageText();
    return 0;
  }
  if (line.version) {
    std::cout << "tripex " << TRIPEX_VERSION << "\n";
    return 0;
  }
  if (line.print_mode != PrintMode::kNone) return RunPrintMode(line);
  if (line.scripted) {
    try {
      return RunScripted(line);
    } catch (const std::exception& error) {
      std::cerr << "tripex: " << error.what() << "\n";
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
