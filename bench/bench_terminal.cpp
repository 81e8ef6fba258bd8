// What the terminal console costs on a real terminal: the bytes it writes for
// a whole new screen and for the grid's bar moving one item, and the CPU a
// program uses while it waits with its screen standing still. The console
// runs in a child process on a pseudo-terminal, so the bench's own terminal is
// never touched; the bench reads the other end and counts what arrives.
// Goals: a full frame under 12 KB, the bar move under 400 bytes, waiting
// under 0.5 % of one core, and the clock's new second within 20 ms of the
// second turning (clock_lag_ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/terminal/terminal_console.h"
#include "platform/video_memory.h"

namespace tripex {
namespace {

constexpr char kTerm[] = "xterm-256color";
// The child writes this straight to the terminal after each present, so the
// reader knows where the console's output ends.
constexpr std::string_view kMarker = "\x1b_tripex-bench\x1b\\";
constexpr int kReadTimeoutMs = 10000;
// The console's start-up question ends with the device attributes request;
// the bench answers it as a terminal without left/right margins does, so
// that the console does not wait for an answer.
constexpr std::string_view kAttributesRequest = "\033[c";
constexpr std::string_view kAttributesAnswer = "\033[?62;22c";

constexpr std::uint8_t kNormal = 27;
constexpr std::uint8_t kHighlight = 63;
constexpr std::uint8_t kFrame = 31;

// Commands to the child.
constexpr char kFullFrame = 'F';
constexpr char kBarMove = 'B';
constexpr char kIdle = 'I';

constexpr int kIdleSeconds = 3;

struct IdleReport {
  long long cpu_ns = 0;
  long long wall_ns = 0;
  int wakeups = 0;
  // How long after the wall clock's second turned the console first gave the
  // new second: the worst of the seconds seen.
  long long clock_lag_ns = 0;
};

// The two screens' texts. Their lengths differ and neither is the other
// shifted, so curses cannot turn the change into inserted or deleted
// characters.
constexpr std::string_view kWords[2] = {
    "Hotel Lunch Taxi Airfare Parking Meal Breakfast Mileage Tips Fare Rail Bus ",
    "260314 P R  1234.56 Conference dinner with the client; 260315 C A 98.70 Bus to the airport. "};

// A grid-like screen: backdrop, a box of item rows with a bar, a status line.
// Variant 1 moves the box by a row and a column and has other text, so every
// cell differs from variant 0.
void DrawScreen(VideoMemory& video, int variant) {
  const int top = 2 + variant;
  const int bottom = 23 + variant;
  const int left = 14 - variant;
  const int right = 67 + variant;
  const int bar = top + 1 + 4 * variant;
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      std::size_t index = static_cast<std::size_t>(row * VideoMemory::kColumns + column);
      std::uint8_t ch = static_cast<std::uint8_t>(kWords[variant][index % kWords[variant].size()]);
      if (variant == 1 && ch == kWords[0][index % kWords[0].size()]) ch = '~';
      std::uint8_t attr = kHighlight;
      bool inside_rows = row > top && row < bottom;
      bool inside_columns = column > left && column < right;
      if (row == VideoMemory::kRows) {
        attr = column >= 34 && column <= 50 ? kNormal : kFrame;
      } else if ((row == top || row == bottom) && column >= left && column <= right) {
        attr = kFrame;
        ch = 0xC4;
        if (column == left) ch = row == top ? 0xDA : 0xC0;
        if (column == right) ch = row == top ? 0xBF : 0xD9;
      } else if (inside_rows && (column == left || column == right)) {
        attr = kFrame;
        ch = 0xB3;
      } else if (inside_rows && inside_columns) {
        attr = row == bar ? kHighlight : kNormal;
      }
      video.Char(row, column) = ch;
      video.Attr(row, column) = attr;
    }
  }
}

// The grid's bar moves down one item: rows 3 and 4, columns 15-66, trade the
// highlight and the normal attribute.
void MoveBar(VideoMemory& video, bool down) {
  for (int column = 15; column <= 66; ++column) {
    video.Attr(3, column) = down ? kNormal : kHighlight;
    video.Attr(4, column) = down ? kHighlight : kNormal;
  }
}

