/*
 * Checks the routines that paint the 80 by 25 text screen: writing text, drawing boxes, saving and
 * restoring rectangles, scrolling, recolouring, the status line and the backdrop, along with the
 * clock and key polling. A test builds a UiFixture, calls a routine on its toolkit, then reads the
 * cells back from video memory or asks the scripted console what it was told. Rows and columns
 * count from 1, and a cell is a character byte followed by an attribute byte. To show that nothing
 * else changed, a test fills the screen with a pattern and compares it with a copy taken before
 * the call.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/terminal/terminal_colours.h"
#include "table_test.h"
#include "ui_test_support.h"

namespace tripex {

// Failures show what a cell looks like, not its bytes.
static void PrintTo(const TerminalColours& seen, std::ostream* out) {
  *out << "foreground " << seen.foreground << " on " << seen.background
       << (seen.bold ? ", bold" : "") << (seen.reverse ? ", reverse" : "")
       << (seen.underline ? ", underline" : "");
}

namespace {

using ui_test::FillPattern;
using ui_test::RowText;
using ui_test::ScreenText;
using ui_test::UiFixture;
using ui_test::VideoBytes;

// The bar, the grid's current column under it and a menu's hot letters must
// each stand out of what is around them as the terminal shows them: in
// colour, and without colours, where only reverse, underline and bold are
// left. The terminal backend's own rule tells what a cell looks like.
TEST(ColourSchemeTest, TheBarTheCurrentColumnAndHotLettersStandApart) {
  struct Case {
    const char* terminal;
    bool monochrome;
    ColourDepth depth;
  };
  const Case cases[] = {{"no colours", true, ColourDepth::kNone},
                        {"8 colours", false, ColourDepth::kEight},
                        {"16 colours", false, ColourDepth::kSixteen}};
  ForEachCase(cases, &Case::terminal, [&](const Case& c) {
    // The empty script and the default date only fill the places before the monochrome flag. That
    // flag decides which scheme the toolkit holds, so each case needs its own fixture.
    UiFixture f("", DateTime{}, c.monochrome);
    const ColourScheme& scheme = f.tk.Colours;
    const auto seen = [&](std::uint8_t attr) { return TerminalColoursOf(attr, c.depth); };
    // MarkHotLetter works on the attribute already in the cell, so the lambda plants one first and
    // hands back the marked one. The cell at row 3, column 4 is scratch space.
    const auto hot_letter_on = [&](std::uint8_t attr) {
      f.tk.Video().Attr(3, 4) = attr;
      return MarkHotLetter(f.tk, 3, 4);
    };
    EXPECT_NE(seen(scheme.highlight), seen(scheme.normal)) << "the bar on the text";
    EXPECT_NE(seen(scheme.column), seen(scheme.highlight)) << "the current column in the bar";
    EXPECT_NE(seen(scheme.column), seen(scheme.normal)) << "the current column on the text";
    EXPECT_NE(seen(hot_letter_on(scheme.normal)), seen(scheme.normal))
        << "a hot letter in an entry";
    EXPECT_NE(seen(hot_letter_on(scheme.highlight)), seen(scheme.highlight))
        << "a hot letter in the entry under the bar";
    // Leaves only this case's lambda. Comparing foreground with background says nothing where
    // bold, reverse and underline alone tell cells apart.
    if (c.depth == ColourDepth::kNone) return;
    // In colour, every text can be read on its own background.
    for (const std::uint8_t attr :
         {scheme.normal, scheme.highlight, scheme.frame, scheme.column,
          hot_letter_on(scheme.normal), hot_letter_on(scheme.highlight)}) {
      // The braces make the byte an int, since a std::uint8_t would be streamed as a character.
      EXPECT_NE(seen(attr).foreground, seen(attr).background) << "attribute " << int{attr};
    }
  });
}

// An attribute packs the background in its high four bits and the foreground in its low four: 112
// is 0x70, black on light grey, which is reverse video without colours, and 63 is 0x3F, bright
// white on cyan. A fixture built without arguments has a colour display.
TEST(ColourSchemeTest, ToolkitTakesTheSchemeOfItsDisplay) {
  UiFixture mono("", DateTime{}, true);
  EXPECT_EQ(mono.tk.Colours.highlight, 112);
  UiFixture colour;
  EXPECT_EQ(colour.tk.Colours.highlight, 63);
}

TEST(WriteTextTest, PassingColumn80GoesOnAtColumn1OfTheNextRow) {
  UiFixture f;
  // The arguments after the text are row, column and attribute. Here a, b and c take columns 78 to
  // 80 of row 3, and d, e and f columns 1 to 3 of row 4; column 4 must keep the 0x07 it started
  // with.
  WriteText(f.tk, "abcdef", 3, 78, 42);
  EXPECT_EQ(RowText(f.tk.Video(), 3, 78, 80), "abc");
  EXPECT_EQ(RowText(f.tk.Video(), 4, 1, 3), "def");
  EXPECT_EQ(f.tk.Video().Attr(4, 3), 42);
  EXPECT_EQ(f.tk.Video().Attr(4, 4), 0x07);
}

TEST(WriteTextTest, NeverWritesPastTheScreen) {
  UiFixture f;
  FillPattern(f.tk.Video());
  // This copy is patched only in the three cells that may change, so the final comparison catches
  // a stray write in the other 1997.
  auto expected = VideoBytes(f.tk.Video());
  WriteText(f.tk, "XYZ12345", 25, 78, 1);
  EXPECT_EQ(RowText(f.tk.Video(), 25, 78, 80), "XYZ");
  for (int column = 78; column <= 80; ++column) {
    const std::size_t at = VideoMemory::Offset(25, column);
    // The character is taken from the screen because RowText has just checked it. The attribute is
    // set by hand to the 1 given to WriteText, so it is still tested.
    expected[at] = f.tk.Video().Char(25, column);
    expected[at + 1] = 1;
  }
  EXPECT_EQ(VideoBytes(f.tk.Video()), expected);
}

TEST(WriteTextTest, StartAboveTheScreenWritesOnlyTheVisiblePart) {
  UiFixture f;
  // Row 0, column 79 is two cells before the first one.
  WriteText(f.tk, "..ok", 0, 79, 5);
  // The two dots fall on columns 79 and 80 of row 0 and are lost, so the o lands on the first
  // visible cell.
  EXPECT_EQ(RowText(f.tk.Video(), 1, 1, 3), "ok ");
  EXPECT_EQ(f.tk.Video().Attr(1, 1), 5);
}

TEST(DrawBoxTest, FrameAroundABlankInterior) {
  UiFixture f;
  FillPattern(f.tk.Video());
  // The rows given are those of the interior, while the left border stands in the left column
  // itself and the right border one past the right column. So 5, 10, 6, 13 paints rows 4 to 7 and
  // columns 10 to 14, with a blank interior in columns 11 to 13.
  DrawBox(f.tk, 5, 10, 6, 13);
  EXPECT_EQ(ScreenText(f.tk.Video(), 4, 10, 7, 14),
            "╓───╖\n"
            "║   ║\n"
            "║   ║\n"
            "╙───╜\n");
  for (int row = 4; row <= 7; ++row) {
    for (int column = 10; column <= 14; ++column) {
      EXPECT_EQ(f.tk.Video().Attr(row, column), f.tk.Colours.frame) << row << "," << column;
    }
  }
}

TEST(DrawBoxTest, LeftEqualToRightIsTwoColumnsWide) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());
  DrawBox(f.tk, 12, 40, 12, 40);
  EXPECT_EQ(ScreenText(f.tk.Video(), 11, 40, 13, 41),
            "╓╖\n"
            "║║\n"
            "╙╜\n");
  // Nothing beside the two columns changed.
  EXPECT_EQ(f.tk.Video().Char(12, 39), before[VideoMemory::Offset(12, 39)]);
  EXPECT_EQ(f.tk.Video().Char(12, 42), before[VideoMemory::Offset(12, 42)]);
}

TEST(DrawBoxTest, FrameAtTheEdgeIsClipped) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());
  // The top border would lie on row 0, the bottom one on row 26 and the right one in column 81.
  // What remains is the left border in column 75 and five blank interior columns.
  DrawBox(f.tk, 1, 75, 25, 80);
  EXPECT_EQ(RowText(f.tk.Video(), 1, 75, 80), "\xBA     ");
  EXPECT_EQ(RowText(f.tk.Video(), 25, 75, 80), "\xBA     ");
  // The borders off the screen are not wrapped onto other rows.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 74; ++column) {
      const std::size_t at = VideoMemory::Offset(row, column);
      // ASSERT ends the test at the first cell that differs, where EXPECT could report many of the
      // 1850 cells compared.
      ASSERT_EQ(f.tk.Video().Char(row, column), before[at]) << row << "," << column;
      ASSERT_EQ(f.tk.Video().Attr(row, column), before[at + 1]) << row << "," << column;
    }
  }
}

TEST(SaveRectTest, NestedSavesRestoreInLastInFirstOutOrder) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto original = VideoBytes(f.tk.Video());

  // Each save covers the whole of the drawing that follows, borders included: the first box
  // touches rows 2 to 10 and columns 3 to 29. The second save overlaps that box, so restoring in
  // another order would bring back stale cells.
  SaveRect(f.tk, 2, 2, 10, 30);
  DrawBox(f.tk, 3, 3, 9, 28);
  const auto after_first = VideoBytes(f.tk.Video());
  SaveRect(f.tk, 5, 20, 12, 50);
  DrawBox(f.tk, 6, 21, 11, 48);
  const auto after_second = VideoBytes(f.tk.Video());
  SaveRect(f.tk, 1, 1, 25, 80);
  // 2000 characters are exactly 25 rows of 80, so this overwrites the full screen.
  WriteText(f.tk, std::string(2000, 'x'), 1, 1, 0);
  EXPECT_EQ(f.tk.ScreenSave.size(), 3u);

  RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), after_second);
  RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), after_first);
  RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), original);
  EXPECT_TRUE(f.tk.ScreenSave.empty());
}

TEST(SaveRectTest, RectangleOffTheScreenIsClipped) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto original = VideoBytes(f.tk.Video());
  SaveRect(f.tk, 0, 0, 26, 81);
  ASSERT_EQ(f.tk.ScreenSave.size(), 1u);
  // The reference points into the stack and must not be used after RestoreRect, which removes the
  // entry. The size check shows that cells beyond the edges take no storage.
  const SavedRect& saved = f.tk.ScreenSave.back();
  EXPECT_EQ(saved.cells.size(), VideoMemory::kBytes);
  f.tk.Video().Clear();
  RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), original);
}

TEST(SaveRectTest, RectangleWhollyOffTheScreenStillPairsWithItsRestore) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto original = VideoBytes(f.tk.Video());
  SaveRect(f.tk, 3, 3, 4, 4);
  // A rectangle with no visible cell still pushes an entry. Otherwise its restore would take the
  // entry of the rectangle saved before it, and each later pair would be off by one.
  SaveRect(f.tk, 30, 90, 32, 95);
  EXPECT_EQ(f.tk.ScreenSave.size(), 2u);
  RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), original);
  EXPECT_EQ(f.tk.ScreenSave.size(), 1u);
  RestoreRect(f.tk);
  EXPECT_TRUE(f.tk.ScreenSave.empty());
}

TEST(SaveRectTest, RestoreOnAnEmptyStackDoesNothing) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto original = VideoBytes(f.tk.Video());
  RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), original);
  EXPECT_TRUE(f.tk.ScreenSave.empty());
}

TEST(SaveRectTest, StackIsDeeperThanThirty) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto original = VideoBytes(f.tk.Video());
  // Each strip is two columns wide and shares a column with the next, and the # goes into the
  // strip just saved. Were saves ignored after the thirtieth, the # signs in columns 32 to 40
  // would stay.
  for (int depth = 1; depth <= 40; ++depth) {
    SaveRect(f.tk, 1, depth, 25, depth + 1);
    WriteText(f.tk, "#", 1 + depth % 25, depth, 0);
  }
  for (int depth = 1; depth <= 40; ++depth) RestoreRect(f.tk);
  EXPECT_EQ(VideoBytes(f.tk.Video()), original);
}

TEST(ScrollTest, ZeroLinesClearsTheWindowToAttribute27) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const auto before = VideoBytes(f.tk.Video());
  ScrollUp(f.tk, 0, 1, 1, 24, 80);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(ReadScreenRow(f.tk, row), "") << row;
    EXPECT_EQ(f.tk.Video().Attr(row, 1), kScrollAttr);
    EXPECT_EQ(f.tk.Video().Attr(row, 80), kScrollAttr);
  }
  // From this offset to the end of the copy lies row 25 alone, the one row outside the window.
  const std::size_t row25 = VideoMemory::Offset(25, 1);
  EXPECT_TRUE(std::equal(before.begin() + row25, before.end(), f.tk.Video().Bytes() + row25));
}

TEST(ScrollTest, UpAndDownMoveTheWindowOnlyAndBlankTheNewLines) {
  UiFixture f;
  for (int row = 1; row <= 6; ++row) WriteText(f.tk, std::string(10, '0' + row), row, 1, 7);
  // The window is rows 2 to 5, columns 3 to 5. Its rows 4 and 5 move to rows 2 and 3 with their
  // attribute 7, and the two rows left behind turn blank in kScrollAttr.
  ScrollUp(f.tk, 2, 2, 3, 5, 5);
  EXPECT_EQ(ScreenText(f.tk.Video(), 1, 1, 6, 7),
            "1111111\n"
            "2244422\n"
            "3355533\n"
            "44   44\n"
            "55   55\n"
            "6666666\n");
  EXPECT_EQ(f.tk.Video().Attr(4, 3), kScrollAttr);
  EXPECT_EQ(f.tk.Video().Attr(3, 3), 7);

  // This starts from the result above, so the 444 and 555 pieces each drop one row, and the blank
  // row 4 moves to row 5.
  ScrollDown(f.tk, 1, 2, 3, 5, 5);
  EXPECT_EQ(ScreenText(f.tk.Video(), 1, 1, 6, 7),
            "1111111\n"
            "22   22\n"
            "3344433\n"
            "4455544\n"
            "55   55\n"
            "6666666\n");
  EXPECT_EQ(f.tk.Video().Attr(2, 4), kScrollAttr);
}

TEST(ScrollTest, MoreLinesThanTheWindowHoldsClearsIt) {
  UiFixture f;
  FillPattern(f.tk.Video());
  ScrollDown(f.tk, 9, 3, 1, 5, 80);
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(ReadScreenRow(f.tk, row), "");
  EXPECT_NE(ReadScreenRow(f.tk, 6), "");
}

// A scroll tells the console which rows moved and which way, clipped to the
// screen as the scroll is, so that a terminal able to scroll a rectangle may
// do the same; one that clears the window moves nothing.
TEST(ScrollTest, AScrollTellsTheConsoleWhatMoved) {
  struct Case {
    const char* what;
    bool up;
    int lines, top, left, bottom, right;
    // The last number of a move is the signed row shift, negative for up. An empty list means that
    // the console must hear of no move.
    std::vector<MovedRows> told;
  };
  const Case cases[] = {
      {"up a line", true, 1, 3, 15, 22, 66, {{3, 15, 22, 66, -1}}},
      {"down a line", false, 1, 3, 15, 22, 66, {{3, 15, 22, 66, 1}}},
      {"up two lines", true, 2, 2, 3, 5, 5, {{2, 3, 5, 5, -2}}},
      {"off the screen's edges", false, 1, 0, -4, 30, 90, {{1, 1, 25, 80, 1}}},
      {"zero lines clears", true, 0, 1, 1, 24, 80, {}},
      {"the whole window's lines clear it", false, 3, 3, 1, 5, 80, {}},
      {"nothing on the screen", true, 1, 30, 1, 40, 80, {}},
  };
  ForEachCase(cases, &Case::what, [](const Case& c) {
    UiFixture f;
    if (c.up) {
      ScrollUp(f.tk, c.lines, c.top, c.left, c.bottom, c.right);
    } else {
      ScrollDown(f.tk, c.lines, c.top, c.left, c.bottom, c.right);
    }
    std::vector<MovedRows> told;
    for (const MoveTold& move : f.console.moves) told.push_back(move.rows);
    EXPECT_EQ(told, c.told);
  });
}

TEST(RecolourTest, SetsAttributesAndKeepsCharacters) {
  UiFixture f;
  FillPattern(f.tk.Video());
  const std::string row_before = ReadScreenRow(f.tk, 8);
  Recolour(f.tk, 8, 5, 9, 6, 99);
  EXPECT_EQ(ReadScreenRow(f.tk, 8), row_before);
  EXPECT_EQ(f.tk.Video().Attr(8, 5), 99);
  EXPECT_EQ(f.tk.Video().Attr(9, 6), 99);
  EXPECT_NE(f.tk.Video().Attr(8, 7), 99);
  EXPECT_NE(f.tk.Video().Attr(10, 5), 99);
}

TEST(MarkHotLetterTest, KeepsTheBackgroundAndMakesTheForegroundBrightRed) {
  struct Case {
    std::uint8_t attr, marked;
  };
  // The high four bits stay and the low four become 12: 63 is 0x3F and turns into 0x3C, which is
  // 60. With 255 the topmost bit must survive too.
  const Case cases[] = {Case{63, 60}, Case{112, 124}, Case{27, 28}, Case{15, 12}, Case{255, 252}};
  ForEachCase(cases, &Case::attr, [&](const Case& c) {
    UiFixture f;
    f.tk.Video().Attr(3, 4) = c.attr;
    EXPECT_EQ(MarkHotLetter(f.tk, 3, 4), c.marked);
    EXPECT_EQ(f.tk.Video().Attr(3, 4), c.marked);
  });
}

TEST(MarkHotLetterTest, OnAMonochromeDisplayTheForegroundIsUnderlined) {
  struct Case {
    std::uint8_t attr, marked;
  };
  // Here the low four bits become 9, underline plus bold, and the high four stay: 112 is 0x70 and
  // turns into 0x79, which is 121.
  const Case cases[] = {Case{15, 9}, Case{112, 121}, Case{7, 9}};
  ForEachCase(cases, &Case::attr, [&](const Case& c) {
    UiFixture f("", DateTime{}, true);
    f.tk.Video().Attr(3, 4) = c.attr;
    EXPECT_EQ(MarkHotLetter(f.tk, 3, 4), c.marked);
  });
}

TEST(ReadScreenRowTest, RemovesTrailingBlanksOnly) {
  UiFixture f;
  WriteText(f.tk, "  a b  ", 7, 1, 7);
  WriteText(f.tk, "z", 8, 80, 7);
  EXPECT_EQ(ReadScreenRow(f.tk, 7), "  a b");
  EXPECT_EQ(ReadScreenRow(f.tk, 8), std::string(79, ' ') + "z");
  EXPECT_EQ(ReadScreenRow(f.tk, 26), "");
}

TEST(ShowStatusLineTest, CutsOrPadsTo80InTheFrameAttribute) {
  UiFixture f;
  FillPattern(f.tk.Video());
  ShowStatusLine(f.tk, std::string(79, 'a') + "bcd");
  EXPECT_EQ(ReadScreenRow(f.tk, 25), std::string(79, 'a') + "b");
  // The shorter text must wipe out the longer one, so column 80, which held the b, has to be blank
  // afterwards.
  ShowStatusLine(f.tk, "F1=Help");
  EXPECT_EQ(ReadScreenRow(f.tk, 25), "F1=Help");
  EXPECT_EQ(f.tk.Video().Char(25, 80), ' ');
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(f.tk.Video().Attr(25, column), f.tk.Colours.frame);
  }
}

TEST(PaintBackdropTest, TextRepeatsWithoutGapsThenShowsOnTheStatusLine) {
  UiFixture f;
  const std::string text = "Travel Expense Reporting System - Tripex -- ";
  ASSERT_EQ(text.size(), 44u);
  PaintBackdrop(f.tk, text);
  // The 44 characters do not divide 80, so row 2 starts at offset 36 of the text. The string is
  // built past 1920 characters so that the last row's substr is not cut short.
  std::string expected;
  while (expected.size() < 24 * 80) expected += text;
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(RowText(f.tk.Video(), row, 1, 80), expected.substr((row - 1) * 80, 80)) << row;
    EXPECT_EQ(f.tk.Video().Attr(row, 1), f.tk.Colours.highlight);
    EXPECT_EQ(f.tk.Video().Attr(row, 80), f.tk.Colours.highlight);
  }
  EXPECT_EQ(RowText(f.tk.Video(), 25, 1, 80), text + std::string(36, ' '));
  EXPECT_EQ(f.tk.Video().Attr(25, 1), f.tk.Colours.frame);
}

TEST(ClockTest, TimeAndDateTexts) {
  UiFixture f("", DateTime{2024, 3, 7, 9, 5, 2});
  EXPECT_EQ(ClockText(f.tk), "09:05:02");
  EXPECT_EQ(DateText(f.tk), "03-07-2024");
}

TEST(PollKeyTest, GivesCharactersAndMinusTheScanCodeOfExtendedKeys) {
  UiFixture f("a<F1><Up><A-x>");
  EXPECT_EQ(PollKey(f.tk), 'a');
  EXPECT_EQ(PollKey(f.tk), kKeyF1);
  // Up has scan code 72 and Alt-X has 45. The minus sign keeps them apart from the characters H
  // and -, which have the same codes.
  EXPECT_EQ(PollKey(f.tk), -72);
  EXPECT_EQ(PollKey(f.tk), -45);
}

TEST(WaitTicksTest, MovesTheClockByTheTicks) {
  UiFixture f("", DateTime{2024, 3, 7, 9, 5, 2});
  // The count need not start at zero, so only the difference is compared. At about 18.2 ticks a
  // second, 36 ticks are just under two seconds, and the clock must show two more.
  const std::uint32_t start = f.console.Ticks();
  WaitTicks(f.tk, 36);
  EXPECT_EQ(f.console.Ticks() - start, 36u);
  EXPECT_EQ(ClockText(f.tk), "09:05:04");
}

}  // namespace
}  // namespace tripex
