// What a screen leaves behind when it hands back to the grid or a list: the
// screen as the grid or the list opened on it, cell for cell and attribute
// for attribute, the running clock aside.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";

// A trip submitted once (on 3/15), so that the grid's bottom row shows a date.
void WriteTrip(const Scratch& scratch) {
  std::string header = Header(kId, "260308", "Customer visit");
  header.replace(320, 2, "\x03\x0f");
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write("TALMIR.EXC", "CAN DOLLAR 1.37\r\nEURO .92\r\n");
  scratch.Write(kTrip, TripBytes(header, {Item("260308", 'P', 'R', 9950, "Hotel"),
                                          Item("260309", 'P', 'D', 2500, "Diner")}));
}

// The screen with every clock (HH:MM:SS) blanked: the clock runs on while a
// screen waits.
std::string WithoutClock(const Screen& screen) {
  static const std::regex kClock("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(screen.Text(), kClock, "--:--:--");
}

// The first row where two screens differ, or 0.
int FirstDifference(const Screen& a, const Screen& b) {
  for (int row = 1; row <= 25; ++row) {
    if (a.Row(row) != b.Row(row)) return row;
  }
  return 0;
}

void ExpectSameScreen(const RunResult& run, std::size_t before, std::size_t after,
                      const std::string& what) {
  ASSERT_GT(run.screens.size(), after) << what;
  ASSERT_GT(run.attrs.size(), after) << what;
  const Screen& was = run.screens[before];
  const Screen& is = run.screens[after];
  EXPECT_EQ(WithoutClock(is), WithoutClock(was))
      << what << ": row " << FirstDifference(was, is) << " was\n"
      << was.Text() << "and is\n"
      << is.Text();
  EXPECT_EQ(FirstDifference(run.attrs[before], run.attrs[after]), 0) << what << " (attributes)";
}

// F2 then Esc: the grid reopens over its own backdrop and submissions row, as
// when the trip was opened, not over the voucher's totals.
TEST(RepaintE2eTest, TheGridAfterTheVoucherIsTheGridAsTheTripOpened) {
  Scratch scratch;
  WriteTrip(scratch);
  const RunResult run = RunTripex(scratch, "<snap><F2><snap><Esc><snap>");
  ASSERT_TRUE(run.screens[1].Contains("Amount Due Employee"));
  EXPECT_TRUE(run.screens[0].Row(25).find("Submissions(1-5): 3/15") != std::string::npos)
      << run.screens[0].Row(25);
  ExpectSameScreen(run, 0, 2, "F2, Esc");
}

// Every other screen that hands back to the grid or to a list does the same.
// The bar has moved once before each, so the position indicator shows in both.
TEST(RepaintE2eTest, EveryScreenHandsBackTheScreenItCovered) {
  struct Case {
    const char* what;
    std::string to_screen;  // keys from the first screen to the one that is checked
    std::string keys;       // what is done there, ending back on it
    std::vector<std::string> environment = {};
  };
  const std::string shell = "SHELL=/bin/true";
  const Case cases[] = {
      {"the voucher's print menu", "", "<F2>P<Esc><Esc>"},
      {"Print To File's question", "", "<F2>PF<Esc><Esc>"},
      {"Print To File's replace question", "", "<F2>PFrep.txt<Enter>PFrep.txt<Enter>N<Esc>"},
      {"the voucher's next week", "", "<F2>N<Esc>"},
      {"the shell (F9)", "", "<F9>", {shell}},
      {"the command menu (F1)", "", "<F1><Esc>"},
      {"the text box (F3)", "", "<F3><Enter><Esc>"},
      {"the mileage rate form (F3)", "", "<F3>C<Esc>"},
      // These leave the bar on another column: Shift-Tab takes it back.
      {"the currency pick list", "", "<A-x><Esc><S-Tab><S-Tab><S-Tab>"},
      {"the currency form", "", "<A-x><Enter><Esc><S-Tab><S-Tab><S-Tab>"},
      {"the type menu", "", "<Tab><Tab><Enter><Esc><S-Tab><S-Tab><S-Tab>"},
      {"the trip list's shell (F9)", "<Esc>", "<F9>", {shell}},
      {"the trip list's menu (F1)", "<Esc>", "<F1><Esc>"},
      {"the trip list's delete question", "<Esc>", "<Down><Del><Esc><Up>"},
      {"the start-date picker's shell (F9)", "<Esc><Ins>", "<F9>", {shell}},
      {"the start-date picker's year question", "<Esc><Ins>", "<Ins><Esc>"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    WriteTrip(scratch);
    RunOptions options;
    options.environment = c.environment;
    const RunResult run =
        RunTripex(scratch, c.to_screen + "<Home><snap>" + c.keys + "<Home><snap>", options);
    ExpectSameScreen(run, 0, 1, c.what);
  }
}

}  // namespace
}  // namespace tripex::e2e
