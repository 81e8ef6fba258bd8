/*
 * Runs PickList on a scripted console with a real CurrencyList behind it and checks the returned
 * text, the remembered position, the list and the field on the screen. PickListRun owns all the
 * parts. A test sets start_index and opening_key after building it, then calls Run when the keys
 * end the pick, or RunOutOfKeys to stop at an open list and look at the field. Additions, changes
 * and deletions reach the list through the callbacks in actions. KeyCode tells how the pick ended,
 * and start_index carries the position in and back out.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings_file.h"
#include "data/text_helpers.h"
#include "platform/keys.h"
#include "platform/script_console.h"

namespace tripex {
namespace {

constexpr int kRow = 5;
constexpr int kColumn = 10;
// The field covers columns 10 to 34, so column 35 is the first one that must stay untouched.
constexpr int kWidth = 25;

// In order and with three different first letters, so one typed letter is enough to name an entry.
const std::vector<std::string> kThree{"EURO 1.1", "POUND 1.6", "YEN 130"};

// A pick list on the field at (5, 10), 25 wide, opened as the form opens it:
// by Enter, with a remembered place.
struct PickListRun {
  PickListRun(const std::string& keys, std::vector<std::string> entries)
      : console(ParseKeyNotation(keys)), tk(console) {
    list.Entries = std::move(entries);
    // The currency list's own edits, as the currency form gives them.
    actions.can_add = [this] { return !CurrencyListFull(list); };
    // The callbacks hold this, so they work on the list of the very object they were made in. A
    // copied or moved PickListRun would still edit the first one's list; build each run in place.
    actions.add = [this](const std::string& entry) { return AddCurrency(list, entry); };
    actions.change = [this](int index, const std::string& entry) {
      return ChangeCurrency(list, index, entry);
    };
    actions.remove = [this](int index) { RemoveCurrency(list, index); };
  }

  // Returns the field's text, 25 characters wide, so expected values go through PadRight.
  // start_index is updated by the call and can be checked afterwards.
  std::string Run(const std::string& value = PadRight("", kWidth)) {
    return PickList(tk, value, list.Entries, actions, kRow, kColumn, start_index, opening_key);
  }

  // Runs until the keys run out; the screen then shows the state at that key.
  void RunOutOfKeys(const std::string& value = PadRight("", kWidth)) {
    // The console throws ScriptEnded when a key is asked for and none is left. A pick that returns
    // early throws nothing and so fails here too.
    EXPECT_THROW(Run(value), ScriptEnded);
  }

  // Reads all 25 cells, trailing blanks included, so leftovers of a longer entry would be noticed.
  std::string Field() const {
    std::string text;
    for (int i = 0; i < kWidth; ++i)
      text.push_back(static_cast<char>(console.Video().Char(kRow, kColumn + i)));
    return text;
  }
  int Attr(int offset) const { return console.Video().Attr(kRow, kColumn + offset); }

  // Members are built in this order, and tk is built on console, so console has to come first.
  ScriptConsole console;
  Toolkit tk;
  CurrencyList list;
  PickListActions actions;
  // Positions count from 1. 0 stands for no remembered place: the list then opens on the value in
  // the field instead.
  int start_index = 1;
  // The key that opened the field. A typed character starts a search, but just when start_index is
  // 0.
  int opening_key = kKeyEnter;
};

struct ChoiceCase {
  std::string keys;
  int start_index;
  std::string chosen;
  int chosen_index;
  int beeps;
};

class PickListChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The list is compared as well: moving and searching must not alter it.
TEST_P(PickListChoice, ReturnsTheEntryPaddedAndItsPosition) {
  const ChoiceCase& c = GetParam();
  PickListRun run(c.keys, kThree);
  run.start_index = c.start_index;
  EXPECT_EQ(run.Run(), PadRight(c.chosen, kWidth));
  EXPECT_EQ(run.tk.KeyCode, kKeyEnter);
  EXPECT_EQ(run.start_index, c.chosen_index);
  EXPECT_EQ(run.console.Beeps(), c.beeps);
  EXPECT_EQ(run.list.Entries, kThree);
}

// Movement wraps: + from 3 gives 1, Up from 1 gives 3. In "py", p finds POUND, then no entry
// begins with PY, so y beeps and the position stays. In "y<Up>p", Up ends the search for Y, so p
// is looked up alone and finds POUND without a beep. A letter that begins nothing beeps, as q
// does, while 7, Right and PgUp are passed over silently.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickListChoice,
    ::testing::Values(ChoiceCase{"<Enter>", 2, "POUND 1.6", 2, 0},
                      ChoiceCase{"<Down><Enter>", 1, "POUND 1.6", 2, 0},
                      ChoiceCase{"+<Enter>", 3, "EURO 1.1", 1, 0},
                      ChoiceCase{"<Up><Enter>", 1, "YEN 130", 3, 0},
                      ChoiceCase{"-<Enter>", 2, "EURO 1.1", 1, 0},
                      ChoiceCase{"y<Enter>", 1, "YEN 130", 3, 0},
                      ChoiceCase{"py<Enter>", 1, "POUND 1.6", 2, 1},
                      ChoiceCase{"py<BS><Down><Enter>", 1, "YEN 130", 3, 1},
                      ChoiceCase{"py<BS><Down><Down><Enter>", 1, "EURO 1.1", 1, 1},
                      // Down clears the search: o then begins no entry.
                      ChoiceCase{"p<Down>o<Enter>", 1, "YEN 130", 3, 1},
                      ChoiceCase{"y<Up>p<Enter>", 1, "POUND 1.6", 2, 0},
                      ChoiceCase{"q<Enter>", 2, "POUND 1.6", 2, 1},
                      ChoiceCase{"7<Right><PgUp><Enter>", 2, "POUND 1.6", 2, 0},
                      // Beyond the count the list opens on its first entry.
                      ChoiceCase{"<Enter>", 9, "EURO 1.1", 1, 0}));

// The number of cells in the frame colour is the length of the search text. After p it is one. A
// refused y does not join the search, so it is still one after "py", and a single BS then empties
// the search while POUND stays in the field.
TEST(PickListTest, SearchTextIsShownInTheFrameColour) {
  PickListRun run("p", kThree);
  run.RunOutOfKeys();
  EXPECT_EQ(run.Field(), PadRight("POUND 1.6", kWidth));
  EXPECT_EQ(run.Attr(0), run.tk.Colours.frame);
  EXPECT_EQ(run.Attr(1), run.tk.Colours.normal);
  EXPECT_EQ(run.Attr(kWidth - 1), run.tk.Colours.normal);

  PickListRun failed("py", kThree);
  failed.RunOutOfKeys();
  EXPECT_EQ(failed.console.Beeps(), 1);
  EXPECT_EQ(failed.Attr(0), failed.tk.Colours.frame);
  EXPECT_EQ(failed.Attr(1), failed.tk.Colours.normal);

  PickListRun cleared("py<BS>", kThree);
  cleared.RunOutOfKeys();
  EXPECT_EQ(cleared.Field(), PadRight("POUND 1.6", kWidth));
  EXPECT_EQ(cleared.Attr(0), cleared.tk.Colours.normal);
}

// P alone already fits the first entry; with O added the search goes past PLN to the third. The
// entry comes back in its own case, not in that of the typed letters.
TEST(PickListTest, SearchMatchesSeveralLettersWhateverTheirCase) {
  PickListRun run("pO<Enter>", {"pesO 20", "PLN 4", "pound 1.6"});
  EXPECT_EQ(run.Run(), PadRight("pound 1.6", kWidth));
  EXPECT_EQ(run.start_index, 3);
  EXPECT_EQ(run.console.Beeps(), 0);
}

TEST(PickListTest, OpensOnTheValueWithoutAPlace) {
  struct Case {
    std::string value;
    int key_code;
    std::string shown;
    // Serves as a yes or no: the check looks at the first cell alone.
    int frame_cells;
    int beeps;
  };
  // A failed search on opening differs from one made later. Here z beeps and leaves the list on
  // its last entry, like a value that is not found, whereas a wrong letter typed into an open list
  // keeps the position.
  const std::vector<Case> cases{
      {"POUND 1.6", kKeyEnter, "POUND 1.6", 0, 0},
      {"LIRA 2", kKeyEnter, "YEN 130", 0, 0},  // not in the list: the last entry
      {"POUND 1.6", 'y', "YEN 130", 1, 0},     // a typed character searches
      {"POUND 1.6", 'p', "POUND 1.6", 1, 0},   // already on a P
      {"POUND 1.6", 'z', "YEN 130", 0, 1},     // begins nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + " " + std::to_string(c.key_code));
    PickListRun run("", kThree);
    run.start_index = 0;
    run.opening_key = c.key_code;
    run.RunOutOfKeys(PadRight(c.value, kWidth));
    EXPECT_EQ(run.Field(), PadRight(c.shown, kWidth));
    EXPECT_EQ(run.Attr(0), c.frame_cells ? run.tk.Colours.frame : run.tk.Colours.normal);
    EXPECT_EQ(run.console.Beeps(), c.beeps);
  }
}

// start_index is still 1, so the remembered place wins and y is not looked up; otherwise YEN 130
// would come back.
TEST(PickListTest, TypedOpeningWithAPlaceIgnoresTheCharacter) {
  PickListRun run("<Enter>", kThree);
  run.opening_key = 'y';
  EXPECT_EQ(run.Run(), PadRight("EURO 1.1", kWidth));
}

// Only the key handed over opens a search: one left in KeyCode by an earlier
// dialog does not.
TEST(PickListTest, AStaleKeyCodeOpensNoSearch) {
  PickListRun run("", kThree);
  run.start_index = 0;
  run.tk.KeyCode = 'y';
  run.RunOutOfKeys(PadRight("POUND 1.6", kWidth));
  EXPECT_EQ(run.Field(), PadRight("POUND 1.6", kWidth));
}

// Entries are stored in capitals and ordered by four characters: EURX sorts after EURO, while EURO
// 0.9 ties with EURO 1.1 and goes behind it, although 0.9 is less than 1.1.
TEST(PickListTest, AddPutsTheEntryInPlaceByItsFirstFourCharacters) {
  struct Case {
    std::string typed;
    std::vector<std::string> after;
    int index;
  };
  const std::vector<Case> cases{
      {"dollar can 1.3", {"DOLLAR CAN 1.3", "EURO 1.1", "POUND 1.6", "YEN 130"}, 1},
      {"zloty 4", {"EURO 1.1", "POUND 1.6", "YEN 130", "ZLOTY 4"}, 4},
      {"eurx 2", {"EURO 1.1", "EURX 2", "POUND 1.6", "YEN 130"}, 2},
      // The same first four characters go after the entries that have them.
      {"euro 0.9", {"EURO 1.1", "EURO 0.9", "POUND 1.6", "YEN 130"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // One Enter does for both: it accepts the new entry and ends the pick with that entry chosen.
    // A change, by contrast, needs a second Enter to choose.
    PickListRun run("<Ins>" + c.typed + "<Enter>", kThree);
    EXPECT_EQ(run.Run(), PadRight(ToUpper(c.typed), kWidth));
    EXPECT_EQ(run.list.Entries, c.after);
    EXPECT_EQ(run.start_index, c.index);
    EXPECT_EQ(run.tk.KeyCode, kKeyEnter);
  }
}

TEST(PickListTest, AddIsEditedInBlackOnRed) {
  PickListRun run("<Ins>ab", kThree);
  run.RunOutOfKeys();
  EXPECT_EQ(run.Field(), PadRight("ab", kWidth));
  // 192 is 12 * 16 + 0, background 12 and foreground 0. The last cell has it too, so the whole
  // field is coloured and not just the typed text, which is still in small letters at this point.
  EXPECT_EQ(run.Attr(0), 192);
  EXPECT_EQ(run.Attr(kWidth - 1), 192);
}

TEST(PickListTest, BlankOrCancelledAddChangesNothing) {
  // The first script accepts an empty entry, the second gives up a typed one. Either way the user
  // is back in the list, and the last Esc leaves it.
  for (const std::string keys : {"<Ins><Enter><Esc>", "<Ins>abc<Esc><Esc>"}) {
    SCOPED_TRACE(keys);
    PickListRun run(keys, kThree);
    const std::string value = PadRight("POUND 1.6", kWidth);
    EXPECT_EQ(run.Run(value), value);
    EXPECT_EQ(run.list.Entries, kThree);
    EXPECT_EQ(run.tk.KeyCode, kKeyEsc);
    EXPECT_EQ(run.start_index, 1);
    // Adding uses colours of its own, and the normal colour has to be back afterwards, or later
    // drawing would come out in the wrong one.
    EXPECT_EQ(run.tk.Colours.normal, MakeColourScheme(false).normal);
  }
}

// There is nothing to show and no place to go to, so typing starts a new entry without Ins. The
// script has one Esc for that entry and one for the list.
TEST(PickListTest, EmptyListWithoutAPlaceOpensIntoAdding) {
  PickListRun cancelled("<Esc><Esc>", {});
  cancelled.start_index = 0;
  cancelled.opening_key = -1;
  const std::string value = PadRight("", kWidth);
  EXPECT_EQ(cancelled.Run(value), value);
  EXPECT_TRUE(cancelled.list.Entries.empty());
  EXPECT_EQ(cancelled.tk.KeyCode, kKeyEsc);

  PickListRun added("yen 130<Enter>", {});
  added.start_index = 0;
  added.opening_key = -1;
  EXPECT_EQ(added.Run(value), PadRight("YEN 130", kWidth));
  EXPECT_EQ(added.list.Entries, std::vector<std::string>{"YEN 130"});
  EXPECT_EQ(added.start_index, 1);
}

// With start_index at 1 the same empty list opens blank, and not with the old value. Down and Del
// find nothing to act on and do no harm; Ins then adds the first entry.
TEST(PickListTest, EmptyListWithAPlaceWaitsForIns) {
  PickListRun waiting("", {});
  waiting.RunOutOfKeys(PadRight("OLD 2", kWidth));
  EXPECT_EQ(waiting.Field(), std::string(kWidth, ' '));

  PickListRun added("<Down><Del><Ins>yen 130<Enter>", {});
  EXPECT_EQ(added.Run(), PadRight("YEN 130", kWidth));
  EXPECT_EQ(added.list.Entries, std::vector<std::string>{"YEN 130"});
}

TEST(PickListTest, DeleteMovesToThePositionAfterTheRemovedOne) {
  struct Case {
    int start_index;
    std::string next;
    std::vector<std::string> after;
  };
  // The position goes up by one after the removal, measured against the shorter list. Removing 1
  // leads to 2, which is now YEN 130, so POUND 1.6 is skipped. Removing 2 leads to 3, more than
  // the 2 entries left, so it wraps to 1.
  const std::vector<Case> cases{
      {2, "EURO 1.1", {"EURO 1.1", "YEN 130"}},  // past the new count: wraps
      {1, "YEN 130", {"POUND 1.6", "YEN 130"}},  // the follower is passed over
      {3, "EURO 1.1", {"EURO 1.1", "POUND 1.6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start_index);
    PickListRun run("<Del><Enter>", kThree);
    run.start_index = c.start_index;
    EXPECT_EQ(run.Run(), PadRight(c.next, kWidth));
    EXPECT_EQ(run.list.Entries, c.after);
  }
}

TEST(PickListTest, DeletingTheLastEntryLeavesABlankField) {
  // The second Del meets an empty list and must leave it at that.
  PickListRun run("<Del><Del>", {"YEN 130"});
  run.RunOutOfKeys();
  EXPECT_TRUE(run.list.Entries.empty());
  EXPECT_EQ(run.Field(), std::string(kWidth, ' '));
}

TEST(PickListTest, ChangeKeepsTheListInOrder) {
  struct Case {
    int start_index;
    std::string keys;
    std::string changed;
    std::vector<std::string> after;
    int index;
  };
  // Typing goes over the old text. "zar 9" covers the first 5 of the 8 characters of EURO 1.1 and
  // three Dels remove the 1.1; "aud" covers YEN and four Dels remove the blank and 130. A changed
  // entry is stored 25 wide, unlike an added one, hence PadRight in the expected lists.
  const std::vector<Case> cases{
      {1, "zar 9<Del><Del><Del>", "ZAR 9", {"POUND 1.6", "YEN 130", PadRight("ZAR 9", kWidth)}, 3},
      {3, "aud<Del><Del><Del><Del>", "AUD", {PadRight("AUD", kWidth), "EURO 1.1", "POUND 1.6"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The first Enter accepts the change, the second chooses the entry at its new position.
    PickListRun run("<F2>" + c.keys + "<Enter><Enter>", kThree);
    run.start_index = c.start_index;
    EXPECT_EQ(run.Run(), PadRight(c.changed, kWidth));
    EXPECT_EQ(run.list.Entries, c.after);
    EXPECT_EQ(run.start_index, c.index);
  }
}

TEST(PickListTest, ChangeIsEditedInYellowOnGrey) {
  PickListRun run("<F2>", kThree);
  run.RunOutOfKeys();
  EXPECT_EQ(run.Field(), PadRight("EURO 1.1", kWidth));
  // 142 is 8 * 16 + 14, background 8 and foreground 14.
  EXPECT_EQ(run.Attr(0), 142);
}

// The entry has 45 characters and the field shows 25. Storing the field's text would lose the
// other 20, so an edit that changed nothing must not be written back. Right moves the cursor but
// leaves the text alone, so it counts as no change.
TEST(PickListTest, CancelledOrUntouchedChangeKeepsTheEntry) {
  const std::string long_entry = "A RATHER LONG CURRENCY NAME FROM THE FILE 2.5";
  for (const std::string keys :
       {"<F2>zz<Esc><Enter>", "<F2><Enter><Enter>", "<F2><Right><Enter><Enter>"}) {
    SCOPED_TRACE(keys);
    PickListRun run(keys, {long_entry, "YEN 130"});
    EXPECT_EQ(run.Run(), long_entry.substr(0, kWidth));
    EXPECT_EQ(run.list.Entries[0], long_entry);
  }
}

TEST(PickListTest, UntouchedChangeOfAShortEntryStillTakesItOver) {
  // A lower-case line from the file sorts after the capitals; accepted as it
  // stands it is stored in capitals, field-wide, and moves into its place.
  PickListRun run("<F2><Enter><Enter>", {"YEN 130", "euro 1.1"});
  run.start_index = 2;
  EXPECT_EQ(run.Run(), PadRight("EURO 1.1", kWidth));
  EXPECT_EQ(run.list.Entries, (std::vector<std::string>{PadRight("EURO 1.1", kWidth), "YEN 130"}));
  EXPECT_EQ(run.start_index, 1);
}

TEST(PickListTest, ALongEntryIsShownAndChosenCutToTheField) {
  const std::string long_entry = "A RATHER LONG CURRENCY NAME FROM THE FILE 2.5";
  PickListRun shown("", {long_entry});
  shown.RunOutOfKeys();
  EXPECT_EQ(shown.Field(), long_entry.substr(0, kWidth));
  // The field's neighbour is left alone.
  EXPECT_NE(shown.console.Video().Char(kRow, kColumn + kWidth), long_entry[kWidth]);

  PickListRun chosen("<Enter>", {long_entry});
  // Just the returned text is cut. The entry in the list keeps its full length.
  EXPECT_EQ(chosen.Run(), long_entry.substr(0, kWidth));
  EXPECT_EQ(chosen.list.Entries[0], long_entry);
}

TEST(PickListTest, EscKeepsChangesToTheListButNotTheChoice) {
  // Down goes to POUND, Del removes it and wraps to EURO, and the add is given up with Esc. F2
  // then turns EURO into ZAR 9, which moves behind YEN. The last Esc gives back the value and
  // place from before, but the deletion and the change remain.
  PickListRun run("<Down><Del><Ins>aud 1.5<Esc><F2>zar 9<Del><Del><Del><Enter><Esc>", kThree);
  run.start_index = 1;
  const std::string value = PadRight("EURO 1.1", kWidth);
  EXPECT_EQ(run.Run(value), value);
  EXPECT_EQ(run.tk.KeyCode, kKeyEsc);
  EXPECT_EQ(run.start_index, 1);
  EXPECT_EQ(run.list.Entries, (std::vector<std::string>{"YEN 130", PadRight("ZAR 9", kWidth)}));
}

TEST(PickListTest, F5AcceptsAndLeavesAnF5Waiting) {
  PickListRun run("<Down><F5>", kThree);
  EXPECT_EQ(run.Run(), PadRight("POUND 1.6", kWidth));
  EXPECT_EQ(run.tk.KeyCode, KeyCodeOf(kKeyF5));
  EXPECT_EQ(run.start_index, 2);
  // With the script used up first, the F5 polled next can only be the one the pick list pushed
  // back for its caller.
  ASSERT_TRUE(run.console.ScriptDone());
  EXPECT_EQ(run.console.PollKey(), kKeyF5);
  // Pushed once only: the next poll finds the script at its end.
  EXPECT_THROW(run.console.PollKey(), ScriptEnded);
}

TEST(PickListTest, FullListRefusesIns) {
  std::vector<std::string> full;
  // Three digits keep the names in order as text, C000 to C099, so C999 belongs at the end.
  for (int i = 0; i < 100; ++i) full.push_back("C" + ThreeDigits(i) + " 1");
  PickListRun run("<Ins><Enter>", full);
  EXPECT_EQ(run.Run(), PadRight("C000 1", kWidth));
  EXPECT_EQ(run.console.Beeps(), 1);
  EXPECT_EQ(run.list.Count(), 100);

  PickListRun roomy("<Ins>c999 2<Enter>", full);
  // Room for one more entry is enough for can_add to let Ins through, with no beep and no other
  // setting.
  roomy.list.Capacity = 101;
  EXPECT_EQ(roomy.Run(), PadRight("C999 2", kWidth));
  EXPECT_EQ(roomy.list.Count(), 101);
  EXPECT_EQ(roomy.list.Entries.back(), "C999 2");
}

TEST(PickListTest, OptionsMenuOpensAtRow8Column30) {
  PickListRun run("<F1>", kThree);
  run.RunOutOfKeys();
  const VideoMemory& video = run.console.Video();
  // Reads straight from the screen. The title stands on row 7, the menu's top border, and the
  // choices follow from row 8, so row 10 is the third and row 15 the eighth. \x18 is the up arrow
  // of code page 437.
  auto text_at = [&](int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(video.Char(row, column + i)));
    return text;
  };
  EXPECT_EQ(text_at(7, 30, 8), "Options:");
  EXPECT_EQ(text_at(8, 30, 7), "F1=Help");
  EXPECT_EQ(text_at(10, 30, 6), "\x18=Prev");
  EXPECT_EQ(text_at(15, 30, 14), "Type In=Search");
}

TEST(PickListTest, OptionsMenuChoicesActAsKeys) {
  struct Case {
    std::string keys;
    std::string chosen;
    std::vector<std::string> after;
  };
  // Each letter stands for a key of the list: n moves down, p moves up and wraps to YEN, d deletes
  // and passes over POUND, i starts an entry that takes the keys after it. e chooses at once, so
  // its script has no Enter. After f, t or Esc the list is still at its first entry, and the next
  // move leads to POUND.
  const std::vector<Case> cases{
      {"<F1>n<Enter>", "POUND 1.6", kThree},
      {"<F1>p<Enter>", "YEN 130", kThree},
      {"<F1>d<Enter>", "YEN 130", {"POUND 1.6", "YEN 130"}},
      {"<F1>fn<Enter>", "POUND 1.6", kThree},
      {"<F1>e", "EURO 1.1", kThree},
      {"<F1>t<Down><Enter>", "POUND 1.6", kThree},
      {"<F1><Esc><Down><Enter>", "POUND 1.6", kThree},
      {"<F1>iaud 1.5<Enter>", "AUD 1.5", {"AUD 1.5", "EURO 1.1", "POUND 1.6", "YEN 130"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PickListRun run(c.keys, kThree);
    EXPECT_EQ(run.Run(), PadRight(c.chosen, kWidth));
    // Holds for the menu's e as well: the caller sees Enter, not the letter typed in the menu.
    EXPECT_EQ(run.tk.KeyCode, kKeyEnter);
    EXPECT_EQ(run.list.Entries, c.after);
  }
}

}  // namespace
}  // namespace tripex
