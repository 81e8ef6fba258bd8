// Load and save of a full trip (800 items, every one with a description), in
// memory and through the disk, and sorting a shuffled trip by date. Encoding
// and decoding are also given as ratios to copying the file's bytes, the
// floor that neither can go below, and with the heap allocations each makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"

// Every allocation of this program is counted, so a benchmark can say how
// many its work made.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The pair of the operator new above: what it took from malloc goes back to
// free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace tripex {
namespace {

// Allocations per iteration, from the count before the loop.
void CountAllocations(benchmark::State& state, long long before) {
  state.counters["allocs"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// The ratios to the copy come from the medians of a few repetitions.
void Repeated(benchmark::internal::Benchmark* bench) {
  bench->Repetitions(5)->DisplayAggregatesOnly(true);
}

ItemBlock FullTrip() {
  ItemBlock items;
  for (int k = 1; k <= kItemCapacity; ++k) {
    std::string line = ItemTemplate();
    SetItemDate(line, "26" + TwoDigits(1 + k / 70) + TwoDigits(1 + k % 28));
    SetItemAmount(line, k * 137 % 999999);
    SetItemDescription(line, "item " + DecimalText(k));
    items.Set(k, line);
  }
  SortItemsByDate(items, kItemCapacity);
  return items;
}

std::string FullTripBytes() {
  std::string header = BlankTripHeader();
  return EncodeTrip(header, FullTrip());
}

// The baseline: a copy of the same file's bytes into a new string.
void BM_CopyTripBytes(benchmark::State& state) {
  const std::string bytes = FullTripBytes();
  const long long before = allocations.load();
  for (auto _ : state) {
    std::string copy(bytes);
    benchmark::DoNotOptimize(copy.data());
  }
  CountAllocations(state, before);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyTripBytes)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

void BM_EncodeTrip(benchmark::State& state) {
  const ItemBlock trip = FullTrip();
  std::string header = BlankTripHeader();
  const long long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeTrip(header, trip));
  CountAllocations(state, before);
}
BENCHMARK(BM_EncodeTrip)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// Decoding includes the sort by date that a load ends with. The list is the
// one the program keeps for the whole run, so it has held a trip before.
void BM_DecodeTrip(benchmark::State& state) {
  const std::string bytes = FullTripBytes();
  std::string header;
  ItemBlock items;
  DecodeTrip(bytes, header, items);
  const long long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeTrip(bytes, header, items));
  CountAllocations(state, before);
}
BENCHMARK(BM_DecodeTrip)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// The same into a list that has never held a line: every line is new.
void BM_DecodeTripIntoNewList(benchmark::State& state) {
  const std::string bytes = FullTripBytes();
  std::string header;
  const long long before = allocations.load();
  for (auto _ : state) {
    ItemBlock items;
    benchmark::DoNotOptimize(DecodeTrip(bytes, header, items));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_DecodeTripIntoNewList)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

void BM_SortItemsByDate(benchmark::State& state) {
  // The lines of the trip in a random order.
  const ItemBlock trip = FullTrip();
  std::vector<int> order(kItemCapacity);
  for (int k = 0; k < kItemCapacity; ++k) order[static_cast<std::size_t>(k)] = k + 1;
  std::mt19937 random(7);
  std::shuffle(order.begin(), order.end(), random);
  ItemBlock shuffled;
  for (int k = 1; k <= kItemCapacity; ++k)
    shuffled.Set(k, trip[order[static_cast<std::size_t>(k - 1)]]);
  for (auto _ : state) {
    state.PauseTiming();
    ItemBlock items = shuffled;
    state.ResumeTiming();
    SortItemsByDate(items, kItemCapacity);
    benchmark::DoNotOptimize(items[1].data());
  }
}
BENCHMARK(BM_SortItemsByDate)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("tripex-bench-" + DecimalText(getpid()));
  std::filesystem::create_directories(dir);
  const std::string name = (dir / "12340001.EXP").string();
  const ItemBlock trip = FullTrip();
  for (auto _ : state) {
    std::string header = BlankTripHeader();
    ItemBlock items = trip;
    if (!SaveTrip(name, header, items).ok()) state.SkipWithError("save failed");
    int count = 0;
    if (!LoadTrip(name, header, items, count).ok()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(count);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

// The console report, then each trip-file benchmark as a ratio to the copy
// and its goal.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The median of the repetitions: the machine may be busy with other work.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto copy = times_.find("BM_CopyTripBytes");
    if (copy == times_.end() || copy->second <= 0) return;
    struct Goal {
      const char* name;
      double times_the_copy;
    };
    for (const Goal goal : {Goal{"BM_EncodeTrip", 20}, Goal{"BM_DecodeTrip", 30},
                            Goal{"BM_DecodeTripIntoNewList", 0}}) {
      const auto found = times_.find(goal.name);
      if (found == times_.end()) continue;
      const double ratio = found->second / copy->second;
      char text[160];
      int length =
          std::snprintf(text, sizeof text, "%-26s %7.1f times BM_CopyTripBytes", goal.name, ratio);
      if (goal.times_the_copy > 0 && length > 0 && length < static_cast<int>(sizeof text)) {
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                      "  (goal: within %.0f, %s)", goal.times_the_copy,
                      ratio <= goal.times_the_copy ? "met" : "NOT met");
      }
      GetOutputStream() << text << "\n";
    }
    GetOutputStream().flush();
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tripex::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
