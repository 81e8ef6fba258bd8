// A piece of a test run in a child process of its own. Signal handlers and
// the terminal's saved state are the process's, set once and kept: a child
// keeps them from the rest of the test program, and how it ended (a signal,
// an exit status) is something the test can look at.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace tripex {

struct ChildRun {
  std::string output;  // what the child wrote to its standard output
  int status = 0;      // as waitpid gives it

  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool EndedBy(int signal_number) const {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal_number;
  }
  // For a failure message: how the child ended.
  std::string Ending() const {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
  }
};

// Runs body in a child whose standard output is a pipe to this process; the
// child ends with body's result unless a signal ends it first. An alarm
// ends a child that hangs (SIGALRM), so that the test fails instead of
// waiting for its time limit.
inline ChildRun RunInChild(const std::function<int()>& body, unsigned seconds = 5) {
  ChildRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    close(out[1]);
    alarm(seconds);
    _exit(body());
  }
  close(out[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  waitpid(child, &run.status, 0);
  return run;
}

}  // namespace tripex
