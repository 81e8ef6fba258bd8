// Opening the voucher of a full trip and paging through every week with N:
// each week is recomputed from the items and drawn, so this is the cost the
// user waits for at every key. The goal is well under a millisecond a week.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_state.h"
#include "platform/script_console.h"
#include "ui/screen.h"
#include "voucher/voucher.h"

namespace tripex {
namespace {

constexpr int kTripItems = 800;

// 800 items over the weeks of 2026, several types and both allocations a day,
// in reverse date order so that opening the voucher has a real sort to do.
ItemBlock FullTrip(int& weeks) {
  const std::string letters = "RBLDAFGKCEOTPMN";
  ItemBlock items;
  std::string date = "260104";
  for (int i = 0; i < kTripItems; ++i) {
    if (i % 2 == 1) date = StepDate(date, 1);
    const char flag = i % 3 == 0 ? 'C' : 'P';
    const char letter = letters[static_cast<std::size_t>(i) % letters.size()];
    items.Set(kTripItems - i, date + kSeparator + flag + kSeparator + letter + kSeparator +
                                  FormatAmount7(1000 + 37 * i).substr(0, 7) + kSeparator +
                                  PadRight("Item " + DecimalText(i), 33));
  }
  // Two items a day from Sunday 4 January: 400 days.
  weeks = (kTripItems / 2 + 6) / 7;
  if (weeks > 52) weeks = 52;
  return items;
}

void BM_VoucherPageThroughEveryWeek(benchmark::State& bench) {
  TripState trip;
  trip.CurrentYear = 2026;
  BuildSundays(trip.Dates, 2026);
  trip.CurrentTripFile = "ABCD0001.EXP";
  int weeks = 0;
  const ItemBlock items = FullTrip(weeks);
  std::string keys;
  for (int week = 1; week < weeks; ++week) keys += 'N';
  keys += "<Esc>";
  const std::vector<ScriptStep> steps = ParseKeyNotation(keys);

  for (auto _ : bench) {
    bench.PauseTiming();
    trip.ItemList = items;
    ScriptConsole console(steps, DateTime{2026, 3, 14, 10, 20, 30});
    Toolkit tk(console);
    bench.ResumeTiming();
    Voucher(tk, trip, kTripItems);
    benchmark::DoNotOptimize(tk.Video().Bytes());
  }
  bench.counters["per_week"] = benchmark::Counter(
      weeks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoucherPageThroughEveryWeek)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tripex
