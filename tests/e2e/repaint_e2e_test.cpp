// What a screen leaves behind when it hands back to the grid or a list: the
// screen as the grid or the list opened on it, cell for cell and attribute
// for attribute, the running clock aside.
#include <gtest/gtest.h>

#include <filesystem>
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

// Screen before of the run first against screen after of the run then.
void ExpectSameScreen(const RunResult& first, std::size_t before, const RunResult& then,
                      std::size_t after, const std::string& what) {
  ASSERT_GT(first.screens.size(), before) << what;
  ASSERT_GT(first.attrs.size(), before) << what;
  ASSERT_GT(then.screens.size(), after) << what;
  ASSERT_GT(then.attrs.size(), after) << what;
  const Screen& was = first.screens[before];
  const Screen& is = then.screens[after];
  EXPECT_EQ(WithoutClock(is), WithoutClock(was))
      << what << ": row " << FirstDifference(was, is) << " was\n"
      << was.Text() << "and is\n"
      << is.Text();
  EXPECT_EQ(FirstDifference(first.attrs[before], then.attrs[after]), 0) << what << " (attributes)";
}

void ExpectSameScreen(const RunResult& run, std::size_t before, std::size_t after,
                      const std::string& what) {
  ExpectSameScreen(run, before, run, after, what);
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

// The screens met on the way into the grid or out of it leave nothing behind
// either: the trip list after F8 (its command's message wider and taller than
// a one-row box) is the list that Esc leaves to, and the grid after the
// question about a kept .SAV or a lock that cannot be read is the grid of a
// plain opening.
TEST(RepaintE2eTest, TheWayIntoAndOutOfTheGridLeavesNothingBehind) {
  Scratch bin;
  bin.Write("SUBMIT",
            "#!/bin/sh\necho 'SUBMIT: 47110005.EXP was not filed: the outbox "
            "/srv/expenses/outbox is full; ask the office to empty it, then submit again' "
            ">&2; exit 1\n");
  std::filesystem::permissions(bin.Path("SUBMIT"), std::filesystem::perms::owner_all);
  struct Case {
    const char* what;
    const char* plain;  // keys to the screen as it is without the detour
    const char* keys;   // the same screen by way of the detour
    const char* left;   // what the folder holds for the detour
  };
  const Case cases[] = {
      {"the trip list after F8", "<Esc><Home><snap>", "<snap><F8><Home><snap>", ""},
      {"the grid after a .SAV kept for later", "<Home><snap>", "<snap><Down><Enter><Home><snap>",
       "47110005.SAV"},
      {"the grid after an unreadable lock", "<Home><snap>", "<snap><Enter><Home><snap>",
       "47110005.LCK"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    WriteTrip(scratch);
    RunOptions options;
    options.environment = {"PATH=" + bin.Dir().string() + ":/usr/bin:/bin"};
    const RunResult plain = RunTripex(scratch, c.plain, options);
    const std::string left = c.left;
    if (left == "47110005.SAV") scratch.Write(left, scratch.Read(kTrip));
    if (left == "47110005.LCK") std::filesystem::create_symlink("nowhere", scratch.Path(left));
    const RunResult detour = RunTripex(scratch, c.keys, options);
    ASSERT_FALSE(detour.screens.empty()) << c.what << "\n" << detour.error_output;
    if (left.empty()) {
      ASSERT_TRUE(detour.WaitShowed("ask the office")) << detour.error_output;
    } else {
      ASSERT_TRUE(detour.screens[0].Contains(left)) << c.what << "\n" << detour.screens[0].Text();
    }
    ExpectSameScreen(plain, 0, detour, 1, c.what);
  }
}

}  // namespace
}  // namespace tripex::e2e
