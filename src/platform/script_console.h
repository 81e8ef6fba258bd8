// A console without a terminal: keys come from a script, the clock starts at
// a given time and moves only when the program waits, and the screen can be
// dumped. Tests build one in-process; tripex --keys runs on one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace tripex {

// Where the screen dumps go.
class DumpOutput {
 public:
  virtual ~DumpOutput() = default;
  // Appends text; false when it could not be written.
  virtual bool Write(std::string_view text) = 0;
};

// Dumps kept in memory, written out by the caller when the run ends.
class StringDump : public DumpOutput {
 public:
  bool Write(std::string_view text) override {
    text_ += text;
    return true;
  }
  const std::string& str() const { return text_; }
  void str(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

// One step of a key script: a key (PC key code) or a request for a dump.
struct ScriptStep {
  int key = 0;
  bool snap = false;
  bool operator==(const ScriptStep&) const = default;
};

// Parses the --keys notation: printable characters stand for themselves,
// <lt> is "<", named keys are <Enter> <Esc> <Tab> <S-Tab> <BS> <Up> <Down>
// <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <F1>..<F10> <A-x>,
// and <snap> asks for a dump. Line ends are ignored. Throws
// std::invalid_argument on a bad notation.
std::vector<ScriptStep> ParseKeyNotation(const std::string& notation);
// The notation of a script, the inverse of ParseKeyNotation.
std::string KeyNotation(const std::vector<ScriptStep>& steps);

// Thrown by PollKey when the script has run out of keys: the program stops.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended") {}
};

// A screen dump: 25 lines of 80 characters (UTF-8), or of 160 hex digits
// (the attributes).
std::string DumpScreen(const VideoMemory& video);
std::string DumpAttributes(const VideoMemory& video);

class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(std::vector<ScriptStep> steps, DateTime start = DateTime{},
                         bool monochrome = false);

  bool Monochrome() const override { return monochrome_; }
  DateTime Now() override;
  std::uint32_t Ticks() override { return ticks_; }
  void WaitTicks(int ticks) override;
  void Beep() override { ++beeps_; }
  using Console::RunCommand;
  CommandResult RunCommand(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) override;
  CommandResult RunShell() override;
  CommandResult Print(const std::string& report, const std::string& title) override;

  // Where dumps go: <snap> and the final dump to screen/attrs, one dump at the
  // start of every WaitTicks to waits. Null streams are skipped.
  void SetDumpStreams(DumpOutput* screen, DumpOutput* attrs, DumpOutput* waits);
  // Appends a dump of the screen to the screen and attrs streams.
  void Snap();
  // What happens when the keys run out. Without an ending, PollKey throws
  // ScriptEnded, which in-process callers catch. tripex --keys gives one that
  // ends the process where it stands: a throw through the whole program costs
  // a static binary more than the rest of a short run.
  void SetScriptEnding(std::function<void()> ending) { ending_ = std::move(ending); }

  // --- For tests
  int Beeps() const { return beeps_; }
  bool ScriptDone() const { return steps_.empty(); }
  // Replaces running real processes (a test's stand-in for the shell).
  void SetCommandRunner(std::function<CommandResult(const std::vector<std::string>&)> runner) {
    runner_ = std::move(runner);
  }

 protected:
  int ReadInputKey() override;

 private:
  void WriteDump(DumpOutput* out, bool attrs, bool& first);

  std::deque<ScriptStep> steps_;
  bool monochrome_;
  DateTime start_;
  std::uint32_t ticks_ = 0;
  int beeps_ = 0;
  DumpOutput* screen_out_ = nullptr;
  DumpOutput* attrs_out_ = nullptr;
  DumpOutput* waits_out_ = nullptr;
  bool screen_first_ = true;
  bool attrs_first_ = true;
  bool waits_first_ = true;
  std::function<CommandResult(const std::vector<std::string>&)> runner_;
  std::function<void()> ending_;
};

}  // namespace tripex
