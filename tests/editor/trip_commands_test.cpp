/*
 * Drives the trip grid with scripted keys and checks what its save, submit, description, mileage,
 * voucher and shell commands do to the trip, the screen and the disk. A test builds a Session from
 * a key script, sets up state, PATH or a command runner, fills the list with SetItems and then
 * calls Run. Run gives a number when the grid closed and no value when the keys ran out with it,
 * or a question, still open. Checks then read the state left behind, the screens kept at key reads
 * (poll_screens) and during timed messages (wait_screens), and the files. Commands go to a fake
 * runner, except in the lock test, which starts real scripts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/trip_file.h"
#include "editor_test_support.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "table_test.h"

namespace tripex {
namespace {

using editor_test::AmountOf;
using editor_test::DateOf;
using editor_test::Item;
using editor_test::ScratchDir;
using editor_test::Session;

// Deliberately out of date order, so a sort is visible: saved, the items come out as [1], [2],
// [0], that is flight, the undescribed item, lunch. Tests that expect no sort compare the list
// with this order as it stands.
std::vector<std::string> Unsorted() {
  return {Item("260303", 'P', 'L', 1250, "Lunch"), Item("260301", 'C', 'F', 30000, "Flight"),
          Item("260302", 'P', 'D', 2000)};
}

bool SawText(const std::vector<VideoMemory>& screens, const std::string& text) {
  for (const VideoMemory& screen : screens) {
    if (DumpScreen(screen).find(text) != std::string::npos) return true;
  }
  return false;
}

struct SavedTrip {
  std::string header;
  std::vector<std::string> items;
};

// Reads a trip back through LoadTrip. Block items count from 1 and the vector from 0, so block
// item 1 is items[0]. The load check does not stop the test, so callers assert the item count
// before they index.
SavedTrip Load(const std::string& name) {
  SavedTrip trip;
  ItemBlock items;
  int count = 0;
  EXPECT_TRUE(LoadTrip(name, trip.header, items, count).ok());
  for (int i = 1; i <= count; ++i) trip.items.emplace_back(items[i]);
  return trip;
}

// Puts an executable SUBMIT in folder and makes folder the console's PATH.
void PutSubmitOnPath(ScriptConsole& console, const std::filesystem::path& folder) {
  // Makes one level only, so the parent must exist. A folder that is already there is no error,
  // which lets the lock test call this on both rounds.
  std::filesystem::create_directory(folder);
  const std::filesystem::path script = folder / "SUBMIT";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before its mode changes. The mode must be set because a file made by a stream has no execute
  // permission.
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  chmod(script.c_str(), 0755);
  console.Env().Set("PATH", folder.string());
}

TEST(TripCommandsTest, QuitAndSaveWritesTheTripSortedAndCloses) {
  ScratchDir dir;
  Session s("<Down><F10>");
  // The header opens with four characters of trip name and the six digit start date. 260308
  // matches none of the items, so 260301 in the saved header must have come from the sorted list.
  s.state.TripHeader.replace(0, 10, "ABCD260308");
  s.SetItems(Unsorted());
  // The result tells which item the bar was on: the tests here expect -3 with the bar on item 1
  // and -4 on item 2, where Down put it. Leaving by Esc gives -1 wherever the bar is.
  EXPECT_EQ(s.Run(), -4);
  EXPECT_EQ(s.tk.KeyCode, KeyCodeOf(kKeyF10));
  EXPECT_EQ(ListCount(s.state.ItemList), 0);
  // A browsing grid keeps one saved screen, as the voucher and shell tests check; an empty stack
  // shows that closing took it off again.
  EXPECT_TRUE(s.tk.ScreenSave.empty());
  EXPECT_TRUE(SawText(s.console.wait_screens, "ABCD0001.EXP Saved!"));

  const SavedTrip saved = Load("ABCD0001.EXP");
  ASSERT_EQ(saved.items.size(), 3u);
  EXPECT_EQ(DateOf(saved.items[0]), "260301");
  EXPECT_EQ(DateOf(saved.items[1]), "260302");
  EXPECT_EQ(DateOf(saved.items[2]), "260303");
  EXPECT_EQ(saved.items[0], Unsorted()[1]);
  EXPECT_EQ(saved.header.substr(0, 10), "ABCD260301");  // the start date from item 1
}

TEST(TripCommandsTest, FailedSaveKeepsTheGridAndEveryItem) {
  ScratchDir dir;
  // Three Tabs go from the first column to column 4, the amount, and + adds 1.00, so the lunch
  // goes from 12.50 to 13.50 and the trip counts as changed.
  Session s("<Tab><Tab><Tab>+<F10>");
  // Nothing creates the folder missing, so the save has nowhere to write and fails.
  s.state.CurrentTripFile = "missing/ABCD0001.EXP";
  s.SetItems(Unsorted());
  EXPECT_FALSE(s.Run().has_value());  // still browsing
  EXPECT_TRUE(SawText(s.console.wait_screens, "Error "));
  EXPECT_TRUE(SawText(s.console.wait_screens, " Saving missing/ABCD0001.EXP"));
  EXPECT_FALSE(SawText(s.console.wait_screens, "Saved!"));
  // Sorted, all there, and the bar still on the edited lunch, now item 3.
  ASSERT_EQ(ListCount(s.state.ItemList), 3);
  EXPECT_EQ(AmountOf(s.state.ItemList[3]), "  13.50");
  // Item n is drawn on row n + 2, so row 5 is item 3. The lunch was edited as item 1 and sorted to
  // the end, and the bar has to follow it there.
  EXPECT_EQ(s.LastPoll().Attr(5, 22), s.tk.Colours.highlight);
  EXPECT_EQ(s.tk.CurrentColumn, 4);
  EXPECT_TRUE(s.state.TripChanged);
}

// A failed save must leave the trip marked as changed. Were the mark cleared, this Esc would close
// the grid and lose the edit without a question.
TEST(TripCommandsTest, AfterAFailedSaveEscStillAsks) {
  ScratchDir dir;
  Session s("<Tab><Tab><Tab>+<F10><Esc>");
  s.state.CurrentTripFile = "missing/ABCD0001.EXP";
  s.SetItems(Unsorted());
  EXPECT_FALSE(s.Run().has_value());
  EXPECT_NE(DumpScreen(s.LastPoll()).find("missing/ABCD0001.EXP Changed"), std::string::npos);
}

TEST(TripCommandsTest, EscWithoutChangesClosesAtOnce) {
  ScratchDir dir;
  Session s("<Down><Down><Esc>");
  s.SetItems(Unsorted());
  EXPECT_EQ(s.Run(), -1);
  EXPECT_FALSE(SawText(s.console.poll_screens, "Changed"));
  EXPECT_FALSE(FileExists("ABCD0001.EXP"));
  EXPECT_EQ(s.Items(), Unsorted());  // the shell empties the list, not the grid
}

TEST(TripCommandsTest, EscAfterAnEditAsksAndContinueEditsKeepsTheGrid) {
  ScratchDir dir;
  // poll_screens[i] is the screen as key i, counted from 0, is read. Down is 0, the Tabs 1 to 3, +
  // 4 and Esc 5, so the question shows at 6, when C is read; 7 is the grid again and 8 the second
  // question, answered by D.
  Session s("<Down><Tab><Tab><Tab>+<Esc>C<Esc>D");
  s.SetItems(Unsorted());
  EXPECT_EQ(s.Run(), -1);
  EXPECT_FALSE(FileExists("ABCD0001.EXP"));
  const std::string question = DumpScreen(s.console.poll_screens[6]);
  EXPECT_NE(question.find("ABCD0001.EXP Changed"), std::string::npos);
  EXPECT_NE(question.find("Save Changes"), std::string::npos);
  EXPECT_NE(question.find("Continue Edits"), std::string::npos);
  // After Continue Edits: the question gone, the bar and column as they were.
  const VideoMemory& back = s.console.poll_screens[7];
  EXPECT_EQ(DumpScreen(back).find("Changed"), std::string::npos);
  // Row 4 is item 2 and column 26 lies in its amount, the cell that was being edited before the
  // question.
  EXPECT_EQ(back.Attr(4, 26), kColumnAttr);
  // The second Esc asked again.
  EXPECT_NE(DumpScreen(s.console.poll_screens[8]).find("ABCD0001.EXP Changed"), std::string::npos);
}

TEST(TripCommandsTest, SaveChangesWritesTheFile) {
  ScratchDir dir;
  Session s("<Tab><Tab><Tab>+<Esc>S");
  s.SetItems(Unsorted());
  EXPECT_EQ(s.Run(), -1);
  const SavedTrip saved = Load("ABCD0001.EXP");
  ASSERT_EQ(saved.items.size(), 3u);
  // The edited lunch has the latest date, so it is last in the file although it was item 1 on the
  // screen.
  EXPECT_EQ(AmountOf(saved.items[2]), "  13.50");
  EXPECT_EQ(ListCount(s.state.ItemList), 0);
}

// A command that started; the other fields keep their defaults, and callers fill in what their
// case needs.
CommandResult Started() {
  CommandResult result;
  result.started = true;
  return result;
}

TEST(TripCommandsTest, SubmitSavesFirstThenRunsTheCommandWithTheFileName) {
  ScratchDir dir;
  Session s("<Down><Tab><Tab><Tab>+<F8>");
  PutSubmitOnPath(s.console, dir.Dir() / "bin");
  std::vector<std::vector<std::string>> runs;
  bool file_there = false;
  s.console.SetCommandRunner([&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    // Looked up inside the runner, because a check after Run could not tell a save before the
    // command from one after it.
    file_there = FileExists("ABCD0001.EXP");
    return Started();
  });
  s.SetItems(Unsorted());
  EXPECT_EQ(s.Run(), -4);
  EXPECT_EQ(s.tk.KeyCode, KeyCodeOf(kKeyF8));
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 2u);
  // The first argument is the command as found on PATH, inside the scratch folder, so just its
  // last part can be compared.
  EXPECT_EQ(std::filesystem::path(runs[0][0]).filename(), "SUBMIT");
  EXPECT_EQ(runs[0][1], "ABCD0001.EXP");
  EXPECT_TRUE(file_there);
  EXPECT_FALSE(s.tk.console.CursorVisible());
}

TEST(TripCommandsTest, SubmitWithoutChangesHandsOverTheFileOnDisk) {
  ScratchDir dir;
  // Not a trip at all, so a rewrite of any kind would change the bytes. An unchanged trip that has
  // a file must be handed over without a save.
  std::ofstream("ABCD0001.EXP") << "as it was";
  Session s("<F8>");
  PutSubmitOnPath(s.console, dir.Dir() / "bin");
  int runs = 0;
  s.console.SetCommandRunner([&](const std::vector<std::string>&) {
    ++runs;
    return Started();
  });
  s.SetItems(Unsorted());
  EXPECT_EQ(s.Run(), -3);
  EXPECT_EQ(runs, 1);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("ABCD0001.EXP", bytes).ok());
  EXPECT_EQ(bytes, "as it was");
}

// Nothing was edited, but there is no file to hand over, so the missing file alone must cause the
// save.
TEST(TripCommandsTest, SubmitOfANeverSavedTripSavesItFirst) {
  ScratchDir dir;
  Session s("<F8>");
  PutSubmitOnPath(s.console, dir.Dir() / "bin");
  s.console.SetCommandRunner([&](const std::vector<std::string>&) { return Started(); });
  s.SetItems(Unsorted());
  EXPECT_EQ(s.Run(), -3);
  EXPECT_EQ(Load("ABCD0001.EXP").items.size(), 3u);
}

TEST(TripCommandsTest, NoSubmitAfterAFailedSave) {
  ScratchDir dir;
  Session s("<Tab><Tab><Tab>+<F8>");
  PutSubmitOnPath(s.console, dir.Dir() / "bin");
  s.state.CurrentTripFile = "missing/ABCD0001.EXP";
  int runs = 0;
  s.console.SetCommandRunner([&](const std::vector<std::string>&) {
    ++runs;
    return Started();
  });
  s.SetItems(Unsorted());
  EXPECT_FALSE(s.Run().has_value());
  // After a failed save the command would get a missing or outdated file, so it must not start,
  // and the grid stays open with its items.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ListCount(s.state.ItemList), 3);
}

TEST(TripCommandsTest, ASubmitThatCannotStartIsReported) {
  ScratchDir dir;
  Session s("<Tab><Tab><Tab>+<F8>");
  PutSubmitOnPath(s.console, dir.Dir() / "bin");
  s.console.SetCommandRunner([&](const std::vector<std::string>&) {
    CommandResult result;
    result.started = false;
    result.error_text = "Permission denied";
    return result;
  });
  s.SetItems(Unsorted());
  // The grid closes even though the command did not start: the save before it worked, so no edit
  // is lost.
  EXPECT_EQ(s.Run(), -3);
  EXPECT_TRUE(SawText(s.console.wait_screens, "Cannot Run SUBMIT: Permission denied"));
}

// What the command did shows before the grid closes: the last line of its
// errors for two seconds when it failed, of its output for one when it worked.
TEST(TripCommandsTest, SubmitShowsWhatTheCommandSaid) {
  struct Case {
    int exit_status;
    std::string output, error_output;
    std::string message;  // code page 437, as on the screen; empty: none
    std::uint32_t ticks;
  };
  // The message is the last line that is not blank: "checking", "filed", an empty line and two
  // spaces give "filed". A carriage return inside a line starts it over, so "50%\r100%" shows
  // 100%. Errors are ignored on success, and output on failure, where blank errors give the status
  // instead. UTF-8 letters become code page 437, C3 A9 turning into 82, and an escape byte becomes
  // a space. Success with no output shows nothing and waits 0 ticks.
  const Case cases[] = {
      {0, "Submitted ABCD0001.EXP: 3 items\n", "", "Submitted ABCD0001.EXP: 3 items", 18},
      {0, "checking\r\nfiled\r\n\n  \n", "a warning\n", "filed", 18},
      {0, "50%\r100%\n", "", "100%", 18},
      {0, "", "", "", 0},
      {1, "", "cannot make the folder SUBMITTED\n", "cannot make the folder SUBMITTED", 36},
      {2, "partly\n", "first\nlast words", "last words", 36},
      {1, "some output\n", "", "SUBMIT Failed: status 1", 36},
      {141, "", " \n", "SUBMIT Failed: status 141", 36},
      {1, "", "Soci\xC3\xA9t\xC3\xA9 \x1B[1mfull\n", "Soci\x82t\x82  [1mfull", 36},
  };
  ForEachCase(cases, &Case::message, [&](const Case& c) {
    ScratchDir dir;
    // With a file on disk and no edits, F8 does not save first, so the ticks counted below come
    // from the command's message alone.
    std::ofstream("ABCD0001.EXP") << "on disk";
    Session s("<F8>");
    PutSubmitOnPath(s.console, dir.Dir() / "bin");
    s.console.SetCommandRunner([&](const std::vector<std::string>&) {
      CommandResult result = Started();
      result.exit_status = c.exit_status;
      result.output = c.output;
      result.error_output = c.error_output;
      return result;
    });
    s.SetItems(Unsorted());
    EXPECT_EQ(s.Run(), -3);
    EXPECT_EQ(s.console.Ticks(), c.ticks);
    if (!c.message.empty()) {
      // BA is the double vertical border of the message box. With one on both sides the whole
      // message must match, not just a part of a longer line.
      EXPECT_TRUE(SawText(s.console.wait_screens, Cp437ToUtf8("\xBA" + c.message + "\xBA")));
    }
  });
}

TEST(TripCommandsTest, TripDescriptionAcceptedIsPaddedTo310) {
  Session s("<F3>THello world<Enter>");
  // The description fills 310 characters from offset 10, up to 319. These two bytes lie just
  // behind it, so padding that ran too long would overwrite them.
  s.state.TripHeader[320] = 3;
  s.state.TripHeader[321] = 15;
  s.SetItems(Unsorted());
  s.Run();
  ASSERT_EQ(s.state.TripHeader.size(), 330u);
  EXPECT_EQ(s.state.TripHeader.substr(10, 310), PadRight("Hello world", 310));
  EXPECT_EQ(s.state.TripHeader[320], 3);
  EXPECT_EQ(s.state.TripHeader[321], 15);
  EXPECT_TRUE(s.state.TripChanged);
}

// Cancelling must leave the changed mark as it was, in both directions: the first session has an
// earlier edit whose mark must stay, the second has none and must not gain one.
TEST(TripCommandsTest, TripDescriptionCancelledKeepsHeaderAndEarlierChanges) {
  Session s("<Tab><Tab><Tab>+<F3>THello<Esc>");
  s.SetItems(Unsorted());
  s.Run();
  EXPECT_EQ(s.state.TripHeader, BlankTripHeader());
  EXPECT_TRUE(s.state.TripChanged);

  Session t("<F3>THello<Esc>");
  t.SetItems(Unsorted());
  t.Run();
  EXPECT_FALSE(t.state.TripChanged);
}

TEST(TripCommandsTest, CentsPerMileChangeRepricesMileage) {
  // The first digit typed replaces the 275 in the field, so the rate becomes 300 and not 275300.
  // The 40 miles go from 11.00 to 11.00 * 300 / 275 = 12.00.
  Session s("<Down><F3>C300<Enter>");
  s.SetItems({Item("260301", 'P', 'L', 1250), Item("260302", 'P', 'M', 1100, "  40 Miles"),
              Item("260303", 'P', 'M', 500, "Trip to town")});
  s.Run();
  EXPECT_EQ(s.state.CentsPerMile, 300);
  EXPECT_EQ(AmountOf(s.state.ItemList[2]), "  12.00");
  EXPECT_EQ(AmountOf(s.state.ItemList[3]), "   5.00");  // no miles: left alone
  EXPECT_TRUE(s.state.TripChanged);
  // Keys 0 to 2 are Down, F3 and C, so screen 3 is the input box as the first digit is read.
  EXPECT_NE(DumpScreen(s.console.poll_screens[3]).find("Cents/Mile (1/100)"), std::string::npos);
}

TEST(TripCommandsTest, CentsPerMileKeptChangesNothing) {
  // Two ways to keep the rate: Enter on the untouched 275, and Esc after typing a 9 that must be
  // dropped.
  for (const std::string keys : {"<F3>C<Enter>", "<F3>C9<Esc>"}) {
    Session s(keys);
    s.SetItems({Item("260302", 'P', 'M', 1100, "  40 Miles")});
    s.Run();
    EXPECT_EQ(s.state.CentsPerMile, 275) << keys;
    EXPECT_FALSE(s.state.TripChanged) << keys;
  }
}

TEST(TripCommandsTest, VoucherComesBackOnTheSameItem) {
  Session s("<Down><Down><F2><Esc>");
  s.SetItems(Unsorted());
  BrowserOptions options;
  options.backdrop = "ABCD0001.EXP  F1(Help)  ";
  s.Run(0, "", options);
  const VideoMemory& screen = s.LastPoll();
  // The backdrop and the submissions row as the grid opened on them.
  EXPECT_EQ(Session::Text(screen, 25, 1, 30), PadRight("ABCD0001.EXP  F1(Help)", 30));
  EXPECT_EQ(Session::Text(screen, 25, 34, 17), "Submissions(1-5):");
  EXPECT_EQ(Session::Text(screen, 1, 1, 24), "ABCD0001.EXP  F1(Help)  ");
  EXPECT_EQ(screen.Attr(5, 22), s.tk.Colours.highlight);
  // One saved screen is the grid's own, so the voucher has removed whatever it saved for itself.
  EXPECT_EQ(s.tk.ScreenSave.size(), 1u);
}

// The submit command may write the trip the grid holds; a shell, from which
// the user may run anything, may not. Both are real scripts that write down
// the lock they were handed.
TEST(TripCommandsTest, OnlyTheSubmitCommandIsHandedTheTripsLock) {
  ScratchDir dir;
  // Builtins only: the console's environment is the child's whole one.
  auto recorder = [&](const std::string& name) {
    const std::filesystem::path script = dir.Path("bin/" + name);
    std::ofstream(script)
        << "#!/bin/sh\n{ [ -z \"${TRIPEX_TRIP_LOCK+x}\" ] || echo \"$TRIPEX_TRIP_LOCK\"; } > "
        << name << ".env\nexit 0\n";
    chmod(script.c_str(), 0755);
    return script.string();
  };
  for (const bool locked : {true, false}) {
    // Results of the first round must not pass for those of the second. Removing a file that does
    // not exist is no error.
    std::filesystem::remove("SUBMIT.env");
    std::filesystem::remove("shell.env");
    Session s("<F9><F8>");
    // Must come before the recorders, which write into the bin folder this makes. The SUBMIT it
    // puts there is then overwritten by the recording one.
    PutSubmitOnPath(s.console, dir.Path("bin"));
    recorder("SUBMIT");
    s.console.Env().Set("SHELL", recorder("shell"));
    if (locked) {
      ASSERT_EQ(s.state.Lock.Take(s.state.CurrentTripFile).outcome, TripLockOutcome::Taken);
    }
    s.SetItems(Unsorted());
    s.Run();
    const TripLockHolder self = ThisTripLockHolder();
    EXPECT_EQ(ReadBytes("SUBMIT.env"),
              locked ? self.host + " " + std::to_string(self.pid) + "\n" : "");
    // An empty record means something only if the shell really ran, which the file's existence
    // shows.
    EXPECT_TRUE(std::filesystem::exists("shell.env"));
    EXPECT_EQ(ReadBytes("shell.env"), "") << "locked: " << locked;
  }
}

TEST(TripCommandsTest, ShellComesBackOnTheSameItem) {
  Session s("<Down><F9>");
  int runs = 0;
  s.console.SetCommandRunner([&](const std::vector<std::string>&) {
    ++runs;
    return Started();
  });
  s.SetItems(Unsorted());
  BrowserOptions options;
  options.backdrop = "ABCD0001.EXP  F1(Help)  ";
  s.Run(0, "", options);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(s.LastPoll().Attr(4, 22), s.tk.Colours.highlight);
  EXPECT_EQ(Session::Text(s.LastPoll(), 25, 1, 24), "ABCD0001.EXP  F1(Help)  ");
  EXPECT_EQ(Session::Text(s.LastPoll(), 25, 34, 17), "Submissions(1-5):");
  EXPECT_FALSE(s.tk.console.CursorVisible());
  EXPECT_EQ(s.tk.ScreenSave.size(), 1u);
}

// The trip commands' questions open where the commands place them: the
// first choice, or the input box's field, at the row and column given.
TEST(TripCommandsTest, QuestionsOpenWhereTheCommandsPlaceThem) {
  struct Case {
    std::string keys;
    std::string title;  // on the border above
    std::string first_choice;
    int row;
    int column;
  };
  for (const Case& c :
       {Case{"<Tab><Tab><Tab>5<Enter><Esc>", "ABCD0001.EXP Changed", "Save Changes", 12, 35},
        Case{"<Down><F3>", "Options", "Trip Desc", 12, 25},
        Case{"<F3><Down><Enter>", "Cents/Mile (1/100)", "275", 12, 21}}) {
    // The keys end while the box is open, so the last screen still shows it. Nothing gets as far
    // as a save, so no scratch folder is needed.
    Session s(c.keys);
    s.SetItems(Unsorted());
    s.Run();
    SCOPED_TRACE(c.keys);
    s.ExpectBoxAt(c.row, c.column, c.title, c.first_choice);
  }
}

}  // namespace
}  // namespace tripex
