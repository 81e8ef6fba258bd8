/*
 * Runs the form dialog on scripted keys and checks what it draws, which field each key leads to,
 * and what it hands back. A FormRun holds the scripted console, the toolkit on top of it and the
 * form's labels, values and actions, which a test may change before it starts the form. A script
 * that ends in F5 or Esc lets the dialog return, so the values and the restored screen can be
 * checked. A script without such a key ends in ScriptEnded while the form is still open, which
 * leaves the drawn form in video memory for the layout tests.
 */
#include "ui/form_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "platform/keys.h"
#include "platform/script_console.h"
#include "ui/ui_test_support.h"

namespace tripex {
namespace {

const std::vector<std::string> kCurrencyLabels{"Non US Amount", "Currency & Exchange Rate",
                                               "US Dollars"};
const std::vector<std::string> kMileageLabels{"Cents/Mile", "OD Start", "OD Stop", "Miles",
                                              "Exp Amount"};

using ui_test::TextAt;

struct FormRun {
  explicit FormRun(const std::string& keys, int cursor_row = 5)
      : console(ParseKeyNotation(keys)), tk(console) {
    console.SetCursor(cursor_row, 33);
  }

  bool Run() { return FormDialog(tk, labels, values, actions); }
  void RunOutOfKeys() { EXPECT_THROW(Run(), ScriptEnded); }
  const VideoMemory& Video() const { return console.Video(); }

