// The screen writer against a small model of a terminal: whatever frames
// come, what the terminal shows after the writer's bytes must be the frame,
// cell by cell and attribute by attribute; and the bytes must be few.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model_terminal.h"
#include "platform/cp437.h"
#include "terminal_capabilities.h"

namespace tripex {
namespace {

// A vt100: no colours, no column or line addresses, no erasing of
// characters, padding in its strings.
TerminalCapabilities Vt100Capabilities() {
  TerminalCapabilities caps;
  caps.cursor_address = "\033[%i%p1%d;%p2%dH$<5>";
  caps.carriage_return = "\r";
  caps.cursor_right = "\033[C$<2>";
  caps.cursor_left = "\b";
  caps.cursor_up = "\033[A$<2>";
  caps.cursor_down = "\n";
  caps.parm_right = "\033[%p1%dC";
  caps.parm_left = "\033[%p1%dD";
  caps.parm_up = "\033[%p1%dA";
  caps.parm_down = "\033[%p1%dB";
  caps.clear_screen = "\033[H\033[J$<50>";
  caps.clr_eol = "\033[K$<3>";
  caps.exit_attributes = "\033[m\017$<2>";
  caps.enter_bold = "\033[1m$<2>";
  caps.enter_reverse = "\033[7m$<2>";
  caps.enter_underline = "\033[4m$<2>";
  caps.auto_margins_off = "\033[?7l";
  caps.auto_margins_on = "\033[?7h";
  caps.auto_right_margin = true;
  caps.eat_newline_glitch = true;
  return caps;
}

// Screens like the program's: a backdrop, a box with rows of text and a bar,
// attributes from the schemes, and random changes between frames.
void Scribble(VideoMemory& video, std::mt19937& random) {
  static constexpr std::uint8_t kAttrs[] = {0x1E, 0x1F, 0x30, 0x3F, 0x70, 0x07,
                                            0x0F, 0x01, 0x71, 0x17, 0x4E};
  static constexpr std::uint8_t kChars[] = {' ',  ' ',  ' ',  'A',  'z',  '1',  '.', 0xB0,
                                            0xB1, 0xC4, 0xBA, 0x9C, 0x82, 0xC9, 0xE0};
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> row_of(1, VideoMemory::kRows);
  std::uniform_int_distribution<int> column_of(1, VideoMemory::kColumns);
  std::uniform_int_distribution<std::size_t> attr_of(0, std::size(kAttrs) - 1);
  std::uniform_int_distribution<std::size_t> char_of(0, std::size(kChars) - 1);
  const int changes = std::uniform_int_distribution<int>(1, 6)(random);
  for (int change = 0; change < changes; ++change) {
    const int row = row_of(random);
    int from = column_of(random);
    int to =
        std::min(VideoMemory::kColumns, from + std::uniform_int_distribution<int>(0, 60)(random));
    if (kind(random) == 0) to = VideoMemory::kColumns;
    const std::uint8_t attr = kAttrs[attr_of(random)];
    const bool blanks = kind(random) == 0;
    for (int column = from; column <= to; ++column) {
      video.Attr(row, column) = attr;
      video.Char(row, column) = blanks ? ' ' : kChars[char_of(random)];
    }
  }
}

struct Terminal {
  const char* name;
  TerminalCapabilities caps;
  int lines;
  int columns;
};

TEST(ScreenWriterTest, TheTerminalShowsEveryFrameWhateverChanges) {
  const Terminal setups[] = {
      {"sixteen colours", XtermCapabilities(ColourDepth::kSixteen), 25, 80},
      {"eight colours, bold", XtermCapabilities(ColourDepth::kEight), 25, 80},
      {"monochrome", XtermCapabilities(ColourDepth::kNone), 25, 80},
      {"centred on a larger terminal", XtermCapabilities(ColourDepth::kSixteen), 31, 97},
      {"vt100", Vt100Capabilities(), 25, 80},
  };
  for (const Terminal& setup : setups) {
    SCOPED_TRACE(setup.name);
    std::mt19937 random(7);
    ScreenWriter writer(setup.caps);
    writer.Resize(setup.lines, setup.columns);
    ModelTerminal terminal(setup.lines, setup.columns);
    VideoMemory video;
    video.Clear(0x1E);
    const int top = (setup.lines - VideoMemory::kRows) / 2;
    const int left = (setup.columns - VideoMemory::kColumns) / 2;
    for (int frame = 0; frame < 300 && !testing::Test::HasFailure(); ++frame) {
      Scribble(video, random);
      std::string bytes = writer.Frame(video, CursorWanted());
      EXPECT_EQ(bytes.find("$<"), std::string::npos) << "padding sent";
      terminal.Feed(bytes);
      ExpectShows(terminal, video, setup.caps.depth, top, left);
      EXPECT_EQ(writer.Frame(video, CursorWanted()), "") << "an unchanged frame sent bytes";
    }
    EXPECT_EQ(terminal.Scrolls(), 0);
  }
}

// A terminal under a Latin-1 locale: accented letters in its own set, the box
// characters it lacks in its line-drawing set, and what neither has as "?",
// each in its cell. The line-drawing set is switched off wherever sgr0 does
// not do it already.
TEST(ScreenWriterTest, ALatin1TerminalShowsEveryCellInItsPlace) {
  constexpr char kXtermAcsc[] = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  TerminalCapabilities xterm = XtermCapabilities(ColourDepth::kSixteen);
  xterm.enter_line_drawing = "\033(0";
  xterm.exit_line_drawing = "\033(B";
  TerminalCapabilities vt100 = Vt100Capabilities();
  vt100.enter_line_drawing = "\016$<2>";
  vt100.exit_line_drawing = "\017";
  const Terminal setups[] = {{"xterm", xterm, 25, 80}, {"vt100", vt100, 25, 80}};
  const Charset latin1("ISO-8859-1");
  const GlyphTable glyphs(latin1, kXtermAcsc);
  for (const Terminal& setup : setups) {
    SCOPED_TRACE(setup.name);
    std::mt19937 random(11);
    ScreenWriter writer(setup.caps, GlyphTable(latin1, kXtermAcsc));
    writer.Resize(setup.lines, setup.columns);
    ModelTerminal terminal(setup.lines, setup.columns, true);
    VideoMemory video;
    video.Clear(0x1E);
    for (int frame = 0; frame < 300 && !testing::Test::HasFailure(); ++frame) {
      Scribble(video, random);
      std::string bytes = writer.Frame(video, CursorWanted());
      terminal.Feed(bytes);
      ExpectShows(terminal, video, setup.caps.depth, 0, 0, &glyphs);
    }
    EXPECT_EQ(terminal.Scrolls(), 0);
  }
  // Text, a frame, text: the set switched on for the frame's run, off after.
  ScreenWriter writer(xterm, GlyphTable(latin1, kXtermAcsc));
  VideoMemory video;
  video.Clear(0x07);
  const std::uint8_t row[] = {'C', 'a', 'f', 0x82, 0xC9, 0xCD, 0xBB, 0xE0, 'x'};
  for (std::size_t i = 0; i < std::size(row); ++i) video.Char(1, 1 + static_cast<int>(i)) = row[i];
  const std::string bytes = writer.Frame(video, CursorWanted());
  EXPECT_NE(bytes.find("Caf\xe9\033(0lqk\033(B?x"), std::string::npos) << bytes;
  // A terminal without the switch gets the frame's ASCII shapes.
  TerminalCapabilities no_switch = XtermCapabilities();
  ScreenWriter plain(no_switch, GlyphTable(latin1, kXtermAcsc));
  EXPECT_NE(plain.Frame(video, CursorWanted()).find("Caf\xe9+-+?x"), std::string::npos);
}

TEST(ScreenWriterTest, AChangeOfColoursIsOneSequenceAndAHiddenCursorStaysWhereItIs) {
  ScreenWriter writer(XtermCapabilities());
  VideoMemory video;
  video.Clear(0x1E);
  writer.Frame(video, CursorWanted());
  video.Char(10, 40) = 'X';
  video.Attr(10, 40) = 0x4F;  // bright white on red
  // Straight to the cell, both colours in one sequence, and nothing after
  // the character: no reset, no move of the hidden cursor.
  EXPECT_EQ(writer.Frame(video, CursorWanted()), "\033[10;40H\033[97;41mX");
  // The pen is remembered: the next cell in the same colours needs none.
  video.Char(10, 41) = 'Y';
  video.Attr(10, 41) = 0x4F;
  EXPECT_EQ(writer.Frame(video, CursorWanted()), "Y");
}

TEST(ScreenWriterTest, MovesAreTheShortestTheTerminalHas) {
  ScreenWriter writer(XtermCapabilities());
  VideoMemory video;
  video.Clear(0x1E);
  writer.Frame(video, CursorWanted());
  video.Char(5, 10) = 'a';
  writer.Frame(video, CursorWanted());
  // Two cells on: rewriting the blank between is shorter than a move.
  video.Char(5, 12) = 'b';
  EXPECT_EQ(writer.Frame(video, CursorWanted()), " b");
  // The next line, same column: a line feed and a backspace.
  video.Char(6, 12) = 'c';
  EXPECT_EQ(writer.Frame(video, CursorWanted()), "\n\bc");
  // Far along the same line: a relative move.
  video.Char(6, 70) = 'd';
  EXPECT_EQ(writer.Frame(video, CursorWanted()), "\033[57Cd");
  // Back to the start of a line further down: a return and line feeds.
  video.Char(8, 1) = 'e';
  EXPECT_EQ(writer.Frame(video, CursorWanted()), "\r\n\ne");
}

TEST(ScreenWriterTest, TheCursorShowsWhereAndAsWanted) {
  ScreenWriter writer(XtermCapabilities());
  ModelTerminal terminal(25, 80);
  VideoMemory video;
  terminal.Feed(writer.Frame(video, CursorWanted()));
  EXPECT_FALSE(terminal.CursorVisible());
  terminal.Feed(writer.Frame(video, CursorWanted{CursorLook::kUnderline, 7, 33}));
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.Line(), 6);
  EXPECT_EQ(terminal.Column(), 32);
  EXPECT_TRUE(writer.CursorStyleSent());
  std::string block = writer.Frame(video, CursorWanted{CursorLook::kBlock, 7, 33});
  EXPECT_EQ(block, "\033[?12;25h\033[1 q");
  EXPECT_EQ(writer.Frame(video, CursorWanted{CursorLook::kBlock, 7, 33}), "");
  terminal.Feed(writer.Frame(video, CursorWanted()));
  EXPECT_FALSE(terminal.CursorVisible());
}

// The terminal may have lost what it showed on any resize, even one back to
// the size it had before (two resizes seen as one): the screen is painted
// anew, and a too small terminal shows the request to enlarge it.
TEST(ScreenWriterTest, EveryResizeRepaintsTheScreen) {
  ScreenWriter writer(XtermCapabilities());
  VideoMemory video;
  video.Clear(0x1E);
  video.Char(1, 1) = 'T';
  writer.Frame(video, CursorWanted());
  writer.Resize(25, 80);
  ModelTerminal terminal(25, 80);
  std::string again = writer.Frame(video, CursorWanted());
  EXPECT_EQ(again.rfind("\033(B\033[m\033[H\033[2J", 0), 0u) << "no clear first";
  terminal.Feed(again);
  ExpectShows(terminal, video, ColourDepth::kSixteen, 0, 0);

  writer.Frame(video, CursorWanted{CursorLook::kUnderline, 3, 3});
  writer.Resize(20, 60);
  ModelTerminal small(20, 60);
  small.Feed(writer.Frame(video, CursorWanted{CursorLook::kUnderline, 3, 3}));
  std::string first_line;
  std::string second_line;
  for (int column = 0; column < 60; ++column) {
    first_line += static_cast<char>(small.At(0, column).glyph);
    second_line += static_cast<char>(small.At(1, column).glyph);
  }
  const auto padded = [](std::string text) {
    text.resize(60, ' ');
    return text;
  };
  EXPECT_EQ(first_line, padded("Please enlarge the window to 80 x 25 (now 60 x 20)"));
  EXPECT_EQ(second_line, padded("resize the window or start with xterm -geometry 80x25"));
  EXPECT_FALSE(small.CursorVisible());
  EXPECT_EQ(writer.Frame(video, CursorWanted()), "");

  writer.Resize(25, 80);
  ModelTerminal back(25, 80);
  back.Feed(writer.Frame(video, CursorWanted()));
  ExpectShows(back, video, ColourDepth::kSixteen, 0, 0);
}

TEST(ScreenWriterTest, AttributeSequencesJoin) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"\033[1m\033[34m\033[44m", "\033[1;34;44m"},
      {"\033(B\033[m\033[7m", "\033(B\033[0;7m"},
      {"\033[m\017\033[1m", "\017\033[0;1m"},
      {"\033[m", "\033[m"},
      {"\033[?25l", "\033[?25l"},
  };
  for (const Case& c : cases) EXPECT_EQ(CombineAttributeSequences(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tripex
