// Running a command of the project, or a tool that reads its output, in a
// scratch folder: arguments, standard input as text, and what it printed.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {

struct CommandRun {
  int exit_status = -1;  // -1 when it did not end by itself
  std::string output;    // standard output
  std::string errors;    // standard error
};

struct CommandOptions {
  std::string input;                          // standard input
  bool unprivileged = false;                  // drop root's rights, so permissions hold
  std::vector<std::string> environment = {};  // NAME=VALUE entries set for the command
};

// True when a program of that name is on PATH.
inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path == nullptr ? "" : path;
  std::size_t from = 0;
  while (from <= folders.size()) {
    std::size_t end = folders.find(':', from);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(from, end - from) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    from = end + 1;
  }
  return false;
}

// Runs argv (argv[0] looked up on PATH) with the scratch folder as the
// current directory.
inline CommandRun RunIn(const Scratch& scratch, std::vector<std::string> argv,
                        const CommandOptions& options = {}) {
  // The streams stay out of the scratch folder, which the test reads back.
  const ScratchDir streams(ScratchDir::Enter::kNo);
  const std::filesystem::path& io = streams.Dir();
  const std::string in_file = (io / "in").string();
  const std::string out_file = (io / "out").string();
  const std::string err_file = (io / "err").string();
  {
    std::ofstream in(in_file, std::ios::binary);
    in << options.input;
  }
  const bool drop_rights = options.unprivileged && geteuid() == 0;
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);

  CommandRun run;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(scratch.Dir().c_str()) != 0) _exit(126);
    const int in = open(in_file.c_str(), O_RDONLY);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const std::string& entry : options.environment) {
      const std::size_t equals = entry.find('=');
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    if (drop_rights && (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << argv[0] << " could not be run";
  } else if (WIFEXITED(status)) {
    run.exit_status = WEXITSTATUS(status);
  }
  run.output = ReadBytes(out_file);
  run.errors = ReadBytes(err_file);
  return run;
}

}  // namespace tripex::e2e
