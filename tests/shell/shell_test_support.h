// The shell's tests work in a fresh folder as the current directory, with a
// scripted console, a toolkit and a trip state of their own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "data/trip_state.h"
#include "platform/script_console.h"
#include "ui/screen.h"

namespace tripex::shell_test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tripex-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    Type("");
  }

  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // A fresh console typing keys (--keys notation) at 2026-03-10 09:00:00,
  // with the timed waits dumped into waits.
  void Type(const std::string& keys) {
    tk.reset();
    console =
        std::make_unique<ScriptConsole>(ParseKeyNotation(keys), DateTime{2026, 3, 10, 9, 0, 0});
    waits.str("");
    console->SetDumpStreams(nullptr, nullptr, &waits);
    tk = std::make_unique<Toolkit>(*console);
    tk->Dates = &state.Dates;
  }

  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }

  std::string ScreenText() const { return DumpScreen(console->Video()); }

  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
  TripState state;
  std::unique_ptr<ScriptConsole> console;
  std::unique_ptr<Toolkit> tk;
  std::ostringstream waits;
};

}  // namespace tripex::shell_test
