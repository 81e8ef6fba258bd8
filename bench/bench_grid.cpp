// The expense grid under a long scripted session: 10,000 keys of moves,
// column edits, inserts and deletes on a trip near the 800-item capacity.
// The goal is well under 50 microseconds a key on average.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_state.h"
#include "editor/list_browser.h"
#include "platform/script_console.h"
#include "ui/screen.h"

namespace tripex {
namespace {

constexpr int kItems = 790;

// One round of keys; every Ins is followed by the letter its type menu takes.
const char* const kRound =
    "<Down><Down><Down><PgDn><Tab><Tab><Tab>++-<S-Tab><S-Tab><S-Tab>"
    "<Up><Ins>l<Del><Right><Left> <PgUp><End><Home><Down><Tab><Enter><Esc>";

std::vector<ScriptStep> SessionKeys(int wanted) {
  const std::vector<ScriptStep> round = ParseKeyNotation(kRound);
  std::vector<ScriptStep> steps;
  while (static_cast<int>(steps.size()) < wanted) {
    for (const ScriptStep& step : round) {
      if (static_cast<int>(steps.size()) == wanted) break;
      steps.push_back(step);
    }
  }
  return steps;
}

void FillTrip(TripState& state) {
  const std::string types = "RBLDGKCEO";
  for (int i = 1; i <= kItems; ++i) {
    std::string line = ItemTemplate();
    const int day = (i - 1) / 4 % 28 + 1;
    const int month = (i - 1) / 112 % 12 + 1;
    SetItemDate(line, "26" + TwoDigits(month) + TwoDigits(day));
    SetItemAllocation(line, i % 3 == 0 ? 'C' : 'P');
    SetItemType(line, types[i % types.size()]);
    SetItemAmount(line, i * 37 % 50000 + 100);
    if (i % 2 == 0) SetItemDescription(line, "Bench item");
    state.ItemList.Set(i, line);
  }
}

void BM_GridSession(benchmark::State& bench) {
  constexpr int kKeys = 10000;
  const std::vector<ScriptStep> keys = SessionKeys(kKeys);
  for (auto _ : bench) {
    bench.PauseTiming();
    ScriptConsole console(keys, DateTime{2026, 3, 1, 9, 0, 0});
    Toolkit tk(console);
    TripState state;
    BuildSundays(state.Dates, 2026);
    tk.Dates = &state.Dates;
    state.CurrentTripFile = "BNCH0001.EXP";
    state.CentsPerMile = 275;
    FillTrip(state);
    int start = 0;
    bench.ResumeTiming();
    try {
      ListBrowser(tk, state, state.ItemList, "", start, GridCommands());
    } catch (const ScriptEnded&) {
    }
    benchmark::DoNotOptimize(console.Video().Bytes());
  }
  bench.SetItemsProcessed(bench.iterations() * kKeys);
}
BENCHMARK(BM_GridSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tripex
