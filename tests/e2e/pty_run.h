// tripex on a pseudo-terminal of 80 x 25, in a scratch copy of the examples:
// the test is the terminal. It types bytes, reads everything the program
// writes, sends signals, closes the terminal, and compares the terminal's
// settings before and after.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {

struct PtyOptions {
  std::string term = "xterm-256color";
  bool ignore_hang_up = false;     // as under nohup
  bool null_input = false;         // tripex < /dev/null
  std::string output_file;         // tripex > FILE, a path; empty: the terminal
  std::string locale = "C.UTF-8";  // LANG and LC_ALL
  std::string locale_path;         // LOCPATH, for a locale made by the test
  unsigned short lines = 25;
  unsigned short columns = 80;
  // Files written over the examples' before the run: name and bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // tripex runs as a job of a shell that controls jobs, in the foreground,
  // so that a stop really stops it (the process group of a session's leader
  // has no shell to continue it, and the kernel drops its stops).
  bool job_control = false;
};

// Whether two termios settings are the same in every field a program sets.
inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class PtyRun {
 public:
  explicit PtyRun(const Scratch& scratch, const PtyOptions& options = {}) {
    std::filesystem::copy(std::filesystem::path(TRIPEX_SOURCE_DIR) / "examples", scratch.Dir(),
                          std::filesystem::copy_options::recursive);
    for (const auto& [name, bytes] : options.files) scratch.Write(name, bytes);
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    const std::string slave_name = ptsname(master_);
    // The test keeps the terminal's side open too, to read its settings.
    // Neither end may leak into the program, or closing would not hang up.
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const winsize size = {options.lines, options.columns, 0, 0};
    ioctl(slave_, TIOCSWINSZ, &size);
    tcgetattr(slave_, &found_);
    int job_pipe[2] = {-1, -1};
    if (options.job_control && pipe2(job_pipe, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    child_ = fork();
    if (child_ == 0) {
      setsid();
      const int terminal = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
      if (terminal < 0 || chdir(scratch.Dir().c_str()) != 0) _exit(126);
      dup2(terminal, STDIN_FILENO);
      dup2(terminal, STDOUT_FILENO);
      dup2(terminal, STDERR_FILENO);
      if (options.null_input) dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
      if (!options.output_file.empty()) {
        dup2(open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
      }
      // As a terminal's session has them, whatever the test runner ignores.
      for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
      if (options.ignore_hang_up) signal(SIGHUP, SIG_IGN);
      const rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setenv("TERM", options.term.c_str(), 1);
      setenv("LANG", options.locale.c_str(), 1);
      setenv("LC_ALL", options.locale.c_str(), 1);
      if (!options.locale_path.empty()) setenv("LOCPATH", options.locale_path.c_str(), 1);
      unsetenv("NO_COLOR");
      // Under the sanitizers the fatal signals are tripex's own to handle,
      // as in a plain build.
      setenv("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0", 1);
      if (options.job_control) RunAsShellJob(job_pipe[1]);
      execl(TripexPath().c_str(), TripexPath().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    program_ = child_;
    if (options.job_control) {
      close(job_pipe[1]);
      if (read(job_pipe[0], &program_, sizeof program_) != sizeof program_) {
        ADD_FAILURE() << "the job did not start";
      }
      close(job_pipe[0]);
    }
  }
  ~PtyRun() {
    if (child_ > 0 && !ended_) {
      if (program_ > 0 && program_ != child_) kill(program_, SIGKILL);
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    CloseTerminal();
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads what the program writes until text has appeared after offset;
  // false when it did not within timeout_ms.
  bool WaitFor(std::string_view text, int timeout_ms = 5000, std::size_t offset = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output_.find(text, offset) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= until || !ReadSome(until)) return false;
    }
    return true;
  }

  void Send(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      ADD_FAILURE() << "could not type to the program";
    }
  }
  void Signal(int signal_number) { kill(program_, signal_number); }
  // Waits until tripex has stopped (or, continued, runs again); false when
  // it did not within timeout_ms.
  bool WaitUntilStopped(bool stopped, int timeout_ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
      std::string pid, name, state;
      stat >> pid >> name >> state;
      if ((state == "T") == stopped) return true;
      ReadSome(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }
    return false;
  }
  // Hangs the terminal up under the program, as a closed window does.
  void CloseTerminal() {
    for (int* fd : {&master_, &slave_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  // Reads what the program writes until it has written something after
  // offset; false when it wrote nothing within timeout_ms.
  bool WaitForMore(std::size_t offset, int timeout_ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output_.size() <= offset) {
      if (std::chrono::steady_clock::now() >= until || !ReadSome(until)) return false;
    }
    return true;
  }

  // Waits for the program to end, reading its last output; its wait status,
  // or -1 when it was still running after timeout_ms.
  int WaitForEnd(int timeout_ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    for (;;) {
      if (waitpid(child_, &status, WNOHANG) == child_) break;
      if (std::chrono::steady_clock::now() >= until) return -1;
      if (master_ < 0 ||
          !ReadSome(std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) {
        usleep(10000);
      }
    }
    ended_ = true;
    while (master_ >= 0 && ReadSome(std::chrono::steady_clock::now())) {
    }
    return status;
  }

  // The terminal resized, as a window is: the program is told by SIGWINCH.
  void Resize(unsigned short lines, unsigned short columns) {
    const winsize size = {lines, columns, 0, 0};
    ioctl(slave_, TIOCSWINSZ, &size);
  }

  const std::string& Output() const { return output_; }
  std::size_t OutputSize() const { return output_.size(); }
  const termios& SettingsAsFound() const { return found_; }
  termios SettingsNow() const {
    termios now = {};
    tcgetattr(slave_, &now);
    return now;
  }

 private:
  // In the forked child: this process stands for the user's shell. tripex
  // runs in a process group of its own, given the terminal; the shell waits
  // through its stops and ends as tripex ended.
  [[noreturn]] static void RunAsShellJob(int report_fd) {
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, getpgrp());
      for (int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP, SIGCONT}) signal(signal_number, SIG_DFL);
      execl(TripexPath().c_str(), TripexPath().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(job, job);
    if (write(report_fd, &job, sizeof job) != sizeof job) _exit(126);
    int status = 0;
    while (waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
    }
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
  }

  // Reads what is there by until; false when nothing came.
  bool ReadSome(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  pid_t program_ = -1;  // tripex itself: the child, or the job of its shell
  bool ended_ = false;
  termios found_ = {};
  std::string output_;
};

}  // namespace tripex::e2e
