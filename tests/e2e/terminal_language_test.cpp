// The real binary on a pseudo-terminal, in the languages and terminals a
// traveller has: letters beyond ASCII typed and kept, a locale that is not
// UTF-8 written in its own bytes with the terminal's line-drawing set, a
// terminal that cannot place the cursor refused, a small one told its size,
// and Ctrl-Z giving the terminal back until the shell continues tripex.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "e2e/command_run.h"
#include "e2e/pty_run.h"
#include "platform/terminal/terminal_charset.h"

namespace tripex::e2e {
namespace {

constexpr const char* kTrip = "12340001.EXP";
constexpr const char* kLock = "12340001.LCK";

// One item with no description, whose grid opens at once.
std::vector<std::pair<std::string, std::string>> OneItemFixture(
    const std::string& description = "") {
  return {
      {"EXP.SET", SettingsText("1234", kTrip, "275", "2026")},
      {kTrip, TripBytes(Header("1234", "260308"), {Item("260308", 'P', 'L', 1250, description)})}};
}

// The first item's description as saved, blanks at its end left out.
std::string SavedDescription(const Scratch& scratch) {
  const DecodedTrip trip = DecodeTripBytes(scratch.Read(kTrip));
  if (trip.items.empty()) return "";
  return TrimRight(std::string(ItemDescription(trip.items[0])));
}

// F10 until the trip is saved: a key that comes while the grid still
// handles the last one is type-ahead, which the grid drops.
bool SaveByF10(PtyRun& run) {
  const std::size_t from = run.OutputSize();
  for (int i = 0; i < 20; ++i) {
    run.Send("\033[21~");
    if (run.WaitFor("Saved!", 250, from)) return true;
  }
  return false;
}

// Esc backs out of every screen until tripex leaves; its wait status.
int LeaveByEsc(PtyRun& run) {
  int status = -1;
  for (int i = 0; i < 30 && status == -1; ++i) {
    run.Send("\033");
    status = run.WaitForEnd(300);
  }
  return status;
}

// Shift-Tab from the first column of the only item: its description. Up
// ends an edit there (Enter on the last item would offer to add one).
void GoToTheDescription(PtyRun& run) {
  ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
  const std::size_t from = run.OutputSize();
  run.Send("\033[Z");
  ASSERT_TRUE(run.WaitForMore(from)) << "Shift-Tab was not handled";
}

std::size_t Count(std::string_view text, std::string_view piece, std::size_t from = 0) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece, from); at != std::string_view::npos;
       at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(TerminalLanguage, LettersBeyondAsciiAreTypedKeptAndShownAndOthersBeep) {
  Scratch scratch;
  PtyOptions options;
  options.files = OneItemFixture();
  PtyRun run(scratch, options);
  GoToTheDescription(run);
  const std::size_t from = run.OutputSize();
  // Typed, then pasted in one burst, with a character code page 437 lacks.
  run.Send("Z");
  ASSERT_TRUE(run.WaitForMore(from));
  run.Send(
      "\xc3\xbcrich caf\xc3\xa9 \xc2\xbd \xc2\xa3"
      "5\xe2\x82\xac\033[A");
  ASSERT_TRUE(run.WaitFor("\xc2\xa3", 5000, from)) << "the letters were not shown";
  for (const char* letter : {"\xc3\xbc", "\xc3\xa9", "\xc2\xbd"}) {
    EXPECT_NE(run.Output().find(letter, from), std::string::npos) << letter << " not shown";
  }
  ASSERT_TRUE(SaveByF10(run));
  EXPECT_EQ(Count(run.Output(), "\a", from), 1u) << "the euro sign did not beep once";
  EXPECT_EQ(SavedDescription(scratch),
            "Z\x81rich caf\x82 \xab \x9c"
            "5");
  const int status = LeaveByEsc(run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;

  // The grid shows them back, and a scripted run reads them the same.
  const RunResult shown = RunTripex(scratch, "");
  EXPECT_TRUE(shown.Final().Contains("│Zürich café ½ £5 ")) << shown.Final().Text();
}

TEST(TerminalLanguage, ADescriptionTypedWithAccentsIsReportedAndExportedInUtf8) {
  Scratch scratch;
  for (const auto& [name, bytes] : OneItemFixture()) scratch.Write(name, bytes);
  // The key notation takes UTF-8 for the characters code page 437 has; the
  // description may start with one.
  RunTripex(scratch, "<S-Tab>Öl, Zürich ½ £5<Up><F10>");
  EXPECT_EQ(SavedDescription(scratch),
            "\x99l, Z\x81rich \xab \x9c"
            "5");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{TripexPath(), "--report", kTrip},
        std::vector<std::string>{TripexPath(), "--export", "csv", kTrip},
        std::vector<std::string>{TripexPath(), "--export", "journal", kTrip}}) {
    const CommandRun run = RunIn(scratch, command);
    EXPECT_EQ(run.exit_status, 0) << command[1] << ": " << run.errors;
    EXPECT_NE(run.output.find("Öl, Zürich ½ £5"), std::string::npos) << command[1] << ":\n"
                                                                     << run.output;
  }
}

