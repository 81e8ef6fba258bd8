// What scrolling the grid costs a terminal, with left and right margins
// (xterm) and without (tmux, the Linux console, screen): the real program
// runs in-process on a console that draws every frame through the screen
// writer for an xterm, with the margins or without, and counts the bytes of
// each key's answer. The trip is one of 800 items, written by the bench in a
// scratch copy of the example folder. Figures: the bytes of a Down that
// scrolls the window, and the mean bytes a key of a 40-Down walk from the
// trip's first item (mc's walk costs 185 a key). The CPU of a scrolled frame
// is measured beside.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/trip_state.h"
#include "goal_report.h"
#include "platform/keys.h"
#include "platform/script_console.h"
#include "platform/terminal/screen_writer.h"
#include "shell/shell.h"
#include "support/long_trip.h"
#include "terminal_capabilities.h"
#include "ui/screen.h"

namespace tripex {
namespace {

constexpr char kTrip[] = "12340001.EXP";
constexpr int kWalkKeys = 40;
constexpr int kScrollKeys = 200;

TerminalCapabilities Xterm(bool margins) {
  TerminalCapabilities caps = XtermCapabilities();
  caps.left_right_margins = margins;
  return caps;
}

// A scratch copy of the example folder whose trip holds 800 items, each with
// its own description; the bench works in it and removes it at the end.
class TripFolder {
 public:
  TripFolder() {
    char name[] = "/tmp/tripex-scroll.XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = name;
    std::filesystem::copy(TRIPEX_EXAMPLES_DIR, path_, std::filesystem::copy_options::recursive);
    WriteLongTrip(path_ / kTrip);
  }
  ~TripFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What one key's answer cost, and whether the program said rows moved.
struct KeyAnswer {
  std::size_t bytes = 0;
  bool scrolled = false;
};

// A scripted console that presents each frame to an xterm's screen writer,
// as the terminal console does when the program waits for a key.
class MeasuredConsole : public ScriptConsole {
 public:
  MeasuredConsole(std::vector<ScriptStep> steps, const TerminalCapabilities& caps)
      : ScriptConsole(std::move(steps), DateTime{2026, 3, 10, 9, 0, 0}), writer_(caps) {
    writer_.Resize(VideoMemory::kRows, VideoMemory::kColumns);
  }
  void RowsMoved(const MovedRows& moved) override {
    writer_.RowsMoved(moved);
    moved_ = true;
  }
  const std::vector<KeyAnswer>& Answers() const { return answers_; }

 protected:
  int ReadInputKey() override {
    CursorWanted cursor;
    if (CursorVisible()) cursor = CursorWanted{CursorLook::kUnderline, CursorRow(), CursorColumn()};
    const std::size_t bytes = writer_.Frame(Video(), cursor).size();
    // The first frame is the whole screen, before any key.
    if (polled_) answers_.push_back({bytes, moved_});
    polled_ = true;
    moved_ = false;
    return ScriptConsole::ReadInputKey();
  }

 private:
  ScreenWriter writer_;
  bool polled_ = false;
  bool moved_ = false;
  std::vector<KeyAnswer> answers_;
};

// The program in the folder, given keys Downs, on an xterm with or without
// margins: each key's answer.
std::vector<KeyAnswer> Walk(const TripFolder& folder, int downs, bool margins) {
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  std::vector<ScriptStep> steps(static_cast<std::size_t>(downs), ScriptStep{kKeyDown});
  MeasuredConsole console(std::move(steps), Xterm(margins));
  console.Env() = Environment::OfThisProcess();
  Toolkit tk(console);
  TripState state;
  try {
    RunTripex(tk, state, "");
  } catch (const ScriptEnded&) {
    // The keys ran out in the grid, as planned.
  }
  state.Lock.Release();
  std::filesystem::current_path(was);
  if (console.Answers().size() != static_cast<std::size_t>(downs))
    throw std::runtime_error("the program did not take every Down in the grid");
  return console.Answers();
}

double MeanBytes(const std::vector<KeyAnswer>& answers, bool scrolled_only) {
  double sum = 0;
  int count = 0;
  for (const KeyAnswer& answer : answers) {
    if (scrolled_only && !answer.scrolled) continue;
    sum += static_cast<double>(answer.bytes);
    ++count;
  }
  return count == 0 ? 0.0 : sum / count;
}

// The screen writer's CPU for a frame that scrolls the grid on an xterm with
// margins: the window of 20 rows moved up, the bar redrawn.
void BM_FrameGridScroll(benchmark::State& state) {
  ScreenWriter writer(Xterm(true));
  writer.Resize(VideoMemory::kRows, VideoMemory::kColumns);
  VideoMemory video;
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      video.Char(row, column) = static_cast<std::uint8_t>('A' + (row * 7 + column * 3) % 58);
      video.Attr(row, column) = 0x1B;
    }
  }
  writer.Frame(video, CursorWanted());
  const MovedRows moved{3, 15, 22, 66, -1};
  for (auto _ : state) {
    VideoMemory next = video;
    for (int row = moved.top; row < moved.bottom; ++row) {
      for (int column = moved.left; column <= moved.right; ++column) {
        next.Char(row, column) = video.Char(row + 1, column);
        next.Attr(row, column) = video.Attr(row + 1, column);
      }
    }
    for (int column = moved.left; column <= moved.right; ++column) {
      next.Char(moved.bottom, column) = video.Char(moved.top, column);
      next.Attr(moved.bottom, column) = 0x3F;
    }
    video = next;
    writer.RowsMoved(moved);
    std::string bytes = writer.Frame(video, CursorWanted());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_FrameGridScroll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using tripex::MeanBytes;
  try {
    const tripex::TripFolder folder;
    const auto scrolled_margins = tripex::Walk(folder, tripex::kScrollKeys, true);
    const auto scrolled_plain = tripex::Walk(folder, tripex::kScrollKeys, false);
    const auto walk_margins = tripex::Walk(folder, tripex::kWalkKeys, true);
    const auto walk_plain = tripex::Walk(folder, tripex::kWalkKeys, false);
    std::printf("an 800-item trip's grid on an xterm's screen writer, %d Downs:\n",
                tripex::kScrollKeys);
    std::printf("  a Down that scrolls %.1f bytes with margins, %.1f without\n",
                MeanBytes(scrolled_margins, true), MeanBytes(scrolled_plain, true));
    std::printf("  the %d-key walk from item 1 %.1f bytes a key with margins, %.1f without\n",
                tripex::kWalkKeys, MeanBytes(walk_margins, false), MeanBytes(walk_plain, false));
    // The goal: with margins, under mc's least for a scrolling Down. Without
    // them the window is redrawn as it always was; that figure has no goal
    // of its own (dialog's 422-499 come from the scroll region it sets).
    tripex::ReportGoal("scrolling Down bytes, terminal with margins (mc 365-440)",
                       MeanBytes(scrolled_margins, true), 365, "bytes");
    std::printf(
        "scrolling Down bytes, terminal without margins: %.0f bytes (the redraw, as "
        "before; no goal)\n",
        MeanBytes(scrolled_plain, true));
    tripex::ReportGoal(
        "40-key walk over an 800-item trip, terminal with margins, mean a key (mc 185)",
        MeanBytes(walk_margins, false), 185, "bytes");
  } catch (const std::exception& error) {
    std::printf("bench_scroll_bytes: %s\n", error.what());
    return 1;
  }
  return 0;
}