  // Must stay declared ahead of tk: members are built in this order, and tk is constructed from
  // the console.
  ScriptConsole console;
  Toolkit tk;
  std::vector<std::string> labels{"One", "Two", "Six"};
  std::vector<std::string> values{"aaa", "bbb", "ccc"};
  FormActions actions;
};

// The currency form's fields on a given entry.
FormRun CurrencyForm(const std::string& keys, const std::string& entry) {
  FormRun run(keys);
  // Width alone tells the fields apart: the 25-character entry is over 10 and is edited as text,
  // while the amounts of 10 and 7 characters are edited as amounts.
  run.actions.rules = [](const std::string& value) {
    return FieldRules{.mode = value.size() > 10 ? EditMode::Text : EditMode::Amount, .tidy = true};
  };
  run.labels = kCurrencyLabels;
  run.values = {"0000000.00", PadRight(entry, 25), "   0.00"};
  return run;
}

FormRun MileageForm(const std::string& keys, const std::string& rate = "275") {
  FormRun run(keys);
  run.labels = kMileageLabels;
  run.values = {rate, std::string(7, ' '), std::string(7, ' '), "    ", "   0.00"};
  return run;
}

TEST(FormDialogTest, PlacedBelowOrAboveTheCursorRow) {
  struct Case {
    int cursor_row;
    int fields;
    int top;
  };
  // The frame takes two rows more than there are fields. It opens on the row below the cursor if
  // it fits: row 18 gives 19 to 23. From row 21 it would reach row 26, so it goes above and ends
  // at row 20, with its top at 21 - 3 - 2 = 16. Eleven fields at row 13 fit neither way, as the
  // top would be row 0 above and the bottom row 26 below, so the frame covers the cursor row from
  // row 6.
  const std::vector<Case> cases{{5, 3, 6},   {18, 3, 19}, {21, 3, 16},
                                {22, 3, 17}, {14, 10, 2}, {13, 11, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor_row);
    FormRun run("", c.cursor_row);
    run.labels.assign(c.fields, "Lab");
    run.values.assign(c.fields, "val");
    run.RunOutOfKeys();
    const int bottom = c.top + c.fields + 1;
    // Labels and values of three characters: the frame spans columns 35 to 45.
    EXPECT_EQ(run.Video().Char(c.top, 35), 214);
    EXPECT_EQ(run.Video().Char(c.top, 45), 183);
    // A title wider than the box is cut at its border.
    EXPECT_EQ(TextAt(run.Video(), c.top, 37, 8), "F5=Save ");
    EXPECT_EQ(run.Video().Char(c.top, 46), ' ');
    EXPECT_EQ(run.Video().Char(bottom, 35), 211);
    EXPECT_EQ(run.Video().Char(c.top + 1, 35), 186);
    EXPECT_EQ(run.Video().Char(c.top - 1, 35), ' ');
    EXPECT_EQ(run.Video().Char(bottom + 1, 35), ' ');
    EXPECT_EQ(TextAt(run.Video(), c.top + 1, 36, 5), "Lab: ");
    EXPECT_EQ(TextAt(run.Video(), bottom - 1, 36, 8), "Lab: val");
    // The cursor waits on the first character of the first field: column 36 plus the five of "Lab:
    // ".
    EXPECT_EQ(run.console.CursorRow(), c.top + 1);
    EXPECT_EQ(run.console.CursorColumn(), 41);
  }
}

TEST(FormDialogTest, CurrencyFormLayout) {
  FormRun run = CurrencyForm("", "POUND 1.6");
  // The cursor's column has no say in where the box stands: it is 2 + 24 + 2 + 25 + 1 = 54 wide
  // and still centred, from column 14 to 67.
  run.console.SetCursor(5, 70);
  run.RunOutOfKeys();
  const VideoMemory& video = run.Video();
  EXPECT_EQ(video.Char(6, 14), 214);
  EXPECT_EQ(video.Char(6, 67), 183);
  EXPECT_EQ(video.Char(10, 67), 189);
  EXPECT_EQ(video.Char(6, 13), ' ');
  EXPECT_EQ(TextAt(video, 6, 16, 14), "F5=Save or Esc");
  EXPECT_EQ(video.Attr(6, 16), run.tk.Colours.normal);
  // Labels are right-aligned against the longest, so that every value starts in column 41.
  EXPECT_EQ(TextAt(video, 7, 26, 15), "Non US Amount: ");
  EXPECT_EQ(TextAt(video, 8, 15, 26), "Currency & Exchange Rate: ");
  EXPECT_EQ(TextAt(video, 9, 29, 12), "US Dollars: ");
  EXPECT_EQ(video.Attr(8, 38), run.tk.Colours.normal);
  EXPECT_EQ(TextAt(video, 8, 41, 25), PadRight("POUND 1.6", 25));
  // Fields that are not being edited show in the highlight attribute, the reverse of the one in
  // the editor.
  EXPECT_EQ(video.Attr(8, 41), run.tk.Colours.highlight);
  EXPECT_EQ(TextAt(video, 9, 41, 7), "   0.00");
  // The first field is being edited, in the normal attribute.
  EXPECT_EQ(TextAt(video, 7, 41, 10), "0000000.00");
  EXPECT_EQ(video.Attr(7, 41), run.tk.Colours.normal);
}

TEST(FormDialogTest, MileageFormLayout) {
  FormRun run = MileageForm("");
  run.RunOutOfKeys();
  const VideoMemory& video = run.Video();
  EXPECT_EQ(video.Char(6, 30), 214);
  EXPECT_EQ(video.Char(6, 51), 183);
  EXPECT_EQ(video.Char(12, 30), 211);
  EXPECT_EQ(TextAt(video, 7, 31, 12), "Cents/Mile: ");
  EXPECT_EQ(TextAt(video, 11, 31, 12), "Exp Amount: ");
  EXPECT_EQ(TextAt(video, 10, 36, 7), "Miles: ");
  EXPECT_EQ(TextAt(video, 11, 43, 7), "   0.00");
  EXPECT_EQ(video.Attr(11, 43), run.tk.Colours.highlight);
}

TEST(FormDialogTest, PutsTheScreenBack) {
  FormRun run("<Esc>");
  // With the cursor on row 5 the first field is drawn on row 7, so the form has to cover these
  // characters and bring them back.
  for (int column = 1; column <= 80; ++column) run.console.Video().Char(7, column) = 'x';
  const VideoMemory before = run.console.Video();
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(
      std::equal(before.Bytes(), before.Bytes() + VideoMemory::kBytes, run.Video().Bytes()));
  // A screen left on this stack would mean that the form saved one without taking it back.
  EXPECT_TRUE(run.tk.ScreenSave.empty());
}

TEST(FormDialogTest, FieldMovesAndEndings) {
  struct Case {
    std::string keys;
    bool saved;
    std::vector<std::string> values;
  };
  // Moves wrap at both ends: Enter or Down on the last field leads to the first, and Up on the
  // first leads to the last. F5 also takes the field still being typed in. Esc drops only that
  // field: in "X<Enter>Y<Esc>" the X stays in values although the result is false, so a caller who
  // wants the old values must keep its own copy.
  const std::vector<Case> cases{
      {"X<F5>", true, {"Xaa", "bbb", "ccc"}},
      {"<Enter><Enter><Enter>X<F5>", true, {"Xaa", "bbb", "ccc"}},
      {"<Down><Down><Down>X<F5>", true, {"Xaa", "bbb", "ccc"}},
      {"<Up>X<F5>", true, {"aaa", "bbb", "Xcc"}},
      {"<Down>X<Up>Y<F5>", true, {"Yaa", "Xbb", "ccc"}},
      {"<F10>X<F5>", true, {"Xaa", "bbb", "ccc"}},  // F10 stays on the field
      {"X<Enter>Y<F5>", true, {"Xaa", "Ybb", "ccc"}},
      {"X<Enter>Y<Esc>", false, {"Xaa", "bbb", "ccc"}},
      {"<Esc>", false, {"aaa", "bbb", "ccc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FormRun run(c.keys);
    run.tk.KeyCode = 72;  // a stale key must not move the form
    EXPECT_EQ(run.Run(), c.saved);
    EXPECT_EQ(run.values, c.values);
    // 63 is the code of F5 and 27 that of Esc; the caller can read from KeyCode which key closed
    // the form.
    EXPECT_EQ(run.tk.KeyCode, c.saved ? 63 : 27);
    EXPECT_TRUE(run.console.ScriptDone());
  }
}

TEST(FormDialogTest, ActionsRunAfterEachFieldAndOnThePickedField) {
  FormRun run("X<Enter>q<Down>Y<F5>");
  std::vector<int> left;
  FormActions actions;
  // The field number is passed by reference, so the hook can change where the form goes next.
  // Leaving field 1 sets it to 2, and the form moves on to field 3. The values can be changed too:
  // "rec" replaces the X just typed.
  actions.recalc = [&](std::vector<std::string>& values, int& field) {
    left.push_back(field);
    // The first time field 1 is left the form moves on from field 2.
    if (left.size() == 1) field = 2;
    if (field == 2) values[0] = "rec";
  };
  // Fields count from 1, so this is the last of the three.
  actions.picked_field = 3;
  std::vector<int> picks;
  std::vector<int> opening_keys;
  actions.pick = [&](const std::string& value, int row, int column, int opening_key) {
    picks.push_back(row * 100 + column);
    opening_keys.push_back(opening_key);
    // The picker reports how it ended through KeyCode; after Enter the form goes on, here round to
    // field 1.
    run.tk.KeyCode = kKeyEnter;
    return value + "!";
  };
  EXPECT_TRUE(FormDialog(run.tk, run.labels, run.values, actions));
  // Field 1 typed, field 3 picked (a letter opens the picker), field 1
  // passed with Down, field 2 typed and saved.
  EXPECT_EQ(left, (std::vector<int>{1, 3, 1, 2}));
  EXPECT_EQ(picks, (std::vector<int>{9 * 100 + 41}));
  EXPECT_EQ(opening_keys, (std::vector<int>{'q'}));
  EXPECT_EQ(run.values, (std::vector<std::string>{"rec", "Ybb", "ccc!"}));
  EXPECT_TRUE(run.console.ScriptDone());
}

// Right, F2 and Ins open the picker as Enter, and are its first key; other
// keys pass the field by without opening it.
TEST(FormDialogTest, TheKeyThatOpensThePickerIsHandedToIt) {
  struct Case {
    std::string key;
    int opening_key;
    int first_key;  // what the picker reads first, 0 for nothing
  };
  const Case cases[] = {
      {"<Enter>", kKeyEnter, 0},         {"7", '7', 0},
      {"<Right>", kKeyEnter, kKeyRight}, {"<F2>", kKeyEnter, kKeyF2},
      {"<Ins>", kKeyEnter, kKeyIns},
  };
  for (const Case& c : cases) {
    FormRun run(c.key + "<F5>");
    run.actions.picked_field = 1;
    std::vector<int> opened;
    run.actions.pick = [&](const std::string& value, int, int, int opening_key) {
      opened.push_back(opening_key);
      // PollKey gives 0 while it has no key, so the loop waits for the first real one.
      int first = 0;
      do first = run.console.PollKey();
      while (first == 0);
      // F5 came next in the script: hand it back as the picker does.
      if (first == kKeyF5) run.console.PushKey(kKeyF5);
      opened.push_back(first == kKeyF5 ? 0 : first);
      run.tk.KeyCode = kKeyEnter;
      return value;
    };
    EXPECT_TRUE(run.Run()) << c.key;
    EXPECT_EQ(opened, (std::vector<int>{c.opening_key, c.first_key})) << c.key;
  }
}

// Each typed field is edited by the rules its value gets as it is entered.
TEST(FormDialogTest, TypedFieldsAreEditedByTheFormsRules) {
  FormRun run("1a2<Enter>1a2<Enter>1a2<F5>");
  run.values = {"    ", "    ", "   0.00"};
  std::vector<std::string> asked;
  run.actions.rules = [&](const std::string& value) {
    asked.push_back(value);
    // The value was stored just before, so size 1 means the first field. The same keys then give
    // "1a2 " as text, "  12" as a tidied integer without the letter, and "  12.00" as a tidied
    // amount.
    if (asked.size() == 1) return FieldRules{.mode = EditMode::Text};
    if (asked.size() == 2) return FieldRules{.mode = EditMode::Integer, .tidy = true};
    return FieldRules{.mode = EditMode::Amount, .tidy = true};
  };
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(asked, (std::vector<std::string>{"    ", "    ", "   0.00"}));
  EXPECT_EQ(run.values, (std::vector<std::string>{"1a2 ", "  12", "  12.00"}));
}

// Without rules a field is edited as its text shows, untidied, whatever
// column a grid left behind.
TEST(FormDialogTest, UnsetRulesFollowTheFieldsText) {
  FormRun run("1a2<Enter>1a2<Enter>1a2<F5>");
  // Column 4 is the grid's amount column, and the form must not take its rules from it. Three
  // blanks are still edited as text and four as an integer, and "12" typed over "   0.00" stays
  // where it was typed, as "12 0.00".
  run.tk.CurrentColumn = 4;
  run.values = {"   ", "    ", "   0.00"};
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values, (std::vector<std::string>{"1a2", "12  ", "12 0.00"}));
}

}  // namespace
}  // namespace tripex