// A locale of ISO-8859-1: one the system has, or one made for the test with
// localedef; empty when none can be had. locale_path is set where the test
// made it.
std::string Latin1Locale(const std::filesystem::path& folder, std::string& locale_path) {
  if (FILE* list = popen("locale -a 2>/dev/null", "r")) {
    char line[256];
    std::string found;
    while (fgets(line, sizeof line, list) != nullptr) {
      std::string name(line);
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
      const std::string codeset = CodesetOfLocaleName(name);
      if (found.empty() && codeset == "ISO-8859-1") found = name;
    }
    pclose(list);
    if (!found.empty()) return found;
  }
  const std::filesystem::path made = folder / "en_US.ISO-8859-1";
  const std::string command =
      "localedef -i en_US -f ISO-8859-1 '" + made.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1 || !std::filesystem::exists(made / "LC_CTYPE")) return "";
  locale_path = folder.string();
  return "en_US.ISO-8859-1";
}

// True when bytes hold a UTF-8 sequence of two bytes or more.
bool HoldsUtf8MultiByte(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) < 0xC2) continue;
    const DecodedCharacter decoded = DecodeUtf8Prefix(bytes.substr(at));
    if (decoded.code_point != kNoCharacter && decoded.length >= 2) return true;
  }
  return false;
}

TEST(TerminalLanguage, ALocaleThatIsNotUtf8GetsItsOwnBytesAndTheLineDrawingSet) {
  const ScratchDir locales(ScratchDir::Enter::kNo);
  struct Case {
    std::string label;
    std::string locale;
    std::string locale_path;
    std::string description_shown;  // "Café" as the terminal is sent it
    std::string typed;              // "ü" as the terminal sends it
    std::string kept;               // what the description keeps of "ü"
  };
  std::vector<Case> cases = {{"C", "C", "", "Caf?", "\xfc", ""}};
  std::string locale_path;
  const std::string latin1 = Latin1Locale(locales.Dir(), locale_path);
  if (!latin1.empty()) {
    cases.push_back({"ISO-8859-1", latin1, locale_path, "Caf\xe9", "\xfc", "\x81"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Scratch scratch;
    PtyOptions options;
    options.locale = c.locale;
    options.locale_path = c.locale_path;
    options.files = OneItemFixture("Caf\x82");
    PtyRun run(scratch, options);
    GoToTheDescription(run);
    // The frame: its top-left corner and line through the line-drawing set.
    EXPECT_NE(run.Output().find("\033(0lq"), std::string::npos) << "no line-drawing frame";
    EXPECT_NE(run.Output().find(c.description_shown), std::string::npos);
    EXPECT_FALSE(HoldsUtf8MultiByte(run.Output())) << "UTF-8 sent to the terminal";
    if (c.label == "C") {
      EXPECT_EQ(run.Output().find_first_of("\x80\x81\x82\xe9\xfc"), std::string::npos);
    }
    const std::size_t typing = run.OutputSize();
    run.Send("Z");
    ASSERT_TRUE(run.WaitForMore(typing));
    run.Send(c.typed + "\033[A");
    ASSERT_TRUE(SaveByF10(run));
    // Overtyped: a refused letter leaves the "a" of "Café" in place.
    EXPECT_EQ(SavedDescription(scratch), "Z" + (c.kept.empty() ? "a" : c.kept) + "f\x82");
    EXPECT_EQ(Count(run.Output(), "\a", typing), c.kept.empty() ? 1u : 0u) << "beeps";
    EXPECT_FALSE(HoldsUtf8MultiByte(run.Output())) << "UTF-8 sent to the terminal";
    const int status = LeaveByEsc(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(SameSettings(run.SettingsNow(), run.SettingsAsFound()));
  }
  if (latin1.empty()) GTEST_SKIP() << "no ISO-8859-1 locale here, and localedef could make none";
}

TEST(TerminalRefusal, ATerminalThatCannotPlaceTheCursorIsRefusedAndLeftAsFound) {
  Scratch scratch;
  PtyOptions options;
  options.term = "dumb";
  options.files = OneItemFixture("Lunch");
  const std::string settings = OneItemFixture()[0].second;
  PtyRun run(scratch, options);
  const int status = run.WaitForEnd();
  ASSERT_NE(status, -1) << "still running on TERM=dumb";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
  EXPECT_NE(run.Output().find("TERM=dumb"), std::string::npos) << run.Output();
  EXPECT_NE(run.Output().find("cannot place the cursor"), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find('\033'), std::string::npos) << "escape sequences sent";
  EXPECT_TRUE(SameSettings(run.SettingsNow(), run.SettingsAsFound()));
  // No file touched: no lock, the settings and the trip as they were.
  EXPECT_FALSE(scratch.Exists(kLock));
  EXPECT_EQ(scratch.Read("EXP.SET"), settings);
  EXPECT_EQ(SavedDescription(scratch), "Lunch");
  std::set<std::string> names;
  std::set<std::string> names_found;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Dir())) {
    names.insert(entry.path().filename().string());
  }
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TRIPEX_SOURCE_DIR) / "examples")) {
    names_found.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, names_found) << "a file was made";
}

