/*
 * Drives the multi-line text box editor with scripted keys and checks how it breaks text into
 * lines, moves words between them, steers the cursor and joins the lines again on Enter. Most of
 * the checks go through Edit, which replays one script twice: once stopping in mid-edit to read
 * the screen and cursor, and once ending with Enter to get the text. The tables list a starting
 * text, the keys, the box lines expected and the joined result. The remaining tests build a
 * fixture themselves to look at the frame, cancelling, the restored screen or a box without width.
 */
#include "ui/text_box_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "ui_test_support.h"

namespace tripex {
namespace {

using ui_test::FillPattern;
using ui_test::RowText;
using ui_test::UiFixture;
using ui_test::VideoBytes;

// The trip description's box.
constexpr int kTop = 10;
constexpr int kLeft = 8;
constexpr int kBottom = 14;
// Both edges belong to the box, so a line holds 70 - 8 + 1 = 63 characters. The frame is drawn one
// cell outside, in columns 7 and 71 and rows 9 and 15.
constexpr int kRight = 70;
constexpr int kRows = kBottom - kTop + 1;

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string Letters(char letter, int count) {
  return std::string(static_cast<std::size_t>(count), letter);
}

// Nine-character words "w00abcdef", "w01abcdef", ...: six of them and their
// blanks make 60 characters, so each box line holds exactly six.
std::string Word(int i) {
  // Two digits are built by hand, which holds for 0 to 99; a larger number would give a character
  // beyond '9'.
  return "w" + std::string(1, static_cast<char>('0' + i / 10)) +
         std::string(1, static_cast<char>('0' + i % 10)) + "abcdef";
}

std::string Words(int first, int last) {
  std::string text;
  // The blank goes before each word but the first, so the text has none at its end: Words(0, 5) is
  // 59 characters. A seventh word would need 69 and cannot fit in 63.
  for (int i = first; i <= last; ++i) text += (i > first ? " " : "") + Word(i);
  return text;
}

// 31 words: 309 characters and a trailing blank, one word more than five lines hold.
const std::string kLongDescription = Words(0, 30) + " ";

TextBoxResult RunBox(UiFixture& fixture, const std::string& text) {
  return TextBoxEditor(fixture.tk, text, kTop, kLeft, kBottom, kRight);
}

// What the box shows while editing, after the keys, and what Enter then gives.
struct Outcome {
  std::vector<std::string> lines;  // the box rows, trailing blanks removed
  int row = 0;
  int column = 0;
  // The cursor's shape tells the typing mode: its first scan line is 0 in insert mode and 6 when
  // overtyping.
  int cursor_first_line = 0;
  bool cursor_visible = false;
  std::string result;
};

// Two runs are needed because the editor puts the old screen back when it returns, so the box can
// be read only while it is still waiting. The second run starts on a fresh fixture with the same
// keys, and only Enter is added.
Outcome Edit(const std::string& text, const std::string& keys) {
  Outcome outcome;
  {
    // The script runs out with the editor waiting for the next key.
    UiFixture fixture(keys);
    // The exception leaves the editor without its normal ending, so the box and the cursor are
    // still there to be read.
    EXPECT_THROW(RunBox(fixture, text), ScriptEnded);
    for (int row = kTop; row <= kBottom; ++row) {
      outcome.lines.push_back(TrimRight(RowText(fixture.tk.Video(), row, kLeft, kRight)));
    }
    outcome.row = fixture.console.CursorRow();
    outcome.column = fixture.console.CursorColumn();
    outcome.cursor_first_line = fixture.console.CursorFirstLine();
    outcome.cursor_visible = fixture.console.CursorVisible();
  }
  UiFixture fixture(keys + "<Enter>");
  const TextBoxResult result = RunBox(fixture, text);
  EXPECT_TRUE(result.accepted);
  outcome.result = result.text;
  return outcome;
}

// Lets a test name only the leading lines: the rest of the five are filled with empty strings,
// which is what a blank row gives after trimming. More than five lines would be cut off here.
std::vector<std::string> BoxLines(std::vector<std::string> lines) {
  lines.resize(kRows);
  return lines;
}

// Letters beyond ASCII are typed as their code page 437 characters, in
// insert mode and over the text, and shown as typed.
TEST(TextBoxEditor, TakesCodePage437LettersBeyondAscii) {
  // Home returns to the R and Ins switches to overtyping, so the last letter typed replaces it
  // instead of moving the text along.
  const Outcome inserted = Edit("", "Réunion à Montréal, ½ £<Home><Ins>Ü");
  // The literal is split after \x82 because the a that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(inserted.result,
            "\x9a\x82union \x85 Montr\x82"
            "al, \xab \x9c");
  EXPECT_EQ(inserted.lines[0], inserted.result);
}

TEST(TextBoxEditor, OpensWithFrameTitleClockAndBlockCursorOnTopLine) {
  // No key yet: the clock is already on the frame.
  UiFixture fixture("", DateTime{2026, 3, 14, 9, 5, 7});
  EXPECT_THROW(RunBox(fixture, "Client visit"), ScriptEnded);
  VideoMemory& video = fixture.tk.Video();
  const ColourScheme& colours = fixture.tk.Colours;

  // In code page 437 these are the corners and sides of a frame with single horizontal and double
  // vertical lines: 214 and 183 on top, 186 at the sides, 211 and 189 below.
  EXPECT_EQ(video.Char(9, 7), 214);
  EXPECT_EQ(video.Char(9, 71), 183);
  EXPECT_EQ(video.Char(12, 7), 186);
  EXPECT_EQ(video.Char(12, 71), 186);
  EXPECT_EQ(video.Char(15, 7), 211);
  EXPECT_EQ(video.Char(15, 71), 189);
  EXPECT_EQ(RowText(video, 9, 11, 38), "Enter to Save, Esc To Cancel");
  EXPECT_EQ(video.Attr(9, 11), colours.frame);
  EXPECT_EQ(RowText(video, 15, 61, 68), "09:05:07");
  EXPECT_EQ(video.Attr(15, 61), colours.normal);

  EXPECT_EQ(TrimRight(RowText(video, 10, kLeft, kRight)), "Client visit");
  // The line with the cursor is highlighted over its full width, also beyond the end of its text;
  // the lines below keep the normal colour.
  EXPECT_EQ(video.Attr(10, kLeft), colours.highlight);
  EXPECT_EQ(video.Attr(10, kRight), colours.highlight);
  EXPECT_EQ(video.Attr(11, kLeft), colours.normal);
  EXPECT_EQ(video.Attr(14, kRight), colours.normal);

  EXPECT_EQ(fixture.console.CursorRow(), 10);
  EXPECT_EQ(fixture.console.CursorColumn(), kLeft);
  EXPECT_TRUE(fixture.console.CursorVisible());
  EXPECT_EQ(fixture.console.CursorFirstLine(), 0);
  EXPECT_EQ(fixture.console.CursorLastLine(), 7);
}

TEST(TextBoxEditor, LongDescriptionSpreadsOverFiveLinesAndDropsTheOverflow) {
  // Five lines of six words take w00 to w29. The last word, w30, is neither shown nor returned
  // when Enter is pressed straight away, though a deletion on the bottom line can still bring part
  // of it in.
  const Outcome outcome = Edit(kLongDescription, "");
  EXPECT_EQ(outcome.lines,
            BoxLines({Words(0, 5), Words(6, 11), Words(12, 17), Words(18, 23), Words(24, 29)}));
  EXPECT_EQ(outcome.result, Words(0, 29));
}

struct OpenCase {
  std::string text;
  std::vector<std::string> lines;
  std::string result;
};

TEST(TextBoxEditor, OpeningBreaksEachLineAfterItsLastBlankWithinTheWidth) {
  // At 70 characters this is seven more than the width, so the second line gets 0123456 cut from
  // the same word.
  const std::string long_word = Repeat("0123456789", 7);
  // In the first case the 30 letters, a blank and 32 letters fill 63 columns, but the last blank
  // within them is the 31st character, so the break comes there. In the second case the blank
  // itself is the 63rd and stays on the first line.
  const std::vector<OpenCase> cases = {
      // The B word would end exactly at 63, but the blank after it lies beyond.
      {Letters('A', 30) + " " + Letters('B', 32) + " xyz",
       {Letters('A', 30), Letters('B', 32) + " xyz"},
       Letters('A', 30) + " " + Letters('B', 32) + " xyz"},
      {Letters('A', 62) + " xyz", {Letters('A', 62), "xyz"}, Letters('A', 62) + " xyz"},
      // A word wider than the box is cut at the width and joined back whole.
      {long_word, {long_word.substr(0, 63), long_word.substr(63)}, long_word},
      {"Trade fair   ", {"Trade fair"}, "Trade fair"},
      {"", {}, ""},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome outcome = Edit(c.text, "");
    EXPECT_EQ(outcome.lines, BoxLines(c.lines));
    EXPECT_EQ(outcome.result, c.result);
  }
}

// The row and column are the screen position of the cursor after the last key, counted from 1, not
// an offset into the text.
struct EditCase {
  std::string name;
  std::string text;
  std::string keys;
  std::vector<std::string> lines;
  int row;
  int column;
  std::string result;
};

void CheckEdits(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Edit(c.text, c.keys);
    EXPECT_EQ(outcome.lines, BoxLines(c.lines));
    EXPECT_EQ(outcome.row, c.row);
    EXPECT_EQ(outcome.column, c.column);
    EXPECT_EQ(outcome.result, c.result);
  }
}

