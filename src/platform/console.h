// The console: everything the screens need from the machine, and nothing about
// how a terminal does it. TerminalConsole puts it on a real terminal through
// curses; ScriptConsole runs the program from a key script with a clock that
// moves only when the program waits, so every screen can be tested.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/os/environment.h"
#include "platform/video_memory.h"

namespace tripex {

struct DateTime {
  int year = 2026;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// What became of a command the program ran.
struct CommandResult {
  bool started = false;      // false: it could not be started at all
  int exit_status = 0;       // its exit status once it ran
  int error_code = 0;        // errno when it could not be started
  std::string error_text;    // the system's text for error_code
  std::string output;        // what it wrote on standard output, when that was kept
  std::string error_output;  // what it wrote on standard error, when that was kept
};

// Whether the print service can take a report now; reason says why not,
// in words that follow "Printer Not Ready".
struct PrinterCheck {
  bool ready = false;
  std::string reason;
};

// Thrown out of PollKey or WaitTicks when the run must end now: a hang-up,
// SIGTERM, or the terminal's input gone for good. The entry point catches it,
// keeps any unsaved trip and ends the run with signal_number.
struct HangUp {
  int signal_number = 0;  // SIGHUP or SIGTERM
};

class Console {
 public:
  virtual ~Console() = default;

  // --- Screen
  VideoMemory& Video() { return video_; }
  const VideoMemory& Video() const { return video_; }
  virtual bool Monochrome() const = 0;
  // Shows the video memory on the display now. PollKey and WaitTicks do this
  // before they wait, so only a program that shows without waiting needs it.
  virtual void Present() {}
  // Video memory's rows have just moved (a scroll). A display that can move
  // them on its own screen may do so instead of drawing them again; it
  // checks the hint against what it shows, so a wrong one costs bytes, never
  // a wrong screen. Nothing else hangs on it.
  virtual void RowsMoved(const MovedRows&) {}

  // --- Hardware cursor (1-based row and column; shape as scan lines 0-7)
  void SetCursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  void SetCursorShape(int first_line, int last_line) {
    cursor_first_line_ = first_line;
    cursor_last_line_ = last_line;
  }
  int CursorFirstLine() const { return cursor_first_line_; }
  int CursorLastLine() const { return cursor_last_line_; }
  void ShowCursor(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }

  // --- Keyboard
  // 0 when no key is waiting, 1-255 a character, minus the scan code of an
  // extended key. Keys pushed by the program come first. When nothing is
  // waiting the screen is presented and the call may block until input comes
  // or the clock's second changes; it never blocks longer than that.
  int PollKey() {
    if (!type_ahead_.empty()) {
      int key = type_ahead_.front();
      type_ahead_.pop_front();
      return key;
    }
    return ReadInputKey();
  }
  // Puts a key into the type-ahead buffer for the next reader.
  void PushKey(int key) { type_ahead_.push_back(key); }
  // Empties the type-ahead buffer: the keys the program pushed itself, and
  // on a terminal what the user typed ahead.
  void FlushKeys() {
    type_ahead_.clear();
    DiscardInput();
  }

  // --- Clock (18 ticks to the second)
  virtual DateTime Now() = 0;
  virtual std::uint32_t Ticks() = 0;
  virtual void WaitTicks(int ticks) = 0;
  virtual void Beep() = 0;

  // --- Processes, with the terminal handed over and taken back.
  // argv[0] is looked up on the environment's PATH; never run through a
  // shell. environment holds NAME=VALUE entries the command gets over the
  // console's own. What the command writes is kept in the result's output
  // and error_output, and still shown as it comes.
  virtual CommandResult RunCommand(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment) = 0;
  CommandResult RunCommand(const std::vector<std::string>& argv) { return RunCommand(argv, {}); }
  // The user's interactive shell ($SHELL, else /bin/sh).
  virtual CommandResult RunShell() = 0;
  // Hands a report to the print service as a job named title, without
  // touching the screen; what the service says is kept in the result.
  virtual CommandResult Print(const std::string& report, const std::string& title) = 0;

  // --- What the system answers, all from the console's environment.
  Environment& Env() { return environment_; }
  const Environment& Env() const { return environment_; }
  // The submit command: SUBMIT on PATH, else tripex-submit beside the
  // program; empty when neither exists.
  std::string SubmitCommand() const;
  // Whether the print service can take a report, and why not.
  PrinterCheck PrinterReadiness() const;
  // The console's environment with NAME=VALUE entries put in, for a child.
  Environment EnvironmentWith(const std::vector<std::string>& entries) const;

 protected:
  // The next key from the input source, or 0 (see PollKey).
  virtual int ReadInputKey() = 0;
  // Drops what waits at the input source. A key script is not type-ahead,
  // so by default nothing is dropped.
  virtual void DiscardInput() {}

 private:
  VideoMemory video_;
  // A terminal console starts with this process's; a script console with
  // none until its maker hands one in, so that a test never depends on the
  // machine it runs on.
  Environment environment_;
  std::deque<int> type_ahead_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int cursor_first_line_ = 6;
  int cursor_last_line_ = 7;
  bool cursor_visible_ = false;
};

}  // namespace tripex
