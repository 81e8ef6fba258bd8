/*
 * Drives MessageBox and InputBox on a scripted console and checks the box while it is up and the
 * screen after it has gone. The console keeps a copy of video memory at each wait in wait_screens
 * and at each key poll in poll_screens, and those copies are how a box that has already been
 * removed can still be examined. Most tests fill the screen first, save its bytes, make the call
 * and compare again, so a box that is not fully taken down shows as a difference. An empty
 * ScreenSave afterwards means the saved screen was used up as well.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace tripex {
namespace {

using ui_test::FillPattern;
using ui_test::RowText;
using ui_test::ScreenText;
using ui_test::UiFixture;
using ui_test::VideoBytes;

TEST(MessageBoxTest, CentredBoxShownForItsSecondsThenGone) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());
  // 28 characters and 16 exclamation marks make 44, an even width. Half of it is 22, so the left
  // border falls in column 40 - 22 = 18 and the right one in 18 + 44 + 1 = 63.
  const std::string text = "Error 2 Opening ABCD0001.EXP" + std::string(16, '!');
  ASSERT_EQ(text.size(), 44u);

  MessageBox(f.tk, text, 2);

  // Time is counted in clock ticks, 18 to the second, so 2 seconds come to 36.
  EXPECT_EQ(f.console.Ticks(), 36u);
  EXPECT_EQ(VideoBytes(f.tk.Video()), before);
  EXPECT_TRUE(f.tk.ScreenSave.empty());

  // ASSERT rather than EXPECT: it leaves the test at once, so wait_screens[0] is not read from an
  // empty vector.
  ASSERT_EQ(f.console.wait_screens.size(), 1u);
  const VideoMemory& shown = f.console.wait_screens[0];
  // Text in columns 19-62, box from 18 to 63.
  EXPECT_EQ(RowText(shown, 12, 18, 63), "\xBA" + text + "\xBA");
  // The escapes are the code page 437 line-drawing bytes: single lines across, double lines down,
  // as the literals of the next test show them.
  EXPECT_EQ(RowText(shown, 11, 18, 63), "\xD6" + std::string(44, '\xC4') + "\xB7");
  EXPECT_EQ(RowText(shown, 13, 18, 63), "\xD3" + std::string(44, '\xC4') + "\xBD");
  EXPECT_EQ(shown.Attr(12, 19), f.tk.Colours.normal);
  EXPECT_EQ(shown.Attr(12, 62), f.tk.Colours.normal);
  EXPECT_EQ(shown.Attr(12, 18), f.tk.Colours.frame);
  EXPECT_EQ(shown.Attr(11, 40), f.tk.Colours.frame);
  // Outside the box the screen is untouched.
  EXPECT_EQ(shown.Char(12, 17), f.tk.Video().Char(12, 17));
  EXPECT_EQ(shown.Char(12, 64), f.tk.Video().Char(12, 64));
  EXPECT_EQ(shown.Char(10, 30), f.tk.Video().Char(10, 30));
}

// Six characters put the borders in columns 40 - 3 = 37 and 37 + 6 + 1 = 44.
TEST(MessageBoxTest, ShortMessageIsCentredToo) {
  UiFixture f;
  MessageBox(f.tk, "Saved!", 1);
  ASSERT_EQ(f.console.wait_screens.size(), 1u);
  EXPECT_EQ(ScreenText(f.console.wait_screens[0], 11, 37, 13, 44),
            "╓──────╖\n"
            "║Saved!║\n"
            "╙──────╜\n");
}

// With no seconds to wait there is no wait screen to look at. What can be checked is that no tick
// went by and that the screen came back.
TEST(MessageBoxTest, ZeroSecondsOnlyFlashes) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());
  MessageBox(f.tk, "Creating ABCD0001.EXP", 0);
  EXPECT_EQ(f.console.Ticks(), 0u);
  EXPECT_TRUE(f.console.wait_screens.empty());
  EXPECT_EQ(VideoBytes(f.tk.Video()), before);
}

// A message longer than a row (a command's, the system's) is shown whole:
// wrapped at blanks into a box of as many rows as it needs, centred, and no
// taller than the screen.
TEST(MessageBoxTest, OverlongMessageIsWrappedIntoRowsOfItsOwn) {
  std::string letters;
  // 100 letters without a blank cannot be wrapped at a word's end, so they are cut after 76 and
  // the other 24 go to a second row.
  for (int i = 0; i < 100; ++i) letters += static_cast<char>('A' + i % 26);
  const std::string lp =
      "lp: Error - PRINTER environment variable names default destination that does not exist.";
  std::string many;
  for (int i = 0; i < 30; ++i) many += std::string(70, 'w') + " ";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
    int top;  // first row of text
  };
  // A row holds 76 characters. The first row of lp's error is exactly that long, so "not" starts
  // the second and the blank between them is dropped. Text is centred on row 12: one or two rows
  // start there, three start on 11. Centring 23 rows would start them on 1 with the border on row
  // 0, so they start on 2 and the borders take rows 1 and 25; the last 7 of the 30 words are not
  // shown.
  const Case cases[] = {
      {"76 characters, one row", std::string(76, 'x'), {std::string(76, 'x')}, 12},
      {"lp's error",
       lp,
       {"lp: Error - PRINTER environment variable names default destination that does",
        "not exist."},
       12},
      {"a word longer than a row", letters, {letters.substr(0, 76), letters.substr(76)}, 12},
      {"three rows",
       std::string(50, 'a') + " " + std::string(50, 'b') + " " + std::string(50, 'c'),
       {std::string(50, 'a'), std::string(50, 'b'), std::string(50, 'c')},
       11},
      {"more than the screen holds", many, std::vector<std::string>(23, std::string(70, 'w')), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiFixture f;
    FillPattern(f.tk.Video());
    const auto before = VideoBytes(f.tk.Video());
    MessageBox(f.tk, c.text, 2);
    EXPECT_EQ(f.console.Ticks(), 36u);
    EXPECT_EQ(VideoBytes(f.tk.Video()), before);
    EXPECT_TRUE(f.tk.ScreenSave.empty());
    ASSERT_EQ(f.console.wait_screens.size(), 1u);
    const VideoMemory& shown = f.console.wait_screens[0];
    std::size_t width = 0;
    for (const std::string& row : c.rows) width = std::max(width, row.size());
    const int n = static_cast<int>(width);
    // The widest row sets the box. 76 gives left border 40 - 38 = 2 and right border 79; 50 gives
    // 15 and 66.
    const int left = 40 - n / 2;
    const int count = static_cast<int>(c.rows.size());
    EXPECT_EQ(RowText(shown, c.top - 1, left, left + n + 1),
              "\xD6" + std::string(width, '\xC4') + "\xB7");
    // Shorter rows are filled with blanks up to the widest: "not exist." has 10 characters and
    // gets 66 more.
    for (int r = 0; r < count; ++r) {
      const std::string& row = c.rows[static_cast<std::size_t>(r)];
      EXPECT_EQ(RowText(shown, c.top + r, left, left + n + 1),
                "\xBA" + row + std::string(width - row.size(), ' ') + "\xBA")
          << "row " << r;
      EXPECT_EQ(shown.Attr(c.top + r, left + 1), f.tk.Colours.normal);
    }
    EXPECT_EQ(RowText(shown, c.top + count, left, left + n + 1),
              "\xD3" + std::string(width, '\xC4') + "\xBD");
    // Above and beside the box the screen is untouched.
    if (c.top > 2) {
      EXPECT_EQ(shown.Char(c.top - 2, 40), f.tk.Video().Char(c.top - 2, 40));
    }
    if (left > 1) {
      EXPECT_EQ(shown.Char(c.top, left - 1), f.tk.Video().Char(c.top, left - 1));
    }
  }
}

// The pushed y is read before the scripted x. Had the message box polled for keys during its wait,
// one of them would be missing here.
TEST(MessageBoxTest, KeysWaitingDuringTheMessageStayForTheNextReader) {
  UiFixture f("x");
  f.console.PushKey('y');
  MessageBox(f.tk, "Printed", 1);
  EXPECT_EQ(PollKey(f.tk), 'y');
  EXPECT_EQ(PollKey(f.tk), 'x');
}

// The prompt has 19 characters and the interior 21, while the field takes just the first 4
// columns, 26 to 29. The colours show where each part ends: column 45 on the top row is the first
// border cell after the prompt, column 30 on the field's row the first cell after the field.
TEST(InputBoxTest, BoxIsWideEnoughForThePromptButTheFieldIsNot) {
  UiFixture f("123456<Enter>");
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());

  const std::string result =
      InputBox(f.tk, "    ", "Enter 4 Char Emp ID", 12, 25, {.mode = EditMode::Integer});

  // A 4-character field takes no more than 4 characters: the cursor stays in
  // the last column, so 5 and 6 overtype it.
  EXPECT_EQ(result, "1236");
  EXPECT_EQ(f.tk.KeyCode, 13);
  EXPECT_EQ(VideoBytes(f.tk.Video()), before);
  EXPECT_TRUE(f.tk.ScreenSave.empty());
  EXPECT_FALSE(f.console.CursorVisible());

  // As shown before Enter: interior columns 26-46 (21 wide), borders 25 and 47.
  ASSERT_EQ(f.console.poll_screens.size(), 7u);
  const VideoMemory& shown = f.console.poll_screens.back();
  EXPECT_EQ(ScreenText(shown, 11, 25, 13, 47),
            "╓Enter 4 Char Emp ID──╖\n"
            "║1236                 ║\n"
            "╙─────────────────────╜\n");
  EXPECT_EQ(shown.Attr(11, 26), f.tk.Colours.normal);
  EXPECT_EQ(shown.Attr(11, 45), f.tk.Colours.frame);
  EXPECT_EQ(shown.Attr(12, 26), f.tk.Colours.normal);
  EXPECT_EQ(shown.Attr(12, 30), f.tk.Colours.frame);
  EXPECT_EQ(shown.Char(12, 24), f.tk.Video().Char(12, 24));
  EXPECT_EQ(shown.Char(12, 48), f.tk.Video().Char(12, 48));
}

// The column passed in is that of the left border, so the cursor waits in 25 + 1 = 26.
TEST(InputBoxTest, FieldStartsOneColumnInsideTheBox) {
  UiFixture f("<Enter>");
  InputBox(f.tk, "   ", "Enter Cents/Mile as .000 (1/100)", 12, 25, {.mode = EditMode::Text});
  ASSERT_EQ(f.console.polls.size(), 1u);
  EXPECT_EQ(f.console.polls[0].row, 12);
  EXPECT_EQ(f.console.polls[0].column, 26);
  EXPECT_TRUE(f.console.polls[0].visible);
}

// An unchanged default accepted with Enter would give the same text, so a caller has to look at
// KeyCode to tell a cancel: 27 here, 13 after Enter.
TEST(InputBoxTest, EscGivesBackTheDefault) {
  UiFixture f("ab<Esc>");
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());
  EXPECT_EQ(InputBox(f.tk, "1996", "Change Year?", 12, 25, {.mode = EditMode::Integer}), "1996");
  EXPECT_EQ(f.tk.KeyCode, 27);
  EXPECT_EQ(VideoBytes(f.tk.Video()), before);
}

// Down ends the input like Enter and keeps what was typed, filled to the field's 12 columns.
// KeyCode is then the only sign of which key it was.
TEST(InputBoxTest, EndingKeyIsLeftInKeyCode) {
  UiFixture f("x.txt<Down>");
  EXPECT_EQ(
      InputBox(f.tk, std::string(12, ' '), "Print To File:", 12, 35, {.mode = EditMode::Text}),
      "x.txt       ");
  EXPECT_EQ(f.tk.KeyCode, 80);
}

TEST(InputBoxTest, TheFieldIsEditedByTheGivenRules) {
  struct Case {
    FieldRules rules;
    std::string text;
    std::string result;
  };
  // The same keys, 1a2, go into each field. Text takes all three; Integer and Amount drop the
  // letter. Without tidy the digits stay where they were typed, over the first two columns of "
  // 0.00" in the amount's case. With tidy they are moved to the right, and 12 becomes 12.00 in the
  // same 7 columns.
  const Case cases[] = {
      {{.mode = EditMode::Text}, "    ", "1a2 "},
      {{.mode = EditMode::Integer}, "    ", "12  "},
      {{.mode = EditMode::Integer, .tidy = true}, "    ", "  12"},
      {{.mode = EditMode::Amount}, "   0.00", "12 0.00"},
      {{.mode = EditMode::Amount, .tidy = true}, "   0.00", "  12.00"},
  };
  for (const Case& c : cases) {
    UiFixture f("1a2<Enter>");
    EXPECT_EQ(InputBox(f.tk, c.text, "Rules?", 12, 25, c.rules), c.result) << c.result;
  }
}

}  // namespace
}  // namespace tripex