TEST(TextBoxEditor, InsertingIntoAFullLinePushesItsLastWordDown) {
  const std::string a40 = Letters('A', 40);
  const std::string b20 = Letters('B', 20);
  const std::string full = a40 + " " + b20 + " CCCCC DDDDD";  // line 1 holds 62
  // End lands on the line's last character, here the blank at offset 61, and two steps left reach
  // offset 59. The B word starts at 41, so xy goes in after 18 of its letters. When the word moves
  // down the cursor goes with it, to offset 18 + 2 = 20 of the next line.
  const std::string b_edited = Letters('B', 18) + "xyBB";
  CheckEdits({
      {"cursor stays before the moved word",
       full,
       "xy",
       {"xy" + a40, b20 + " CCCCC DDDDD"},
       10,
       kLeft + 2,
       "xy" + a40 + " " + b20 + " CCCCC DDDDD"},
      {"cursor follows the word it is in",
       full,
       "<End><Left><Left>xy",
       {a40, b_edited + " CCCCC DDDDD"},
       11,
       kLeft + 20,
       a40 + " " + b_edited + " CCCCC DDDDD"},
      // The pushed word ended its line; it stays apart from the next line's text.
      {"pushed word keeps its blank",
       "hello",
       "<Down>world<Up><Home>" + Letters('x', 57) + " ",
       {Letters('x', 57), "hello world"},
       10,
       kLeft + 58,
       Letters('x', 57) + " hello world"},
  });
}

