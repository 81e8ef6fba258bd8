// The key soak: the whole program, in-process on the scripted console, fed a
// seeded stream of random keys drawn from every key its screens handle. Runs
// take turns on the example trip and on a trip of 800 items, each in a fresh
// folder, until the keys are used up. After every save the trip file is read
// back: it must decode and hold the items the grid held when the save's key
// was typed, and the header the grid had. Built with the sanitizers by
// `make soak`, so a memory or undefined-behaviour fault ends it too.
//
// Usage: key_soak KEYS SEED [FOLDER]
// The keys of the run in progress are kept in FOLDER/run.keys (the default
// folder is a temp one), so a finding can be typed again with
// `tripex --keys-file` in a folder set up the same way.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "data/trip_state.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "platform/script_console.h"
#include "shell/shell.h"
#include "ui/screen.h"

namespace tripex {
namespace {

namespace fs = std::filesystem;

// The keys the screens handle, each with its share of the stream: the named
// keys, the printable characters (hot letters, digits, names, amounts) and,
// less often, the characters of code page 437 above 127.
std::vector<int> KeyPool() {
  std::vector<int> pool = {kKeyEnter, kKeyEsc,  kKeyTab,   kKeyShiftTab, kKeyBackspace, kKeyUp,
                           kKeyDown,  kKeyLeft, kKeyRight, kKeyHome,     kKeyEnd,       kKeyPgUp,
                           kKeyPgDn,  kKeyIns,  kKeyDel,   kKeyAltX};
  for (int f = 0; f < 10; ++f) pool.push_back(kKeyF1 - f);
  // Named keys about as often as printable characters.
  const std::vector<int> named = pool;
  pool.insert(pool.end(), named.begin(), named.end());
  pool.insert(pool.end(), named.begin(), named.end());
  for (int c = 32; c < 127; ++c) pool.push_back(c);
  for (int c = 128; c < 256; c += 8) pool.push_back(c);
  return pool;
}

constexpr const char* kExampleTrip = "12340001.EXP";
constexpr const char* kFullTrip = "12340002.EXP";

// 800 items over three weeks, every type and both allocations, most with a
// description: the most a grid holds.
std::string FullTripBytes() {
  std::string header = BlankTripHeader();
  header.replace(0, 30, "1234260308Eight hundred items.");
  ItemBlock items;
  const std::string types = "RBLDAFGKCEOTPMN";
  for (int i = 1; i <= kItemCapacity; ++i) {
    std::string line = ItemTemplate();
    line.replace(0, 6, "2603" + TwoDigits(8 + (i - 1) % 21));
    line[7] = i % 3 == 0 ? 'C' : 'P';
    line[9] = types[static_cast<std::size_t>(i) % types.size()];
    line.replace(11, 7, FormatAmount7(i * 37 % 100000 - 9999), 0, 7);
    if (i % 4 != 0) line.replace(19, 33, PadRight("Item " + std::to_string(i), 33));
    items.Set(i, line);
  }
  return EncodeTrip(header, items);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What the soak found: the first fault ends it, the folder and the run's
// keys left as they are.
[[noreturn]] void Finding(const std::string& what) {
  std::cerr << "key_soak: FINDING: " << what << "\nkey_soak: the run's keys are in "
            << (fs::current_path() / "run.keys").string() << "\n";
  std::_Exit(1);
}

struct Counts {
  long long keys = 0;
  long long runs = 0;
  long long saves = 0;
  long long items_checked = 0;
};

// The scripted console with two watches: before each typed key it copies the
// trip the grid holds (the save that key may start sorts and then empties
// it), and at each timed message it sees "<trip> Saved!" and checks the file.
class SoakConsole : public ScriptConsole {
 public:
  SoakConsole(std::vector<ScriptStep> steps, Counts& counts, std::atomic<long long>& heartbeat)
      : ScriptConsole(std::move(steps), DateTime{2026, 3, 10, 9, 0, 0}),
        counts_(counts),
        heartbeat_(heartbeat) {
    SetCommandRunner([](const std::vector<std::string>&) {
      CommandResult ran;
      ran.started = true;
      return ran;
    });
  }
  void Watch(TripState& state) { state_ = &state; }

  void WaitTicks(int ticks) override {
    CheckSave();
    ScriptConsole::WaitTicks(ticks);
  }
  CommandResult Print(const std::string&, const std::string&) override {
    CommandResult printed;
    printed.started = true;
    return printed;
  }

 protected:
  int ReadInputKey() override {
    if (state_ != nullptr) Hold();
    const int key = ScriptConsole::ReadInputKey();
    ++counts_.keys;
    heartbeat_.fetch_add(1, std::memory_order_relaxed);
    return key;
  }

 private:
  // Copies into the block kept from the last copy, so that no key allocates.
  void Hold() {
    held_ = state_->ItemList;
    held_count_ = ListCount(held_);
    held_header_ = state_->TripHeader;
  }

  void CheckSave() {
    if (state_ == nullptr || state_->CurrentTripFile.empty()) return;
    const std::string name = state_->CurrentTripFile;
    if (DumpScreen(Video()).find(name + " Saved!") == std::string::npos) return;
    ++counts_.saves;
    std::string bytes;
    const FileStatus read = ReadWholeFile(name, bytes);
    if (!read.ok()) Finding(name + " was saved and cannot be read: " + read.text);
    std::string header;
    ItemBlock items;
    TripFit fit;
    const int count = DecodeTrip(bytes, header, items, &fit);
    if (count != held_count_) {
      Finding(name + " holds " + std::to_string(count) + " items, the grid held " +
              std::to_string(held_count_));
    }
    if (fit.items_past_capacity != 0 || fit.items_changed != 0) {
      Finding(name + " holds what the grid cannot: " + TripFitText(fit));
    }
    // The same items, sorted by date now. The key that saved may first have
    // ended an edit of the item under the bar (a field, a dialog), which the
    // copy does not have yet: that one item alone may differ.
    std::vector<std::string> saved;
    std::vector<std::string> held;
    for (int k = 1; k <= count; ++k) {
      saved.emplace_back(items[k]);
      held.emplace_back(held_[k]);
    }
    for (std::string& line : saved) line = WithAmountAs(line, line.substr(11, 7));
    for (std::string& line : held) {
      if (line.size() == static_cast<std::size_t>(kItemLineLength)) {
        line = WithAmountAs(line, StoredAmountText(line.substr(11, 7)));
      }
    }
    std::sort(saved.begin(), saved.end());
    std::sort(held.begin(), held.end());
    std::vector<std::string> only_saved;
    std::vector<std::string> only_held;
    std::set_difference(saved.begin(), saved.end(), held.begin(), held.end(),
                        std::back_inserter(only_saved));
    std::set_difference(held.begin(), held.end(), saved.begin(), saved.end(),
                        std::back_inserter(only_held));
    if (only_held.size() > 1) {
      std::string lines;
      for (const std::string& line : only_held) lines += "\n  grid:  \"" + line + "\"";
      for (const std::string& line : only_saved) lines += "\n  saved: \"" + line + "\"";
      Finding(name + " lacks " + std::to_string(only_held.size()) + " items of the grid:" + lines);
    }
    for (const std::string& line : only_saved) {
      if (line.size() != static_cast<std::size_t>(kItemLineLength) || line[6] != kSeparator ||
          line[8] != kSeparator || line[10] != kSeparator || line[18] != kSeparator) {
        Finding(name + " holds an item that is no item line: \"" + line + "\"");
      }
    }
    for (int k = 2; k <= count; ++k) {
      if (DateKey(items[k]) < DateKey(items[k - 1])) {
        Finding(name + " is not in date order at item " + std::to_string(k) + ": \"" +
                std::string(items[k - 1]) + "\" before \"" + std::string(items[k]) + "\"");
      }
    }
    // The header as the grid had it, the start date taken from item 1.
    std::string expected = held_header_;
    if (count > 0) expected.replace(4, 6, items[1], 0, 6);
    if (header != expected) Finding(name + " holds another header");
    counts_.items_checked += count;
  }

  // The line with its amount as the cents an amount text stands for: the file
  // keeps cents, so "  0.00 " and "   0.00" are one amount. The grid's text
  // stands for the number it shows (StoredAmountText).
  static std::string WithAmountAs(std::string line, const std::string& amount) {
    line.replace(11, 7, FormatAmount7(ParseAmount(amount)), 0, 7);
    return line;
  }

  // The order of SortItemsByDate: the YYMMDD texts as they stand.
  static std::string DateKey(std::string_view line) { return std::string(line.substr(0, 6)); }

  Counts& counts_;
  std::atomic<long long>& heartbeat_;
  TripState* state_ = nullptr;
  ItemBlock held_;
  int held_count_ = 0;
  std::string held_header_;
};

// A fresh folder for one run: the example trip, or the trip of 800 items.
void SetUpRun(const fs::path& folder, bool full_trip) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "run.keys") fs::remove_all(entry.path());
  }
  for (const char* name : {"12340001.EXP", "EXP.SET", "TALMIR.EXC"}) {
    fs::copy_file(fs::path(TRIPEX_EXAMPLES_DIR) / name, folder / name);
  }
  if (full_trip) {
    WriteBytes(folder / kFullTrip, FullTripBytes());
    WriteBytes(folder / "EXP.SET", std::string("1234\r\n") + kFullTrip + "\r\n275\r\n2026\r\n");
  }
}