TEST(TerminalRefusal, ATooSmallTerminalIsToldItsSizeAndStartsWhenItFits) {
  Scratch scratch;
  PtyOptions options;
  options.lines = 24;
  options.files = OneItemFixture();
  PtyRun run(scratch, options);
  EXPECT_TRUE(run.WaitFor("Please enlarge the window to 80 x 25 (now 80 x 24)"));
  EXPECT_TRUE(run.WaitFor("resize the window or start with xterm -geometry 80x25"));
  const std::size_t from = run.OutputSize();
  run.Resize(25, 80);
  EXPECT_TRUE(run.WaitFor("Description", 5000, from)) << "no grid once the size fits";
  const int status = LeaveByEsc(run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

// Keys typed while only the request to enlarge the window shows act on no
// screen: F10 would save and Esc would close unseen. They are refused.
TEST(TerminalRefusal, KeysWhileTheWindowIsTooSmallAreRefused) {
  Scratch scratch;
  PtyOptions options;
  options.files = OneItemFixture();
  PtyRun run(scratch, options);
  ASSERT_TRUE(run.WaitFor("Description"));
  std::size_t from = run.OutputSize();
  run.Resize(24, 80);
  ASSERT_TRUE(run.WaitFor("Please enlarge the window to 80 x 25 (now 80 x 24)", 5000, from));
  from = run.OutputSize();
  run.Send("\033[21~");  // F10: a save
  run.Send("\033");      // Esc: leaving the grid
  ASSERT_TRUE(run.WaitFor("\a", 5000, from)) << "no beep for a refused key";
  from = run.OutputSize();
  run.Resize(25, 80);
  ASSERT_TRUE(run.WaitFor("Description", 5000, from)) << "no grid once the size fits";
  const std::string after = run.Output().substr(from);
  EXPECT_EQ(after.find("Saved!"), std::string::npos);
  EXPECT_EQ(after.find("Exit!/Quit!/Finis!"), std::string::npos);
  const int status = LeaveByEsc(run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

// The terminal as tripex sets it: raw, no echo.
bool Raw(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

TEST(JobControl, CtrlZOrSigtstpGivesTheTerminalBackAndFgPaintsTheScreenWhole) {
  struct Case {
    const char* label;
    bool key;  // Ctrl-Z typed, else SIGTSTP from outside
  };
  for (const Case& c : {Case{"Ctrl-Z", true}, Case{"SIGTSTP", false}}) {
    SCOPED_TRACE(c.label);
    Scratch scratch;
    PtyOptions options;
    options.job_control = true;
    options.files = OneItemFixture("Lunch");
    PtyRun run(scratch, options);
    ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
    ASSERT_TRUE(Raw(run.SettingsNow()));
    const std::size_t stopping = run.OutputSize();
    if (c.key) {
      run.Send("\x1a");
    } else {
      run.Signal(SIGTSTP);
    }
    ASSERT_TRUE(run.WaitUntilStopped(true)) << "tripex did not stop";
    // Given back while stopped: the normal screen, the settings as found,
    // and the trip still held.
    EXPECT_TRUE(run.WaitFor("\033[?1049l", 5000, stopping)) << "the full screen was not left";
    EXPECT_TRUE(SameSettings(run.SettingsNow(), run.SettingsAsFound()));
    EXPECT_TRUE(scratch.Exists(kLock)) << "the lock was given up";
    const std::size_t continuing = run.OutputSize();
    run.Signal(SIGCONT);
    ASSERT_TRUE(run.WaitUntilStopped(false));
    EXPECT_TRUE(run.WaitFor("\033[?1049h", 5000, continuing)) << "the full screen was not taken";
    EXPECT_TRUE(run.WaitFor("Description", 5000, continuing)) << "the screen was not painted";
    EXPECT_TRUE(run.WaitFor("Lunch", 5000, continuing)) << "the screen was not painted whole";
    EXPECT_TRUE(Raw(run.SettingsNow())) << "the terminal is not raw again";
    // The keys work again.
    const std::size_t typing = run.OutputSize();
    run.Send("\033[Z");
    EXPECT_TRUE(run.WaitForMore(typing));
    const int status = LeaveByEsc(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(SameSettings(run.SettingsNow(), run.SettingsAsFound()));
    EXPECT_FALSE(scratch.Exists(kLock));
  }
}

TEST(JobControl, SigcontAfterAStopPaintsTheWholeScreen) {
  Scratch scratch;
  PtyOptions options;
  options.files = OneItemFixture("Lunch");
  PtyRun run(scratch, options);
  ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
  run.Signal(SIGSTOP);
  ASSERT_TRUE(run.WaitUntilStopped(true));
  const std::size_t continuing = run.OutputSize();
  run.Signal(SIGCONT);
  EXPECT_TRUE(run.WaitFor("Description", 5000, continuing)) << "only the clock was painted";
  EXPECT_TRUE(run.WaitFor("Lunch", 5000, continuing));
  EXPECT_TRUE(Raw(run.SettingsNow()));
  const int status = LeaveByEsc(run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
}  // namespace tripex::e2e