TEST(TextBoxEditor, DeletingPullsWordsUpWhileTheyFit) {
  const std::string a40 = Letters('A', 40);
  const std::string b20 = Letters('B', 20);
  const std::string e50 = Letters('E', 50);
  // The 41 steps pass the 40 letters and their blank, and the 21 deletions take the B word with
  // the blank after it. Then CCCCC and DDDDD fit, making 52 characters, but 50 more do not.
  const std::string delete_b = Repeat("<Right>", 41) + Repeat("<Del>", 21);
  // Del on the bottom line removes the w of w24 and leaves 58 characters. With a separating blank
  // there is room for four more, so only w30a comes in from the overflow: unlike the lines above,
  // this one takes part of a word.
  const std::string last_line = Words(24, 29).substr(1) + " " + Word(30).substr(0, 4);
  CheckEdits({
      {"words one at a time",
       a40 + " " + b20 + " CCCCC DDDDD " + e50,
       delete_b,
       {a40 + " CCCCC DDDDD", e50},
       10,
       kLeft + 41,
       a40 + " CCCCC DDDDD " + e50},
      {"a single word whole",
       a40 + " " + b20 + " EEEEEEEEEE",
       delete_b,
       {a40 + " EEEEEEEEEE"},
       10,
       kLeft + 41,
       a40 + " EEEEEEEEEE"},
      // The separating blank counts: 52 + 1 + 11 would pass the width.
      {"blank counted, no fit",
       Letters('A', 53),
       "<Down>BBBBBBBBBB CCC<Up><Del>",
       {Letters('A', 52), "BBBBBBBBBB CCC"},
       10,
       kLeft + 14,
       Letters('A', 52) + " BBBBBBBBBB CCC"},
      {"blank counted, exact fit",
       Letters('A', 53),
       "<Down>BBBBBBBBBB CCC<Up><Del><Del>",
       {Letters('A', 51) + " BBBBBBBBBB", "CCC"},
       10,
       kLeft + 14,
       Letters('A', 51) + " BBBBBBBBBB CCC"},
      {"into an empty line without a blank",
       "abc",
       "<Down><Down>def<Up><Up><End><Del>",
       {"ab", "def"},
       10,
       kLeft + 2,
       "ab def"},
      {"bottom line takes from the overflow",
       kLongDescription,
       Repeat("<Down>", 4) + "<Del>",
       {Words(0, 5), Words(6, 11), Words(12, 17), Words(18, 23), last_line},
       14,
       kLeft,
       Words(0, 23) + " " + last_line},
  });
}

