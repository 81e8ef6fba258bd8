// What a scripted run costs: tripex --keys '' on the demo trip, run as a
// process many times in a scratch copy of the example folder, its CPU time
// (user and system, from the children's rusage) beside that of a program
// that does nothing, so that what tripex itself costs is told from what the
// kernel spends to start any program. The two take turns, a batch of runs
// each, so that the machine's other work weighs on both alike. The goal:
// under 0.2 ms beyond that.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "goal_report.h"

extern char** environ;

namespace tripex {
namespace {

constexpr int kBatches = 30;
constexpr int kRunsPerBatch = 20;

double ChildrenCpuMs() {
  rusage usage = {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// One program to run, and the CPU its runs took so far.
struct Subject {
  std::vector<std::string> args;
  double spent_ms = 0;
  int runs = 0;
};

// Runs the subject's program kRunsPerBatch times in the working folder.
void RunBatch(Subject& subject, posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (std::string& arg : subject.args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const double start = ChildrenCpuMs();
  for (int run = 0; run < kRunsPerBatch; ++run) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], actions, nullptr, argv.data(), environ) != 0) {
      std::perror(argv[0]);
      std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  subject.spent_ms += ChildrenCpuMs() - start;
  subject.runs += kRunsPerBatch;
}

// The mean CPU of one run of each subject, in milliseconds, run in folder.
// The subjects take turns batch by batch, so that what else the machine does
// meanwhile weighs on each alike.
void MeasureInTurns(std::vector<Subject>& subjects, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (int batch = 0; batch < kBatches; ++batch) {
    for (Subject& subject : subjects) RunBatch(subject, &actions);
  }
  std::filesystem::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace
}  // namespace tripex

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tripex-bench-script-" + std::to_string(getpid()));
  std::filesystem::copy(TRIPEX_EXAMPLES_DIR, folder, std::filesystem::copy_options::recursive);
  std::vector<tripex::Subject> subjects = {
      {{TRIPEX_BINARY, "--keys", "", "--now", "2026-03-16 09:30:00"}},
      {{TRIPEX_EMPTY_PROGRAM}},
  };
  tripex::MeasureInTurns(subjects, folder);
  const double tripex_ms = subjects[0].spent_ms / subjects[0].runs;
  const double empty_ms = subjects[1].spent_ms / subjects[1].runs;
  std::filesystem::remove_all(folder);
  std::printf(
      "scripted run (--keys '' on the demo trip): %.3f ms CPU; a program doing nothing: %.3f ms\n",
      tripex_ms, empty_ms);
  tripex::ReportGoal("scripted run's CPU beyond a program's start", tripex_ms - empty_ms, 0.2,
                     "ms");
  return 0;
}
