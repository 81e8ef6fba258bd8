// How signals end a run. A hang-up or SIGTERM only marks the run as ending
// and wakes the console's wait, so that the program leaves by its own way and
// can keep its work. SIGINT and the fatal signals (SIGQUIT, SIGABRT, SIGSEGV,
// SIGBUS, SIGFPE) run the registered cleanups, give the terminal back and end
// the process with the same signal, so that a core dump still happens.
#pragma once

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

// Notes every SIGWINCH from now on. Installed before curses starts, it keeps
// curses from taking the signal: a resize is then never lost among queued
// keys, and never taken for no change when the size came back to what it was.
void InstallResizeHandler();

// True once for every run of SIGWINCHes since the last call.
bool TakeResize();

}  // namespace tripex