// A line cut inside a word joins the next line without a blank, also after
// edits around the cut; a line end the text already had stays a word break.
TEST(TextBoxEditor, WordsCutAtTheWidthStayWhole) {
  struct Case {
    std::string name;
    std::string text;
    std::string keys;
    std::vector<std::string> lines;
    std::string result;
  };
  const std::string w = Repeat("0123456789", 7);
  // 200 characters make three full lines of 63 and one of 11.
  const std::string w200 = Repeat("0123456789", 20);
  // Two full lines and a single character, so that one Del empties the third line. The two pieces
  // left must still join without a blank.
  const std::string w127 = w200.substr(0, 127);
  const std::string a62 = Letters('A', 62);
  // Where the break comes from decides the join. A word cut on opening returns whole, but a y
  // typed after 63 letters starts a new line as a word of its own, so its result has a blank. In
  // the deleting case the first Del leaves 62 characters, too many for the cut-off 3 and its
  // blank; after the second they fill the width exactly and the 3 moves up.
  const std::vector<Case> cases = {
      {"opened and accepted",
       w200,
       "",
       {w200.substr(0, 63), w200.substr(63, 63), w200.substr(126, 63), w200.substr(189)},
       w200},
      {"typed in front", w, "x", {("x" + w).substr(0, 63), ("x" + w).substr(63)}, "x" + w},
      {"a blank typed into the word",
       w,
       Repeat("<Right>", 30) + " ",
       {w.substr(0, 30), w.substr(30)},
       w.substr(0, 30) + " " + w.substr(30)},
      {"deleting pulls the word's end up",
       w.substr(0, 64) + " end",
       "<End><Del><Del>",
       {w.substr(0, 61) + "3", "end"},
       w.substr(0, 61) + "3 end"},
      {"the last piece deleted",
       w127,
       "<Down><Down><Del>",
       {w127.substr(0, 63), w127.substr(63, 63)},
       w127.substr(0, 126)},
      {"typing on past the width",
       "",
       Letters('z', 63) + "y",
       {Letters('z', 63), "y"},
       Letters('z', 63) + " y"},
      {"pushed over a word break",
       a62 + " hello",
       "<End>x",
       {a62 + "x", " hello"},
       a62 + "x hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Edit(c.text, c.keys);
    EXPECT_EQ(outcome.lines, BoxLines(c.lines));
    EXPECT_EQ(outcome.result, c.result);
  }
}

// Emptying a line sends the cursor to the last character of the line above, offset 10 in "hello
// world", and that character must survive the same key press. On the top line there is nowhere to
// go, so the cursor stays in the first column.
TEST(TextBoxEditor, DelOnAOneCharacterLineLosesOnlyThatCharacter) {
  CheckEdits({
      {"Del past the end",
       "hello world",
       "<Down>q<Del>",
       {"hello world"},
       10,
       kLeft + 10,
       "hello world"},
      {"Del on the character",
       "hello world",
       "<Down>q<Left><Del>",
       {"hello world"},
       10,
       kLeft + 10,
       "hello world"},
      {"Backspace", "hello world", "<Down>q<BS>", {"hello world"}, 10, kLeft + 10, "hello world"},
      {"lines below pull up",
       "hello world",
       "<Down>q<Down>zz<Up><Del>",
       {"hello world", "zz"},
       10,
       kLeft + 10,
       "hello world zz"},
      // An empty line has nothing to lose: the step up deletes above.
      {"already empty line",
       "hello world",
       "<Down><Del>",
       {"hello worl"},
       10,
       kLeft + 10,
       "hello worl"},
      {"top line", "a", "<Del>", {}, 10, kLeft, ""},
  });
}

TEST(TextBoxEditor, CursorKeys) {
  const std::string two_lines = Letters('A', 40) + " " + Letters('B', 30);  // 41 and 30
  struct Case {
    std::string text;
    std::string keys;
    int row;
    int column;
  };
  // Up from the top line and Down from the bottom one go round to the other end. Down pulls the
  // cursor back to the last character of a shorter line: from offset 40 it lands on 29. Home goes
  // to the start of the whole box, and a second End goes on to the end of the next line.
  const std::vector<Case> cases = {
      {kLongDescription, "<Right><Right><Up>", 14, kLeft + 2},
      {kLongDescription, "<Right>" + Repeat("<Down>", 5), 10, kLeft + 1},
      {kLongDescription, "<Down><Down><Up>", 11, kLeft},
      {kLongDescription, "<Down><Left>", 10, kLeft + 59},
      {kLongDescription, "<Left><Home>", 10, kLeft},
      {kLongDescription, "<Right><Home>", 10, kLeft},
      {kLongDescription, "<Down><Home>", 10, kLeft},
      {kLongDescription, "<End>", 10, kLeft + 59},
      {kLongDescription, "<End><End>", 11, kLeft + 59},
      {kLongDescription, "<End><Right>", 11, kLeft},
      // Right at the end of the bottom line adds blanks up to the width.
      {kLongDescription, Repeat("<Down>", 4) + "<End><Right>", 14, kLeft + 60},
      {kLongDescription, Repeat("<Down>", 4) + "<End>" + Repeat("<Right>", 9), 14, kRight},
      {two_lines, "<End><Down>", 11, kLeft + 29},
      {two_lines, "<End><End><Up>", 10, kLeft + 29},
      {"hello", "<Right><Right><Down>", 11, kLeft},
      // Just past the width the cursor goes on to the next line; on the bottom
      // line it stays on the last column.
      {Letters('A', 63), "<Ins><End>x", 11, kLeft},
      {"", "<Up><Ins>" + Letters('z', 63), 14, kRight},
      {"", "<Up>" + Letters('z', 63), 14, kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Outcome outcome = Edit(c.text, c.keys);
    EXPECT_EQ(outcome.row, c.row);
    EXPECT_EQ(outcome.column, c.column);
  }
}

TEST(TextBoxEditor, OvertypingTheLastColumnShowsTheCharacterOnTheLineLeft) {
  // The first line is 30 + 1 + 31 characters and a blank, exactly 63, so End stands on the last
  // column and Z replaces the blank. The cursor then moves on to row 11, yet the Z must still
  // appear on row 10.
  const std::string text = Letters('a', 30) + " " + Letters('b', 31) + " ccc";
  const Outcome outcome = Edit(text, "<Ins><End>Z");
  EXPECT_EQ(outcome.lines, BoxLines({Letters('a', 30) + " " + Letters('b', 31) + "Z", "ccc"}));
  EXPECT_EQ(outcome.row, 11);
  EXPECT_EQ(outcome.column, kLeft);
}

TEST(TextBoxEditor, DelFarPastTheEndStepsBackWithoutDeleting) {
  // Up from the top line's end keeps X = 40 on the bottom line "ab".
  const Outcome outcome = Edit(Letters('a', 40), "<Up>ab<Down><End><Up><Del>");
  EXPECT_EQ(outcome.lines[4], "ab");
  EXPECT_EQ(outcome.row, 14);
  EXPECT_EQ(outcome.column, kLeft + 38);
  // Directly past the end, Del does remove the last character, in contrast to the case above,
  // where the cursor was far beyond it.
  EXPECT_EQ(Edit("", "<Up>ab<Del>").lines[4], "a");
}

TEST(TextBoxEditor, RightAddsBlanksThatTypingKeeps) {
  // The empty top line gives the leading blank.
  EXPECT_EQ(Edit("", Repeat("<Down>", 4) + "<Right><Right><Right>z").result, "    z");
  EXPECT_EQ(Edit("abc", "<Right><Right><Right><Right>").result, "abc");
}

TEST(TextBoxEditor, OvertypeAndBackspace) {
  struct Case {
    std::string keys;
    std::string result;
  };
  // Insert mode closes the gap on Backspace, so with the cursor on c "abc" becomes "ac";
  // overtyping leaves a blank there and gives "a c". At the very start Backspace changes nothing.
  // Pressing Ins twice is back in insert mode, where x goes in before the c.
  const std::vector<Case> cases = {
      {"<Ins><End>x", "abx"},       {"<Ins>xy", "xyc"},   {"<Ins><End><Right>x", "abcx"},
      {"<Ins><End><BS>", "a c"},    {"<Ins><BS>", "abc"}, {"<Ins><Down><BS>", " bc"},
      {"<Ins><Ins><End>x", "abxc"}, {"<End><BS>", "ac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Edit("abc", c.keys).result, c.result);
  }
  const Outcome overtype = Edit("abc", "<Ins>");
  EXPECT_EQ(overtype.cursor_first_line, 6);
  EXPECT_TRUE(overtype.cursor_visible);
  EXPECT_EQ(Edit("abc", "<Ins><Ins>").cursor_first_line, 0);
}

TEST(TextBoxEditor, JoinsLinesWithOneBlankWhereNeeded) {
  struct Case {
    std::string text;
    std::string keys;
    std::string result;
  };
  // A blank is added only if the line above does not end in one, and blanks already typed are
  // kept. Empty lines in between add nothing, but an empty top line gives one blank. The byte
  // 0xFF, a blank-looking character in code page 437, counts as a blank, so none is added after
  // it.
  const std::vector<Case> cases = {
      {"", "abc <Down>def", "abc def"},
      {"", "abc<Down>def", "abc def"},
      {"", "abc<Down><Down>def", "abc def"},
      {"", "ab  <Down>cd", "ab  cd"},
      {"", "<Down>def", " def"},
      {"abc\xff", "<Down>def",
       "abc\xff"
       "def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Edit(c.text, c.keys).result, c.result);
  }
}

TEST(TextBoxEditor, EscCancelsEnterAccepts) {
  UiFixture cancel("<End>x<Esc>");
  EXPECT_FALSE(RunBox(cancel, "trip to Oslo").accepted);
  UiFixture accept("<End>x<Enter>");
  const TextBoxResult accepted = RunBox(accept, "trip to Oslo");
  EXPECT_TRUE(accepted.accepted);
  // End stands on the final o, not behind it, so the x is inserted before that letter.
  EXPECT_EQ(accepted.text, "trip to Oslxo");
}

TEST(TextBoxEditor, LeavesTheScreenExactlyAsFound) {
  for (const std::string ending : {"<Enter>", "<Esc>"}) {
    SCOPED_TRACE(ending);
    // The keys take the editor through typing, deleting, overtyping and a run of 70 letters that
    // passes the width, so the box is redrawn in several ways before it closes. The pattern
    // beneath would show a cell that was not put back.
    UiFixture fixture("abc<Down>de<Del><Ins>xy<Up>" + Repeat("z", 70) + ending);
    FillPattern(fixture.tk.Video());
    const std::vector<std::uint8_t> before = VideoBytes(fixture.tk.Video());
    RunBox(fixture, kLongDescription);
    EXPECT_EQ(VideoBytes(fixture.tk.Video()), before);
    EXPECT_TRUE(fixture.tk.ScreenSave.empty());
    EXPECT_FALSE(fixture.console.CursorVisible());
  }
}

TEST(TextBoxEditor, ZeroWidthReturnsAtOnceWithoutDrawing) {
  UiFixture fixture("abc<Enter>");
  FillPattern(fixture.tk.Video());
  const std::vector<std::uint8_t> before = VideoBytes(fixture.tk.Video());
  // A right edge one less than the left makes the width zero. The text given is not handed back:
  // the result is empty and not accepted, so a caller must look at accepted before using it. The
  // keys also stay unread for whatever comes next.
  const TextBoxResult result = TextBoxEditor(fixture.tk, "hello", kTop, kLeft, kBottom, kLeft - 1);
  EXPECT_EQ(result.text, "");
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(VideoBytes(fixture.tk.Video()), before);
  EXPECT_FALSE(fixture.console.ScriptDone());
  EXPECT_TRUE(fixture.tk.ScreenSave.empty());
}

}  // namespace
}  // namespace tripex