int CellsDiffering(const VideoMemory& a, const VideoMemory& b) {
  int cells = 0;
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      if (a.Char(row, column) != b.Char(row, column) || a.Attr(row, column) != b.Attr(row, column))
        ++cells;
    }
  }
  return cells;
}

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool ReadAll(int fd, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    ssize_t got = read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

long long NsOf(const timespec& time) {
  return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

long long ClockNs(clockid_t clock) {
  timespec now = {};
  clock_gettime(clock, &now);
  return NsOf(now);
}

// Waits with the screen standing still, as a screen does: poll for a key and
// put the clock on the screen between polls.
IdleReport Idle(Console& console) {
  IdleReport report;
  const long long cpu_start = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
  const long long wall_start = ClockNs(CLOCK_MONOTONIC);
  const long long wall_end = wall_start + kIdleSeconds * 1000000000LL;
  int shown_second = -1;
  while (ClockNs(CLOCK_MONOTONIC) < wall_end) {
    console.PollKey();
    ++report.wakeups;
    DateTime now = console.Now();
    if (shown_second >= 0 && now.second != shown_second) {
      report.clock_lag_ns = std::max(report.clock_lag_ns, ClockNs(CLOCK_REALTIME) % 1000000000LL);
    }
    shown_second = now.second;
    char clock[9];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    for (int i = 0; i < 8; ++i) {
      console.Video().Char(23, 59 + i) = static_cast<std::uint8_t>(clock[i]);
      console.Video().Attr(23, 59 + i) = kNormal;
    }
  }
  report.cpu_ns = ClockNs(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
  report.wall_ns = ClockNs(CLOCK_MONOTONIC) - wall_start;
  return report;
}

// The child's side: the terminal console on the slave, obeying commands from
// the bench one byte at a time until the command pipe closes.
void ServeCommands(int commands, int replies) {
  std::unique_ptr<Console> console = MakeTerminalConsole();
  int variant = 0;
  bool bar_down = false;
  DrawScreen(console->Video(), variant);
  console->Present();
  WriteAll(STDOUT_FILENO, kMarker.data(), kMarker.size());
  char command = 0;
  while (ReadAll(commands, &command, 1)) {
    if (command == kFullFrame) {
      variant = 1 - variant;
      DrawScreen(console->Video(), variant);
    } else if (command == kBarMove) {
      bar_down = !bar_down;
      MoveBar(console->Video(), bar_down);
    } else if (command == kIdle) {
      IdleReport report = Idle(*console);
      WriteAll(replies, &report, sizeof report);
    }
    console->Present();
    WriteAll(STDOUT_FILENO, kMarker.data(), kMarker.size());
  }
  // The destructor gives the terminal back as it was.
}

// A pseudo-terminal of 80 x 25 with the terminal console running on its slave
// in a child process. The bench holds the master end and the two pipes.
class ConsoleOnPty {
 public:
  ConsoleOnPty() {
    // A child that died must show as an error, not end the bench.
    signal(SIGPIPE, SIG_IGN);
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    const char* slave_name = ptsname(master_);
    if (slave_name == nullptr) throw std::runtime_error("no pseudo-terminal name");
    winsize size = {};
    size.ws_row = VideoMemory::kRows;
    size.ws_col = VideoMemory::kColumns;
    ioctl(master_, TIOCSWINSZ, &size);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    std::string slave(slave_name);

    int commands[2];
    int replies[2];
    if (pipe(commands) != 0) throw std::runtime_error("no pipe");
    if (pipe(replies) != 0) {
      close(commands[0]);
      close(commands[1]);
      throw std::runtime_error("no pipe");
    }
    // Anything still buffered would be written twice, once into the terminal.
    std::fflush(nullptr);
    child_ = fork();
    if (child_ == 0) RunChild(slave, commands[0], replies[1]);
    close(commands[0]);
    close(replies[1]);
    commands_ = commands[1];
    replies_ = replies[0];
    if (child_ < 0) {
      Close();
      throw std::runtime_error("cannot fork");
    }
    try {
      ReadFrame();  // the first present, with curses' set-up
    } catch (...) {
      Close();
      throw;
    }
  }

  ~ConsoleOnPty() { Close(); }

  ConsoleOnPty(const ConsoleOnPty&) = delete;
  ConsoleOnPty& operator=(const ConsoleOnPty&) = delete;

  // Sends a command and returns the bytes the console wrote for it.
  std::size_t Run(char command) {
    WriteAll(commands_, &command, 1);
    return ReadFrame();
  }

  IdleReport Idle(std::size_t& bytes) {
    bytes = Run(kIdle);
    IdleReport report;
    if (!ReadAll(replies_, &report, sizeof report)) throw std::runtime_error("no idle report");
    return report;
  }

  // Ends the child: closing the commands lets it give the terminal back and
  // leave; the master is drained meanwhile so that it never blocks writing.
  // True when it left by itself and cleanly.
  bool Finish() {
    if (commands_ >= 0) close(commands_);
    commands_ = -1;
    if (child_ <= 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    int status = 0;
    bool clean = true;
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
        clean = false;
        break;
      }
      char buffer[4096];
      pollfd watch = {master_, POLLIN, 0};
      // Once the child has closed the slave the master only reports EIO.
      if (poll(&watch, 1, 10) > 0 && read(master_, buffer, sizeof buffer) < 0 && errno == EIO) {
        usleep(1000);
      }
    }
    child_ = -1;
    return clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  [[noreturn]] static void RunChild(const std::string& slave, int commands, int replies) {
    // A session of its own, with the slave as its controlling terminal.
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(2);
    dup2(fd, STDIN_FILENO);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    if (fd > STDERR_FILENO) close(fd);
    for (int other = STDERR_FILENO + 1; other < 256; ++other) {
      if (other != commands && other != replies) close(other);
    }
    setenv("TERM", kTerm, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    unsetenv("LINES");
    unsetenv("COLUMNS");
    try {
      ServeCommands(commands, replies);
    } catch (...) {
      _exit(3);
    }
    // Not exit(): the bench's own atexit work is not the child's to do.
    _exit(0);
  }

  // Reads the master up to the next marker and returns the bytes before it.
  std::size_t ReadFrame() {
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    for (;;) {
      std::size_t at = got.find(kMarker);
      if (at != std::string::npos) {
        if (at + kMarker.size() != got.size()) throw std::runtime_error("output after the marker");
        return at;
      }
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      if (left <= 0) throw std::runtime_error("the console wrote no marker in time");
      pollfd watch = {master_, POLLIN, 0};
      if (poll(&watch, 1, left) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        got.append(buffer, static_cast<std::size_t>(n));
        if (!answered_ && got.find(kAttributesRequest) != std::string::npos) {
          answered_ = true;
          WriteAll(master_, kAttributesAnswer.data(), kAttributesAnswer.size());
        }
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        continue;
      } else {
        throw std::runtime_error("the console's terminal closed");
      }
    }
  }

  void Close() {
    Finish();
    if (replies_ >= 0) close(replies_);
    replies_ = -1;
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  int master_ = -1;
  int commands_ = -1;
  int replies_ = -1;
  pid_t child_ = -1;
  bool answered_ = false;
};

// Runs the child's command once per iteration and counts the bytes it wrote
// to the terminal; false when the pseudo-terminal could not do its part.
bool CountBytes(benchmark::State& state, char command) {
  std::unique_ptr<ConsoleOnPty> pty;
  try {
    pty = std::make_unique<ConsoleOnPty>();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return false;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    try {
      bytes += pty->Run(command);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return false;
    }
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  if (!pty->Finish()) {
    state.SkipWithError("the console did not end cleanly");
    return false;
  }
  return true;
}

void BM_TerminalFullFrame(benchmark::State& state) {
  VideoMemory a;
  VideoMemory b;
  DrawScreen(a, 0);
  DrawScreen(b, 1);
  if (CountBytes(state, kFullFrame)) state.counters["cells_changed"] = CellsDiffering(a, b);
}
BENCHMARK(BM_TerminalFullFrame)->Unit(benchmark::kMicrosecond);

void BM_TerminalBarMove(benchmark::State& state) {
  if (CountBytes(state, kBarMove)) state.counters["cells_changed"] = 2 * 52;
}
BENCHMARK(BM_TerminalBarMove)->Unit(benchmark::kMicrosecond);

// One run of a few seconds: the figure is the child's CPU time over its wall
// time while it waits, not the bench's.
void BM_TerminalIdleCpu(benchmark::State& state) {
  std::unique_ptr<ConsoleOnPty> pty;
  try {
    pty = std::make_unique<ConsoleOnPty>();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  IdleReport report;
  std::size_t bytes = 0;
  for (auto _ : state) {
    try {
      report = pty->Idle(bytes);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  if (!pty->Finish()) state.SkipWithError("the console did not end cleanly");
  double wall_s = static_cast<double>(report.wall_ns) / 1e9;
  state.counters["cpu_percent"] =
      100.0 * static_cast<double>(report.cpu_ns) / static_cast<double>(report.wall_ns);
  state.counters["wakeups_per_s"] = report.wakeups / wall_s;
  state.counters["bytes_per_s"] = static_cast<double>(bytes) / wall_s;
  state.counters["clock_lag_ms"] = static_cast<double>(report.clock_lag_ns) / 1e6;
}
BENCHMARK(BM_TerminalIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tripex
