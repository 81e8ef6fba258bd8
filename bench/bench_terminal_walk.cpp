// What a user's terminal receives from the real program: tripex runs on an
// 80 x 25 pseudo-terminal in a scratch copy of the example trip folder, opens
// the settings' trip in the grid, and the bench walks the bar down 20 items,
// counting the bytes of each Down's answer, then the bytes of one clock tick
// and how long after the second turned it came, and reads the program's peak
// memory (VmHWM). When dialog is installed its
// menu gets the same walk on the same terminal, for comparison.
// Goals: under 170 bytes a Down on average, a tick under 20 bytes within
// 20 ms of the second, and a VmHWM under dialog's and at least 100 kB under
// 2,572 kB. A walk of 40 Downs over an 800-item trip on a terminal that
// answers like an xterm with margins: under mc's 185 bytes a key. And a
// key's whole path (read, decode, handle, frame, write) in CPU time, beside
// a minimal program that answers the same key. The bench is the terminal: it
// answers tripex's start-up question (as a terminal without left/right
// margins unless a walk says otherwise), so that no run waits for an answer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "goal_report.h"
#include "support/long_trip.h"

namespace tripex {
namespace {

constexpr char kTerm[] = "xterm-256color";
// What an xterm sends for Down once the program has asked for keypad mode.
constexpr char kDownKey[] = "\033OB";
constexpr int kDowns = 20;
// An answer has ended once the terminal has been quiet this long.
constexpr int kQuietMs = 20;
// tripex's start-up question ends with the device attributes request, and
// what a VT220-like terminal without margins answers.
constexpr char kAttributesRequest[] = "\033[c";
constexpr char kAttributesAnswer[] = "\033[?62;22c";
// Keys of the key path measurement: the bar moved down and up again.
constexpr int kPathKeys = 400;
// The VmHWM tripex had with curses' screens.
constexpr long kVmHwmBeforeKb = 2572;

long long RealtimeNs() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long MonotonicNs() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A program on the slave side of an 80 x 25 pseudo-terminal; the bench holds
// the master and reads what the program writes.
class ProgramOnPty {
 public:
  ProgramOnPty(const std::vector<std::string>& argv, const std::string& folder,
               const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    signal(SIGPIPE, SIG_IGN);
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    const char* slave_name = ptsname(master_);
    if (slave_name == nullptr) throw std::runtime_error("no pseudo-terminal name");
    std::string slave(slave_name);
    winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    std::fflush(nullptr);
    started_ns_ = MonotonicNs();
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("cannot fork");
    if (child_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      if (fd < 0) _exit(126);
      dup2(fd, STDIN_FILENO);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      if (fd > STDERR_FILENO) close(fd);
      if (chdir(folder.c_str()) != 0) _exit(126);
      setenv("TERM", kTerm, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("NO_COLOR");
      unsetenv("LINES");
      unsetenv("COLUMNS");
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }

  ~ProgramOnPty() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  ProgramOnPty(const ProgramOnPty&) = delete;
  ProgramOnPty& operator=(const ProgramOnPty&) = delete;

  void Type(const char* keys) {
    if (write(master_, keys, std::strlen(keys)) < 0) throw std::runtime_error("cannot type");
  }

  // What the terminal answers tripex's start-up question with.
  void AnswerQuestionWith(std::string answer) { question_answer_ = std::move(answer); }

  // Waits up to first_ms for output, then reads until quiet_ms pass without
  // any; returns what came.
  std::string ReadAnswer(int first_ms, int quiet_ms) {
    std::string got;
    int wait_ms = first_ms;
    for (;;) {
      pollfd watch = {master_, POLLIN, 0};
      int ready = poll(&watch, 1, wait_ms);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return got;
      char buffer[8192];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        return got;
      }
      if (first_byte_ns_ == 0) first_byte_ns_ = MonotonicNs();
      if (got.empty()) answer_realtime_ns_ = RealtimeNs();
      got.append(buffer, static_cast<std::size_t>(n));
      if (!answered_ && got.find(kAttributesRequest) != std::string::npos) {
        answered_ = true;
        Type(question_answer_.c_str());
      }
      wait_ms = quiet_ms;
    }
  }

  // Reads until the screen shows text, up to timeout_ms.
  bool WaitFor(const std::string& text, int timeout_ms) {
    std::string seen;
    long long deadline = MonotonicNs() + timeout_ms * 1000000LL;
    while (MonotonicNs() < deadline) {
      seen += ReadAnswer(100, 100);
      if (seen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Waits up to timeout_ms for the program to end by itself, reading what
  // it writes meanwhile; true when it did.
  bool WaitForExit(int timeout_ms) {
    const long long deadline = MonotonicNs() + timeout_ms * 1000000LL;
    while (MonotonicNs() < deadline) {
      ReadAnswer(50, 50);
      if (waitpid(child_, nullptr, WNOHANG) == child_) {
        child_ = -1;
        return true;
      }
    }
    return false;
  }

  // The CPU time the program has used, user and system, in ns, from
  // /proc's scheduler statistics; -1 when they cannot be read.
  long long CpuNs() const {
    std::string path = "/proc/" + std::to_string(child_) + "/schedstat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return -1;
    long long ns = -1;
    if (std::fscanf(file, "%lld", &ns) != 1) ns = -1;
    std::fclose(file);
    return ns;
  }

  // Peak resident memory in kB, from /proc; 0 when it cannot be read.
  long VmHwmKb() const {
    std::string path = "/proc/" + std::to_string(child_) + "/status";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return 0;
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
      if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(file);
    return kb;
  }

  // How far into its second the last answer began, in ms.
  double AnswerIntoSecondMs() const {
    return static_cast<double>(answer_realtime_ns_ % 1000000000LL) / 1e6;
  }

  double FirstByteMs() const {
    return first_byte_ns_ == 0 ? 0.0 : static_cast<double>(first_byte_ns_ - started_ns_) / 1e6;
  }

 private:
  int master_ = -1;
  pid_t child_ = -1;
  long long started_ns_ = 0;
  long long first_byte_ns_ = 0;
  long long answer_realtime_ns_ = 0;
  bool answered_ = false;
  std::string question_answer_ = kAttributesAnswer;
};

struct Walk {
  std::vector<std::size_t> downs;
  std::size_t tick = 0;
  double tick_lag_ms = 0;
  long vmhwm_kb = 0;
  double first_byte_ms = 0;
};

double Average(const std::vector<std::size_t>& values) {
  double sum = 0;
  for (std::size_t value : values) sum += static_cast<double>(value);
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

std::size_t Largest(const std::vector<std::size_t>& values) {
  std::size_t largest = 0;
  for (std::size_t value : values) largest = value > largest ? value : largest;
  return largest;
}

std::string Listed(const std::vector<std::size_t>& values) {
  std::string text;
  for (std::size_t value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
  return text;
}

// A scratch copy of the example folder, removed again at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/tripex-walk.XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = name;
    std::filesystem::copy(TRIPEX_EXAMPLES_DIR, path_, std::filesystem::copy_options::recursive);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The walk in tripex's grid. The clock ticks once a second, so each half of
// the walk starts right after a tick and ends well before the next.
Walk WalkTripex() {
  ScratchFolder folder;
  ProgramOnPty program({TRIPEX_BINARY}, folder.Path());
  if (!program.WaitFor("Amount", 10000)) throw std::runtime_error("tripex showed no grid");
  Walk walk;
  walk.first_byte_ms = program.FirstByteMs();
  program.ReadAnswer(300, 300);
  for (int half = 0; half < 2; ++half) {
    walk.tick = program.ReadAnswer(2500, kQuietMs).size();
    walk.tick_lag_ms = program.AnswerIntoSecondMs();
    for (int i = 0; i < kDowns / 2; ++i) {
      program.Type(kDownKey);
      walk.downs.push_back(program.ReadAnswer(1000, kQuietMs).size());
    }
  }
  walk.vmhwm_kb = program.VmHwmKb();
  return walk;
}

// The 40-Down walk over an 800-item trip, from its first item, on a
// pseudo-terminal that answers the program's question about left and right
// margins as xterm does (margins: DECLRMM known) or as a terminal without
// them does. The walk goes in quarters that each start right after a clock
// tick, so that no tick is counted. asked: whether the program asked at all.
constexpr char kMarginsQuestion[] = "\033[?69$p";
constexpr char kWithMargins[] = "\033[?69;2$y\033[?64;1;2;6c";
constexpr char kWithoutMargins[] = "\033[?69;0$y\033[?62;1;6c";
constexpr int kLongWalkKeys = 40;

Walk WalkLongTrip(bool margins, bool& asked) {
  ScratchFolder folder;
  WriteLongTrip(std::filesystem::path(folder.Path()) / "12340001.EXP");
  ProgramOnPty program({TRIPEX_BINARY}, folder.Path());
  program.AnswerQuestionWith(margins ? kWithMargins : kWithoutMargins);
  std::string seen;
  const long long deadline = MonotonicNs() + 10000000000LL;
  while (seen.find("Amount") == std::string::npos && MonotonicNs() < deadline) {
    seen += program.ReadAnswer(100, 20);
  }
  asked = seen.find(kMarginsQuestion) != std::string::npos;
  if (seen.find("Amount") == std::string::npos) throw std::runtime_error("tripex showed no grid");
  program.ReadAnswer(300, 300);
  Walk walk;
  for (int quarter = 0; quarter < 4; ++quarter) {
    program.ReadAnswer(2500, kQuietMs);
    for (int i = 0; i < kLongWalkKeys / 4; ++i) {
      program.Type(kDownKey);
      walk.downs.push_back(program.ReadAnswer(1000, kQuietMs).size());
    }
  }
  return walk;
}

void BM_TerminalLongTripWalk(benchmark::State& state) {
  Walk with;
  Walk without;
  bool asked = false;
  for (auto _ : state) {
    try {
      with = WalkLongTrip(true, asked);
      without = WalkLongTrip(false, asked);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  state.counters["margins_key_bytes"] = Average(with.downs);
  state.counters["plain_key_bytes"] = Average(without.downs);
  state.SetLabel("with margins: " + Listed(with.downs) + "; without: " + Listed(without.downs));
  if (!asked) {
    ReportGoal(
        "40-key walk over an 800-item trip, pseudo-terminal, tripex asked nothing about "
        "margins, mean a key (mc 185)",
        Average(without.downs), 185, "bytes");
    return;
  }
  std::printf(
      "the %d-key walk over an 800-item trip on a pseudo-terminal: %.1f bytes a key without "
      "margins\n",
      kLongWalkKeys, Average(without.downs));
  ReportGoal(
      "40-key walk over an 800-item trip, pseudo-terminal answering as xterm, mean a key (mc 185)",
      Average(with.downs), 185, "bytes");
}
BENCHMARK(BM_TerminalLongTripWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

bool DialogInstalled() {
  return std::system("command -v dialog >/dev/null 2>&1") == 0;
}

// The same walk in a dialog menu as long as the trip.
Walk WalkDialog() {
  ScratchFolder folder;
  std::vector<std::string> argv = {"dialog", "--menu", "Items", "25", "80", "21"};
  for (int item = 1; item <= 31; ++item) {
    argv.push_back(std::to_string(item));
    argv.push_back("Expense item number " + std::to_string(item));
  }
  ProgramOnPty program(argv, folder.Path());
  if (!program.WaitFor("Items", 10000)) throw std::runtime_error("dialog showed no menu");
  Walk walk;
  walk.first_byte_ms = program.FirstByteMs();
  program.ReadAnswer(300, 300);
  for (int i = 0; i < kDowns; ++i) {
    program.Type(kDownKey);
    walk.downs.push_back(program.ReadAnswer(1000, kQuietMs).size());
  }
  walk.vmhwm_kb = program.VmHwmKb();
  return walk;
}

// The heap allocations of one whole session: open the demo trip, 20 Downs,
// F2, then Esc three times to leave. The count comes from malloc_count,
// preloaded into a dynamic build or linked into a static one.
long SessionAllocations(const std::string& binary, const std::string& preload) {
  ScratchFolder folder;
  const std::string count_file = folder.Path() + "/allocations.count";
  std::vector<std::pair<std::string, std::string>> environment = {
      {"TRIPEX_BENCH_ALLOCATIONS", count_file}};
  if (!preload.empty()) environment.emplace_back("LD_PRELOAD", preload);
  ProgramOnPty program({binary}, folder.Path(), environment);
  if (!program.WaitFor("Amount", 10000)) throw std::runtime_error("tripex showed no grid");
  for (int i = 0; i < kDowns; ++i) {
    program.Type(kDownKey);
    program.ReadAnswer(1000, kQuietMs);
  }
  program.Type("\033OQ");  // F2
  if (!program.WaitFor("Total", 5000)) throw std::runtime_error("tripex showed no voucher");
  for (int i = 0; i < 3; ++i) {
    program.Type("\033");
    program.ReadAnswer(1000, 200);
  }
  if (!program.WaitForExit(5000))
    throw std::runtime_error("tripex did not leave after Esc, Esc, Esc");
  std::FILE* file = std::fopen(count_file.c_str(), "r");
  if (file == nullptr) throw std::runtime_error("no allocation count");
  long count = -1;
  if (std::fscanf(file, "%ld", &count) != 1) count = -1;
  std::fclose(file);
  return count;
}

void BM_SessionAllocations(benchmark::State& state) {
  long dynamic_count = 0;
  long static_count = 0;
  for (auto _ : state) {
    try {
      dynamic_count = SessionAllocations(TRIPEX_DYNAMIC_BINARY, TRIPEX_MALLOC_COUNT);
      static_count = SessionAllocations(TRIPEX_COUNTED_STATIC_BINARY, "");
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  state.counters["dynamic_allocations"] = static_cast<double>(dynamic_count);
  state.counters["static_allocations"] = static_cast<double>(static_count);
  ReportGoal("heap allocations of a session, dynamic build", static_cast<double>(dynamic_count),
             500, "allocations");
  ReportGoal("heap allocations of a session, static build", static_cast<double>(static_count), 1400,
             "allocations");
}
BENCHMARK(BM_SessionAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// The CPU a program spends on each of kPathKeys keys, Down and Up in turn,
// each typed once the answer to the last has come.
double CpuPerKeyUs(ProgramOnPty& program) {
  program.ReadAnswer(300, 300);
  const long long before = program.CpuNs();
  for (int i = 0; i < kPathKeys; ++i) {
    program.Type(i % 2 == 0 ? kDownKey : "\033OA");
    if (program.ReadAnswer(1000, 2).empty()) throw std::runtime_error("no answer to a key");
  }
  const long long after = program.CpuNs();
  if (before < 0 || after < 0) throw std::runtime_error("no CPU time in /proc");
  return static_cast<double>(after - before) / kPathKeys / 1000.0;
}

void BM_KeyPathCpu(benchmark::State& state) {
  double tripex_us = 0;
  double minimal_us = 0;
  for (auto _ : state) {
    try {
      ScratchFolder folder;
      ProgramOnPty tripex({TRIPEX_BINARY}, folder.Path());
      if (!tripex.WaitFor("Amount", 10000)) throw std::runtime_error("tripex showed no grid");
      tripex_us = CpuPerKeyUs(tripex);
      ProgramOnPty minimal({TRIPEX_KEY_ANSWER}, folder.Path());
      minimal_us = CpuPerKeyUs(minimal);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  state.counters["tripex_us_per_key"] = tripex_us;
  state.counters["minimal_us_per_key"] = minimal_us;
  std::printf(
      "a key's whole path on a pseudo-terminal, CPU: tripex %.1f us, a minimal program %.1f us\n",
      tripex_us, minimal_us);
  ReportGoal("CPU of a key's path beyond a minimal program's", tripex_us - minimal_us, 25, "us");
}
BENCHMARK(BM_KeyPathCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

const char* Met(bool met) {
  return met ? "met" : "NOT met";
}

// The figures beside their goals, readable at a glance.
void PrintSummary(const Walk& tripex, const Walk* dialog) {
  const double down = Average(tripex.downs);
  std::printf("tripex on an 80 x 25 pseudo-terminal (%s), the demo trip's %d-Down walk:\n", kTerm,
              kDowns);
  std::printf(
      "  bytes a Down   %7.1f on average, %zu the largest  (goal: under 170 on average, %s)\n",
      down, Largest(tripex.downs), Met(down < 170));
  std::printf(
      "  a clock tick   %7zu bytes, %.1f ms after the second  (goals: under 20 bytes, %s; "
      "within 20 ms, %s)\n",
      tripex.tick, tripex.tick_lag_ms, Met(tripex.tick < 20), Met(tripex.tick_lag_ms <= 20));
  std::printf("  VmHWM          %7ld kB", tripex.vmhwm_kb);
  if (dialog != nullptr) {
    std::printf("  (goal: under dialog's %ld kB, %s)", dialog->vmhwm_kb,
                Met(tripex.vmhwm_kb < dialog->vmhwm_kb));
  }
  std::printf("\n  first byte     %7.1f ms\n", tripex.first_byte_ms);
  if (dialog != nullptr) {
    std::printf("dialog: %.1f bytes a Down on average, %ld kB VmHWM, first byte after %.1f ms\n",
                Average(dialog->downs), dialog->vmhwm_kb, dialog->first_byte_ms);
  } else {
    std::printf("dialog is not installed: no figures beside tripex's\n");
  }
  std::fflush(stdout);
}

void BM_TerminalDownWalk(benchmark::State& state) {
  Walk tripex;
  Walk dialog;
  bool with_dialog = DialogInstalled();
  for (auto _ : state) {
    try {
      tripex = WalkTripex();
      if (with_dialog) dialog = WalkDialog();
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  state.counters["down_bytes"] = Average(tripex.downs);
  state.counters["down_max"] = static_cast<double>(Largest(tripex.downs));
  state.counters["tick_bytes"] = static_cast<double>(tripex.tick);
  state.counters["tick_lag_ms"] = tripex.tick_lag_ms;
  state.counters["vmhwm_kb"] = static_cast<double>(tripex.vmhwm_kb);
  state.counters["first_byte_ms"] = tripex.first_byte_ms;
  std::string label = "tripex Downs: " + Listed(tripex.downs);
  if (with_dialog) {
    state.counters["dialog_down_bytes"] = Average(dialog.downs);
    state.counters["dialog_vmhwm_kb"] = static_cast<double>(dialog.vmhwm_kb);
    state.counters["dialog_first_byte_ms"] = dialog.first_byte_ms;
    label += "; dialog Downs: " + Listed(dialog.downs);
  } else {
    label += "; dialog is not installed";
  }
  state.SetLabel(label);
  PrintSummary(tripex, with_dialog ? &dialog : nullptr);
  ReportGoal("VmHWM of the walk, 100 kB under " + std::to_string(kVmHwmBeforeKb) + " kB",
             static_cast<double>(tripex.vmhwm_kb), kVmHwmBeforeKb - 100, "kB");
}
BENCHMARK(BM_TerminalDownWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tripex
