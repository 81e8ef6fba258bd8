// The trip list's first frame in a full folder: 5,000 small trips, and 1,000
// trips of 800 items each. The goal is under 5 ms to the first frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/trip_state.h"
#include "goal_report.h"
#include "platform/script_console.h"
#include "shell/trip_list.h"
#include "ui/screen.h"

namespace tripex {
namespace {

// A folder of count trips, each a header and items lines of 52 bytes.
class TripFolder {
 public:
  TripFolder(int count, int items) {
    dir_ = std::filesystem::temp_directory_path() /
           ("tripex-bench-list-" + std::to_string(getpid()) + "-" + std::to_string(count));
    std::filesystem::create_directories(dir_);
    std::string header = "1234260308 Bench trip to the plant";
    header.resize(92, ' ');
    const std::string body(static_cast<std::size_t>(items) * 52, ' ');
    for (int i = 1; i <= count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d%04d.EXP", i / 10000 + 1000, i % 10000);
      std::FILE* file = std::fopen((dir_ / name).c_str(), "wb");
      std::fwrite(header.data(), 1, header.size(), file);
      std::fwrite(body.data(), 1, body.size(), file);
      std::fclose(file);
    }
  }
  ~TripFolder() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The trip list drawn once in the current folder, up to its first poll.
void DrawTripList() {
  ScriptConsole console({}, DateTime{2026, 3, 1, 9, 0, 0});
  Toolkit tk(console);
  TripState state;
  BuildSundays(state.Dates, 2026);
  tk.Dates = &state.Dates;
  state.YearText = "2026";
  try {
    ShowTripList(tk, state);
  } catch (const ScriptEnded&) {
    // The first poll: the list is on the screen.
  }
  benchmark::DoNotOptimize(console.Video().Bytes());
}

void FirstFrame(benchmark::State& bench, int count, int items) {
  const TripFolder folder(count, items);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Dir());
  for (auto _ : bench) DrawTripList();
  std::filesystem::current_path(before);
}

void BM_TripListFirstFrame5000SmallTrips(benchmark::State& bench) {
  FirstFrame(bench, 5000, 2);
}
void BM_TripListFirstFrame1000FullTrips(benchmark::State& bench) {
  FirstFrame(bench, 1000, 800);
}
BENCHMARK(BM_TripListFirstFrame5000SmallTrips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TripListFirstFrame1000FullTrips)->Unit(benchmark::kMillisecond);

// The median of runs first frames, in milliseconds.
double MedianFirstFrameMs(int count, int items) {
  const TripFolder folder(count, items);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Dir());
  std::vector<double> times;
  for (int run = 0; run < 21; ++run) {
    const auto start = std::chrono::steady_clock::now();
    DrawTripList();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::filesystem::current_path(before);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tripex::ReportGoal("trip list first frame, 5,000 trips", tripex::MedianFirstFrameMs(5000, 2), 5,
                     "ms");
  tripex::ReportGoal("trip list first frame, 1,000 trips of 800 items",
                     tripex::MedianFirstFrameMs(1000, 800), 5, "ms");
  return 0;
}
