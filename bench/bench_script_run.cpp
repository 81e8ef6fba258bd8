// What a scripted run costs: tripex --keys '' on the demo trip, run as a
// process many times in a scratch copy of the example folder, its CPU time
// (user and system, from the children's rusage) beside that of a program
// that does nothing, so that what tripex itself costs is told from what the
// kernel spends to start any program. The goal: under 0.2 ms beyond that.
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

constexpr int kRuns = 300;

double ChildrenCpuMs() {
  rusage usage = {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The mean CPU of one run of argv in folder, in milliseconds.
double MeanCpuMs(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const double start = ChildrenCpuMs();
  for (int run = 0; run < kRuns; ++run) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      std::perror(argv[0]);
      std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  const double spent = ChildrenCpuMs() - start;
  std::filesystem::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return spent / kRuns;
}

}  // namespace
}  // namespace tripex

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tripex-bench-script-" + std::to_string(getpid()));
  std::filesystem::copy(TRIPEX_EXAMPLES_DIR, folder, std::filesystem::copy_options::recursive);
  const double tripex_ms =
      tripex::MeanCpuMs({TRIPEX_BINARY, "--keys", "", "--now", "2026-03-16 09:30:00"}, folder);
  const double empty_ms = tripex::MeanCpuMs({TRIPEX_EMPTY_PROGRAM}, folder);
  std::filesystem::remove_all(folder);
  std::printf(
      "scripted run (--keys '' on the demo trip): %.3f ms CPU; a program doing nothing: %.3f ms\n",
      tripex_ms, empty_ms);
  tripex::ReportGoal("scripted run's CPU beyond a program's start", tripex_ms - empty_ms, 0.2,
                     "ms");
  return 0;
}
