// The screen writer's own work for one frame, without a terminal: the bytes
// that move the grid's bar by one item, worked out from the frame before.
// The goal is under 5 microseconds of CPU a bar move.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <string>

#include "goal_report.h"
#include "platform/terminal/screen_writer.h"
#include "platform/video_memory.h"
#include "terminal_capabilities.h"

namespace tripex {
namespace {

constexpr std::uint8_t kBackdrop = 0x17;
constexpr std::uint8_t kBox = 0x1F;
constexpr std::uint8_t kBar = 0x70;
constexpr int kTop = 2;
constexpr int kBottom = 24;

// A grid as the demo trip shows it: a backdrop of words, a box of 22 item
// rows, the bar on row bar.
void DrawGrid(VideoMemory& video, int bar) {
  const std::string backdrop = "12340001.EXP  F1(Help)  ";
  const std::string item =
      "\xBA      \xB3P\xB3R\xB3 149.00\xB3Hyatt Regency, Wacker Dr         \xBA";
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      const std::size_t at =
          static_cast<std::size_t>((row - 1) * VideoMemory::kColumns + column - 1);
      video.Char(row, column) = static_cast<std::uint8_t>(backdrop[at % backdrop.size()]);
      video.Attr(row, column) = kBackdrop;
    }
    if (row < kTop || row > kBottom) continue;
    for (std::size_t i = 0; i < item.size(); ++i) {
      const int column = 14 + static_cast<int>(i);
      video.Char(row, column) = static_cast<std::uint8_t>(item[i]);
      const bool inside = i > 0 && i + 1 < item.size();
      video.Attr(row, column) = inside && row == bar ? kBar : kBox;
    }
  }
}

double CpuNs() {
  timespec now = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Frames that move the bar down and up again, on a writer that has shown
// the first: the CPU of one, in microseconds.
double BarMoveFrameUs(int frames) {
  ScreenWriter writer(XtermCapabilities());
  writer.Resize(VideoMemory::kRows, VideoMemory::kColumns);
  VideoMemory bar_at[2];
  DrawGrid(bar_at[0], kTop + 1);
  DrawGrid(bar_at[1], kTop + 2);
  std::string bytes = writer.Frame(bar_at[0], CursorWanted());
  const double start = CpuNs();
  for (int frame = 1; frame <= frames; ++frame) {
    bytes = writer.Frame(bar_at[frame % 2], CursorWanted());
    benchmark::DoNotOptimize(bytes.data());
  }
  return (CpuNs() - start) / 1e3 / frames;
}

void BM_FrameBarMove(benchmark::State& state) {
  ScreenWriter writer(XtermCapabilities());
  writer.Resize(VideoMemory::kRows, VideoMemory::kColumns);
  VideoMemory down;
  VideoMemory up;
  DrawGrid(down, kTop + 2);
  DrawGrid(up, kTop + 1);
  writer.Frame(up, CursorWanted());
  bool is_down = false;
  for (auto _ : state) {
    is_down = !is_down;
    std::string bytes = writer.Frame(is_down ? down : up, CursorWanted());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_FrameBarMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tripex::ReportGoal("CPU of a bar move's frame", tripex::BarMoveFrameUs(20000), 5, "us");
  return 0;
}
