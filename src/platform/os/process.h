// Running another program and waiting for it: the one place tripex starts a
// process. Shared by both consoles and the print service. Internal to the
// platform.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/os/environment.h"

namespace tripex {

struct ProcessOptions {
  enum class Input { kInherit, kNull, kText };
  enum class Output { kInherit, kNull, kToStderr, kCapture };

  Input input = Input::kInherit;
  std::string input_text;  // fed to standard input with Input::kText
  Output output = Output::kInherit;
  Output error = Output::kInherit;  // kToStderr is for output only
  // With kCapture, what is kept is also passed on to this descriptor as it
  // comes, so that a command's prompts and messages still show (-1: kept only).
  int output_copy_fd = -1;
  int error_copy_fd = -1;
  // The caller ignores SIGINT and SIGQUIT while the child runs, as system()
  // does, so a Ctrl-C meant for an interactive command does not end tripex.
  bool ignore_interrupts = false;
  // The child's environment, and the PATH its command is looked up on;
  // null: this process's own.
  const Environment* environment = nullptr;
};

// Runs argv (argv[0] looked up on the environment's PATH, never through a
// shell) and waits for it, feeding its input while it reads its output, so
// that neither side waits on the other. started is false with the errno text
// when it could not be started; a child killed by a signal gets exit status
// 128 + the signal number. Kept streams come back in output and error_output.
CommandResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

// The path of an executable file named name on path_list (a PATH value; or
// name itself when it holds a "/"), or empty.
std::string FindOnPath(const std::string& name, const std::string& path_list);

// The PATH of an environment, or the system's default when it has none.
std::string SearchPath(const Environment& environment);

}  // namespace tripex
