#include "platform/os/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "child_run.h"
#include "platform/os/files.h"
#include "table_test.h"

namespace tripex {
namespace {

// The handlers are the process's and are installed once, so every test runs
// in a child of its own and reports on its standard output, with calls a
// signal handler may make.
void Mark(const char* text) {
  (void)WriteFully(STDOUT_FILENO, text, std::strlen(text));
}

void FirstCleanup() {
  Mark("1");
}
void SecondCleanup() {
  Mark("2");
}
void GiveTerminalBack() {
  Mark("T");
}

// A child that dies of a signal leaves no core file behind.
void NoCoreFiles() {
  const rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

TEST(SignalsTest, AFatalSignalRunsTheCleanupsGivesTheTerminalBackAndEndsByTheSignal) {
  const int signals[] = {SIGINT, SIGQUIT, SIGABRT};
  ForEachCase(
      signals, [](int s) { return strsignal(s); },
      [](int signal_number) {
        const ChildRun run = RunInChild([signal_number] {
          NoCoreFiles();
          AddFatalSignalCleanup(FirstCleanup);
          AddFatalSignalCleanup(SecondCleanup);
          InstallSignalHandlers(GiveTerminalBack);
          raise(signal_number);
          Mark(" survived");
          return 0;
        });
        EXPECT_TRUE(run.EndedBy(signal_number)) << run.Ending();
        EXPECT_EQ(run.output, "12T");
      });
}

// Whatever handled the signal before (a sanitizer's report, say) takes over
// once the cleanups have run.
void PreviousAbortHandler(int) {
  Mark("P");
  _exit(42);
}

TEST(SignalsTest, ThePreviousHandlerTakesOverAfterTheCleanups) {
  const ChildRun run = RunInChild([] {
    struct sigaction previous = {};
    previous.sa_handler = PreviousAbortHandler;
    sigemptyset(&previous.sa_mask);
    sigaction(SIGABRT, &previous, nullptr);
    AddFatalSignalCleanup(FirstCleanup);
    InstallSignalHandlers(GiveTerminalBack);
    raise(SIGABRT);
    return 0;
  });
  EXPECT_TRUE(run.Exited(42)) << run.Ending();
  EXPECT_EQ(run.output, "1TP");
}

// A cleanup that itself dies of a fatal signal does not run again, and the
// cleanups after it still do.
void CrashingCleanup() {
  Mark("c");
  raise(SIGQUIT);
}

TEST(SignalsTest, EachCleanupRunsOnceEvenWhenOneOfThemCrashes) {
  const ChildRun run = RunInChild([] {
    NoCoreFiles();
    AddFatalSignalCleanup(CrashingCleanup);
    AddFatalSignalCleanup(SecondCleanup);
    InstallSignalHandlers(GiveTerminalBack);
    raise(SIGINT);
    return 0;
  });
  EXPECT_TRUE(run.EndedBy(SIGQUIT)) << run.Ending();
  EXPECT_EQ(run.output, "c2T");
}

// A hang-up asks the program to leave by its own way and wakes its wait; a
// second one, while it has not left yet, ends it at once.
TEST(SignalsTest, AHangUpAsksToLeaveAndASecondOneEndsTheProgram) {
  const ChildRun run = RunInChild([] {
    AddFatalSignalCleanup(FirstCleanup);
    if (HangUpWakeDescriptor() != -1) Mark("early descriptor;");
    InstallSignalHandlers(GiveTerminalBack);
    pollfd wake = {HangUpWakeDescriptor(), POLLIN, 0};
    if (poll(&wake, 1, 0) != 0) Mark("woken before;");
    raise(SIGHUP);
    if (PendingHangUp() != SIGHUP) Mark("no hang-up pending;");
    if (poll(&wake, 1, 0) != 1) Mark("not woken;");
    raise(SIGTERM);
    Mark(" survived");
    return 0;
  });
  EXPECT_TRUE(run.EndedBy(SIGTERM)) << run.Ending();
  EXPECT_EQ(run.output, "1T");
}

// nohup starts a program with SIGHUP ignored: it stays ignored, and so does
// an ignored SIGINT (a job started in the background).
TEST(SignalsTest, SignalsIgnoredAtTheStartStayIgnored) {
  const ChildRun run = RunInChild([] {
    signal(SIGHUP, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    AddFatalSignalCleanup(FirstCleanup);
    InstallSignalHandlers(GiveTerminalBack);
    raise(SIGHUP);
    raise(SIGINT);
    if (PendingHangUp() != 0) Mark("hang-up pending;");
    struct sigaction now = {};
    sigaction(SIGHUP, nullptr, &now);
    if (now.sa_handler != SIG_IGN) Mark("SIGHUP not ignored;");
    sigaction(SIGINT, nullptr, &now);
    if (now.sa_handler != SIG_IGN) Mark("SIGINT not ignored;");
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, "");
}

// A hang-up that comes while the program waits in a read must not make the
// read fail: it is restarted, and the program sees the hang-up afterwards.
TEST(SignalsTest, AHangUpDoesNotInterruptARead) {
  const ChildRun run = RunInChild([] {
    InstallSignalHandlers(GiveTerminalBack);
    int data[2];
    if (pipe(data) != 0) return 2;
    std::thread sender([&data] {
      // The signal goes to the reading thread: this one blocks it.
      sigset_t hang_up;
      sigemptyset(&hang_up);
      sigaddset(&hang_up, SIGHUP);
      pthread_sigmask(SIG_BLOCK, &hang_up, nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(getpid(), SIGHUP);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      (void)WriteFully(data[1], "x", 1);
    });
    char got = 0;
    const ssize_t n = read(data[0], &got, 1);
    const int error = errno;
    sender.join();
    if (n != 1) Mark(n < 0 && error == EINTR ? "interrupted;" : "read failed;");
    if (PendingHangUp() != SIGHUP) Mark("no hang-up pending;");
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, "");
}

void CaughtTerm(int) {
  Mark("caught");
}

TEST(SignalsTest, EndWithSignalEndsByItEvenWhenItIsCaughtOrBlocked) {
  const ChildRun run = RunInChild([]() -> int {
    signal(SIGTERM, CaughtTerm);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    EndWithSignal(SIGTERM);
  });
  EXPECT_TRUE(run.EndedBy(SIGTERM)) << run.Ending();
  EXPECT_EQ(run.output, "");
  // A signal that ends no process gives the shell's status for it.
  const ChildRun child_signal = RunInChild([]() -> int { EndWithSignal(SIGCHLD); });
  EXPECT_TRUE(child_signal.Exited(128 + SIGCHLD)) << child_signal.Ending();
}

TEST(SignalsTest, EveryRunOfResizesIsTakenOnce) {
  const ChildRun run = RunInChild([] {
    InstallResizeHandler();
    if (TakeResize()) Mark("resize before any;");
    raise(SIGWINCH);
    raise(SIGWINCH);
    if (!TakeResize()) Mark("resize lost;");
    if (TakeResize()) Mark("resize taken twice;");
    raise(SIGWINCH);
    if (!TakeResize()) Mark("second resize lost;");
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, "");
}

}  // namespace
}  // namespace tripex
