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
#include <string>
#include <string_view>

#include "e2e/e2e_support.h"

namespace tripex::e2e {

struct PtyOptions {
  std::string term = "xterm-256color";
  bool ignore_hang_up = false;  // as under nohup
  bool null_input = false;      // tripex < /dev/null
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
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    const std::string slave_name = ptsname(master_);
    // The test keeps the terminal's side open too, to read its settings.
    // Neither end may leak into the program, or closing would not hang up.
    slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const winsize size = {25, 80, 0, 0};
    ioctl(slave_, TIOCSWINSZ, &size);
    tcgetattr(slave_, &found_);
    child_ = fork();
    if (child_ == 0) {
      setsid();
      const int terminal = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
      if (terminal < 0 || chdir(scratch.Dir().c_str()) != 0) _exit(126);
      dup2(terminal, STDIN_FILENO);
      dup2(terminal, STDOUT_FILENO);
      dup2(terminal, STDERR_FILENO);
      if (options.null_input) dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
      // As a terminal's session has them, whatever the test runner ignores.
      for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
      if (options.ignore_hang_up) signal(SIGHUP, SIG_IGN);
      const rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setenv("TERM", options.term.c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("NO_COLOR");
      // Under the sanitizers the fatal signals are tripex's own to handle,
      // as in a plain build.
      setenv("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0", 1);
      execl(TripexPath().c_str(), TripexPath().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyRun() {
    if (child_ > 0 && !ended_) {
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
  void Signal(int signal_number) { kill(child_, signal_number); }
  // Hangs the terminal up under the program, as a closed window does.
  void CloseTerminal() {
    for (int* fd : {&master_, &slave_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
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

  const std::string& Output() const { return output_; }
  std::size_t OutputSize() const { return output_.size(); }
  const termios& SettingsAsFound() const { return found_; }
  termios SettingsNow() const {
    termios now = {};
    tcgetattr(slave_, &now);
    return now;
  }

 private:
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
  bool ended_ = false;
  termios found_ = {};
  std::string output_;
};

}  // namespace tripex::e2e
