// The whole program run in-process on a fixed key script, in a scratch
// folder that a fuzz target fills first. Lets a target reach every reader of
// a file the program opens (settings, currencies, report header) the way a
// real run does, with no terminal and no outside commands.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/trip_state.h"
#include "platform/script_console.h"
#include "shell/shell.h"
#include "ui/screen.h"

namespace tripex::fuzz {

// A private folder the process works in for its whole life; Clear empties it
// between runs so that one input never sees the files of another.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tripex-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  void Clear() {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::filesystem::remove_all(entry.path());
    }
  }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs tripex from start-up until the keys run out. Commands (submit, the
// shell) are answered as if they ran and succeeded, so nothing outside runs.
inline void RunProgram(const std::string& keys, const std::string& command_tail = "") {
  ScriptConsole console(ParseKeyNotation(keys), DateTime{2026, 3, 10, 9, 0, 0});
  console.SetCommandRunner([](const std::vector<std::string>&) {
    CommandResult result;
    result.started = true;
    return result;
  });
  Toolkit tk(console);
  TripState state;
  try {
    RunTripex(tk, state, command_tail);
  } catch (const ScriptEnded&) {
  }
}

// The sample trip of examples/, as tripex's own tests build it: one item line
// and a description, enough for the grid and the voucher to have work.
inline std::string SampleTrip() {
  std::string bytes(330, ' ');
  bytes.replace(0, 10, "1234260308");
  bytes.replace(10, 20, "Fuzzing sample trip.");
  // 26-03-08, P, R, 149.00, with a description record.
  const unsigned char record[11] = {26, 3, 8, 'P', 'R', 0x34, 0x3A, 0, 0, 0xFF, 0xFF};
  bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  std::string description = "Hyatt Regency";
  description.resize(33, ' ');
  bytes += description;
  return bytes;
}

inline constexpr const char* kSampleTripName = "12340001.EXP";
inline constexpr const char* kSampleSettings = "1234\r\n12340001.EXP\r\n275\r\n2026\r\n";
inline constexpr const char* kSampleCurrencies = "CAN DOLLAR 1.37\r\nEURO .92\r\nYEN 156.4\r\n";

}  // namespace tripex::fuzz