int Soak(long long keys, unsigned seed, const fs::path& folder) {
  std::mt19937_64 random(seed);
  const std::vector<int> pool = KeyPool();
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<long long> run_length(1, 20000);
  Counts counts;

  // A run that stops taking keys for a minute is hung.
  std::atomic<long long> heartbeat{0};
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    long long seen = -1;
    while (!done.load()) {
      for (int i = 0; i < 600 && !done.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (done.load()) break;
      const long long now = heartbeat.load();
      if (now == seen) Finding("no key taken for a minute: the program hangs");
      seen = now;
    }
  });

  fs::current_path(folder);
  long long left = keys;
  while (left > 0) {
    const bool full_trip = counts.runs % 2 == 1;
    SetUpRun(folder, full_trip);
    std::vector<ScriptStep> steps(static_cast<std::size_t>(std::min(left, run_length(random))));
    for (ScriptStep& step : steps) step.key = pool[pick(random)];
    WriteBytes(folder / "run.keys", KeyNotation(steps));
    const long long before = counts.keys;
    {
      SoakConsole console(std::move(steps), counts, heartbeat);
      Toolkit tk(console);
      TripState state;
      console.Watch(state);
      try {
        RunTripex(tk, state, "");
      } catch (const ScriptEnded&) {
      }
    }
    ++counts.runs;
    // A run that leaves at once still uses a key, so the soak always ends.
    left -= std::max(1LL, counts.keys - before);
  }
  done = true;
  watchdog.join();
  std::cout << "key_soak: seed " << seed << ": " << counts.keys << " keys in " << counts.runs
            << " runs, " << counts.saves << " saves checked (" << counts.items_checked
            << " items), no finding\n";
  return 0;
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: key_soak KEYS SEED [FOLDER]\n";
    return 2;
  }
  const long long keys = std::atoll(argv[1]);
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  std::filesystem::path folder;
  if (argc == 4) {
    folder = std::filesystem::absolute(argv[3]);
    std::filesystem::create_directories(folder);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "tripex-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    folder = pattern;
  }
  const int status = tripex::Soak(keys, seed, folder);
  if (argc == 3) std::filesystem::remove_all(folder);
  return status;
}
