// Signal handling for the whole program. Handlers can only reach state
// outside any object, so this file keeps it: what the handlers restore, the
// cleanups, and the pending hang-up with the pipe that wakes the wait. Every
// handler keeps to async-signal-safe calls.
#include "platform/os/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tripex {
namespace {

// The signals that end the process at once, after the cleanups.
constexpr int kFatalSignals[] = {SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
// The signals that ask the program to leave by its own way.
constexpr int kHangUpSignals[] = {SIGHUP, SIGTERM};
constexpr int kMaxCleanups = 8;
// Room for every signal number Linux has.
constexpr int kSignalSlots = 65;

struct sigaction previous_actions[kSignalSlots];
void (*cleanups[kMaxCleanups])() = {};
volatile sig_atomic_t cleanup_count = 0;
void (*terminal_give_back)() = nullptr;
bool fatal_installed = false;
bool hang_up_installed = false;

volatile sig_atomic_t pending_hang_up = 0;
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t pending_resize = 0;
bool resize_installed = false;

void OnResizeSignal(int) {
  pending_resize = 1;
}

volatile sig_atomic_t pending_resume = 0;
void (*stop_give_back)() = nullptr;
bool stop_installed = false;
bool stop_available = false;
struct sigaction stop_action;

void OnContinueSignal(int) {
  pending_resume = 1;
}

void OnStopSignal(int) {
  const int saved_errno = errno;
  if (stop_give_back != nullptr) stop_give_back();
  // Stopped as the default action stops; the kernel drops the stop where no
  // shell could continue the process, and then this returns at once.
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGTSTP, &default_action, nullptr);
  sigset_t stop_only;
  sigset_t previous;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_only, &previous);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &stop_action, nullptr);
  pending_resume = 1;
  errno = saved_errno;
}

void OnFatalSignal(int signal_number) {
  // A second fatal signal while cleaning up goes straight to the default.
  for (int i = 0; i < cleanup_count; ++i) {
    void (*cleanup)() = cleanups[i];
    cleanups[i] = nullptr;
    if (cleanup != nullptr) cleanup();
  }
  if (terminal_give_back != nullptr) terminal_give_back();
  // The previous action takes it from here: the default ends the process
  // (with a core where the signal makes one); a sanitizer's handler reports.
  if (signal_number > 0 && signal_number < kSignalSlots) {
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
  }
  raise(signal_number);
}

void OnHangUpSignal(int signal_number) {
  // A second one while the program has not yet left: it may be stuck, so
  // this one ends it at once.
  if (pending_hang_up != 0) {
    OnFatalSignal(signal_number);
    return;
  }
  int saved_errno = errno;
  pending_hang_up = signal_number;
  if (wake_pipe[1] >= 0) {
    [[maybe_unused]] ssize_t written = write(wake_pipe[1], "!", 1);
  }
  errno = saved_errno;
}

bool IgnoredAtStart(int signal_number) {
  struct sigaction current = {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

void Install(int signal_number, void (*handler)(int), int flags) {
  if (IgnoredAtStart(signal_number)) return;
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, &previous_actions[signal_number]);
}

void InstallFatalHandlers() {
  if (fatal_installed) return;
  fatal_installed = true;
  for (int signal_number : kFatalSignals) Install(signal_number, OnFatalSignal, 0);
}

}  // namespace

void AddFatalSignalCleanup(void (*cleanup)()) {
  InstallFatalHandlers();
  if (cleanup_count < kMaxCleanups) {
    cleanups[cleanup_count] = cleanup;
    cleanup_count = cleanup_count + 1;
  }
}

void EndWithSignal(int signal_number) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  std::_Exit(128 + signal_number);
}

void InstallSignalHandlers(void (*give_terminal_back)()) {
  terminal_give_back = give_terminal_back;
  InstallFatalHandlers();
  if (hang_up_installed) return;
  hang_up_installed = true;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  // SA_RESTART: a hang-up must not make a file write in progress fail.
  for (int signal_number : kHangUpSignals) Install(signal_number, OnHangUpSignal, SA_RESTART);
}

int PendingHangUp() {
  return pending_hang_up;
}

int HangUpWakeDescriptor() {
  return wake_pipe[0];
}

void InstallResizeHandler() {
  if (resize_installed) return;
  resize_installed = true;
  // SA_RESTART: a resize must not make a file write in progress fail; the
  // console's waits (ppoll) end on it all the same.
  Install(SIGWINCH, OnResizeSignal, SA_RESTART);
}

bool TakeResize() {
  if (pending_resize == 0) return false;
  pending_resize = 0;
  return true;
}

void InstallStopHandlers(void (*give_back)()) {
  stop_give_back = give_back;
  if (stop_installed) return;
  stop_installed = true;
  // SA_RESTART: a stop must not make a file write in progress fail.
  Install(SIGCONT, OnContinueSignal, SA_RESTART);
  if (IgnoredAtStart(SIGTSTP)) return;
  stop_available = true;
  stop_action = {};
  stop_action.sa_handler = OnStopSignal;
  stop_action.sa_flags = SA_RESTART;
  sigemptyset(&stop_action.sa_mask);
  sigaction(SIGTSTP, &stop_action, &previous_actions[SIGTSTP]);
}

bool TakeResume() {
  if (pending_resume == 0) return false;
  pending_resume = 0;
  return true;
}

bool StopAvailable() {
  return stop_available;
}

void StopAsSuspendKey() {
  kill(0, SIGTSTP);
}

StopHeldBack::StopHeldBack() {
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop_only, &previous_);
}

StopHeldBack::~StopHeldBack() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tripex
