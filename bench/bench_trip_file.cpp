// Load and save of a full trip (800 items, every one with a description), in
// memory and through the disk, and sorting a shuffled trip by date.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"

namespace tripex {
namespace {

TextList FullTrip() {
  TextList items = MakeTextList(kItemCapacity);
  for (int k = 1; k <= kItemCapacity; ++k) {
    std::string line = ItemTemplate();
    line.replace(0, 6, "26" + TwoDigits(1 + k / 70) + TwoDigits(1 + k % 28));
    line.replace(11, 7, FormatAmount7(k * 137 % 999999));
    line.replace(19, 33, PadRight("item " + DecimalText(k), 33));
    items[static_cast<std::size_t>(k)] = line;
  }
  SortItemsByDate(items, kItemCapacity);
  return items;
}

void BM_EncodeTrip(benchmark::State& state) {
  const TextList trip = FullTrip();
  std::string header = BlankTripHeader();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeTrip(header, trip));
}
BENCHMARK(BM_EncodeTrip)->Unit(benchmark::kMicrosecond);

// Decoding includes the sort by date that a load ends with.
void BM_DecodeTrip(benchmark::State& state) {
  const TextList trip = FullTrip();
  std::string header = BlankTripHeader();
  const std::string bytes = EncodeTrip(header, trip);
  for (auto _ : state) {
    TextList items;
    benchmark::DoNotOptimize(DecodeTrip(bytes, header, items));
  }
}
BENCHMARK(BM_DecodeTrip)->Unit(benchmark::kMicrosecond);

void BM_SortItemsByDate(benchmark::State& state) {
  TextList shuffled = FullTrip();
  std::mt19937 random(7);
  std::shuffle(shuffled.begin() + 1, shuffled.end(), random);
  for (auto _ : state) {
    state.PauseTiming();
    TextList items = shuffled;
    state.ResumeTiming();
    SortItemsByDate(items, kItemCapacity);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_SortItemsByDate)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("tripex-bench-" + DecimalText(getpid()));
  std::filesystem::create_directories(dir);
  const std::string name = (dir / "12340001.EXP").string();
  const TextList trip = FullTrip();
  for (auto _ : state) {
    std::string header = BlankTripHeader();
    TextList items = trip;
    if (!SaveTrip(name, header, items).ok()) state.SkipWithError("save failed");
    int count = 0;
    if (!LoadTrip(name, header, items, count).ok()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(count);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tripex
