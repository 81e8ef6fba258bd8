// Running another program and waiting for it: the one place tripex forks.
// Shared by both consoles and the print service. Internal to the platform.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace tripex {

struct ProcessOptions {
  enum class Input { kInherit, kNull, kText };
  enum class Output { kInherit, kNull, kToStderr, kCapture };

  Input input = Input::kInherit;
  std::string input_text;  // fed to standard input with Input::kText
  Output output = Output::kInherit;
  Output error = Output::kInherit;  // kCapture is for output only
  // The caller ignores SIGINT and SIGQUIT while the child runs, as system()
  // does, so a Ctrl-C meant for an interactive command does not end tripex.
  bool ignore_interrupts = false;
  // NAME=VALUE entries the child gets in place of, or beside, tripex's own.
  std::vector<std::string> environment;
};

// Runs argv (argv[0] looked up on PATH, never through a shell) and waits for
// it. started is false with the errno text when it could not be started; a
// child killed by a signal gets exit status 128 + the signal number.
CommandResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                         std::string* captured_output = nullptr);

// The path of an executable file named name on PATH (or name itself when it
// holds a "/"), or empty.
std::string FindOnPath(const std::string& name);

}  // namespace tripex
