// How signals end or stop a run. A hang-up or SIGTERM only marks the run as ending
// and wakes the console's wait, so that the program leaves by its own way and
// can keep its work. SIGINT and the fatal signals (SIGQUIT, SIGABRT, SIGSEGV,
// SIGBUS, SIGFPE) run the registered cleanups, give the terminal back and end
// the process with the same signal, so that a core dump still happens.
// SIGTSTP gives the terminal back and stops the process; SIGCONT, however it
// was stopped, has the console take the terminal again and paint it whole.
#pragma once

#include <signal.h>

namespace tripex {

// Adds a cleanup that SIGINT and the fatal signals run before the terminal is
// given back (removing a lock file, say). It runs inside a signal handler, so
// it may only call what is async-signal-safe. Up to 8 cleanups are kept.
void AddFatalSignalCleanup(void (*cleanup)());

// Ends the process with signal_number as though nothing had caught or
// ignored it. Only a signal that cannot end a process returns to exit(128 + n).
[[noreturn]] void EndWithSignal(int signal_number);

// --- For the terminal console

// Installs the handlers once. give_terminal_back is run by the fatal path
// after the cleanups, and must be async-signal-safe. Signals that were
// ignored when the program started stay ignored (nohup keeps its meaning).
void InstallSignalHandlers(void (*give_terminal_back)());

// 0, or the signal that asked the run to end: SIGHUP or SIGTERM. Once set it
// stays set.
int PendingHangUp();

// A descriptor that is readable once a hang-up is pending, for a wait to
// watch beside its input; -1 before the handlers are installed.
int HangUpWakeDescriptor();

// Notes every SIGWINCH from now on, for the console to take the terminal's
// new size: a resize is then never lost among queued keys, and never taken
// for no change when the size came back to what it was.
void InstallResizeHandler();

// True once for every run of SIGWINCHes since the last call.
bool TakeResize();

// Installs the SIGTSTP and SIGCONT handlers once. SIGTSTP runs give_back
// (async-signal-safe; it leaves the terminal as it was found) and stops the
// process as the default action would; SIGCONT marks the run resumed. A
// SIGTSTP ignored when the program started stays ignored: no shell there
// could bring the program back.
void InstallStopHandlers(void (*give_back)());

// True once after every stop and continue (or a stop that did not stop,
// as in a process group no shell controls); the terminal is to be taken
// again and painted whole.
bool TakeResume();

// Whether a stop can be asked for: SIGTSTP is not ignored.
bool StopAvailable();

// Stops the program's process group as the terminal's suspend key does, so
// that a script that started tripex stops with it.
void StopAsSuspendKey();

// Holds SIGTSTP back while it lives, so that a stop never cuts a frame in two.
class StopHeldBack {
 public:
  StopHeldBack();
  ~StopHeldBack();
  StopHeldBack(const StopHeldBack&) = delete;
  StopHeldBack& operator=(const StopHeldBack&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace tripex
