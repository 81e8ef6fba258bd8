// The screen writer told that rows moved: on a terminal with left and right
// margins it may scroll a rectangle instead of drawing it again. Whatever it
// is told, true or not, the terminal must end showing the frame, with its
// margins back to the whole screen; a real scroll must cost far fewer bytes;
// and where the terminal has no margins the bytes are those without a hint.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model_terminal.h"
#include "platform/terminal/screen_writer.h"
#include "terminal_capabilities.h"

namespace tripex {
namespace {

constexpr std::uint8_t kAttrs[] = {0x1B, 0x1E, 0x1F, 0x3F, 0x70, 0x07, 0x0F, 0x17, 0x4E};
constexpr std::uint8_t kBlankAttr = 0x1B;  // what the program's scrolls leave

TerminalCapabilities WithMargins(TerminalCapabilities caps) {
  caps.left_right_margins = true;
  return caps;
}

// The rectangle's rows moved in video memory as the program's scroll moves
// them, the rows moved in blank.
void MoveRows(VideoMemory& video, const MovedRows& moved, std::uint8_t blank_attr = kBlankAttr) {
  VideoMemory before = video;
  for (int row = moved.top; row <= moved.bottom; ++row) {
    const int from = row - moved.by;
    for (int column = moved.left; column <= moved.right; ++column) {
      if (from < moved.top || from > moved.bottom) {
        video.Char(row, column) = ' ';
        video.Attr(row, column) = blank_attr;
      } else {
        video.Char(row, column) = before.Char(from, column);
        video.Attr(row, column) = before.Attr(from, column);
      }
    }
  }
}

// Every row different, as a list of items is.
void FillWithText(VideoMemory& video, std::mt19937& random) {
  std::uniform_int_distribution<int> letter('A', 'z');
  std::uniform_int_distribution<std::size_t> attr(0, std::size(kAttrs) - 1);
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    const std::uint8_t row_attr = kAttrs[attr(random)];
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      video.Char(row, column) = column % 7 == 0 ? 0xB3 : static_cast<std::uint8_t>(letter(random));
      video.Attr(row, column) = row_attr;
    }
  }
}

MovedRows RandomRectangle(std::mt19937& random) {
  std::uniform_int_distribution<int> row(1, VideoMemory::kRows);
  std::uniform_int_distribution<int> column(1, VideoMemory::kColumns);
  MovedRows moved;
  moved.top = row(random);
  moved.bottom = row(random);
  if (moved.top > moved.bottom) std::swap(moved.top, moved.bottom);
  moved.left = column(random);
  moved.right = column(random);
  if (moved.left > moved.right) std::swap(moved.left, moved.right);
  const int height = moved.bottom - moved.top + 1;
  const int by = height > 2 && random() % 4 == 0 ? 2 : 1;
  moved.by = random() % 2 == 0 ? -by : by;
  return moved;
}

// A few cells changed, as the bar's move after a scroll changes them.
void Touch(VideoMemory& video, std::mt19937& random) {
  std::uniform_int_distribution<int> row(1, VideoMemory::kRows);
  std::uniform_int_distribution<int> column(1, VideoMemory::kColumns);
  std::uniform_int_distribution<std::size_t> attr(0, std::size(kAttrs) - 1);
  const int r = row(random);
  const int from = column(random);
  const int to = std::min(VideoMemory::kColumns, from + static_cast<int>(random() % 30));
  const std::uint8_t a = kAttrs[attr(random)];
  for (int c = from; c <= to; ++c) {
    video.Attr(r, c) = a;
    if (random() % 3 == 0) video.Char(r, c) = static_cast<std::uint8_t>('a' + random() % 26);
  }
}

struct Terminal {
  const char* name;
  TerminalCapabilities caps;
  int lines;
  int columns;
};

// Frames with moves told truly, moves told that never happened, moves told
// the wrong way or of another rectangle, several before one frame, and
// changes on top: the terminal always shows the frame, and some of the
// moves were scrolls.
TEST(ScreenWriterScrollTest, TheTerminalShowsEveryFrameWhateverItIsTold) {
  TerminalCapabilities no_bce = WithMargins(XtermCapabilities());
  no_bce.back_colour_erase = false;
  TerminalCapabilities onlcr = WithMargins(XtermCapabilities());
  onlcr.newline_returns = true;
  const Terminal setups[] = {
      {"sixteen colours", WithMargins(XtermCapabilities(ColourDepth::kSixteen)), 25, 80},
      {"eight colours", WithMargins(XtermCapabilities(ColourDepth::kEight)), 25, 80},
      {"monochrome", WithMargins(XtermCapabilities(ColourDepth::kNone)), 25, 80},
      {"centred on a larger terminal", WithMargins(XtermCapabilities()), 31, 97},
      {"erasing in the terminal's own colours", no_bce, 25, 80},
      {"line feeds that return", onlcr, 25, 80},
  };
  for (const Terminal& setup : setups) {
    SCOPED_TRACE(setup.name);
    std::mt19937 random(25);
    ScreenWriter writer(setup.caps);
    writer.Resize(setup.lines, setup.columns);
    ModelTerminal terminal(setup.lines, setup.columns, ModelOptions{.left_right_margins = true});
    VideoMemory video;
    FillWithText(video, random);
    const int top = (setup.lines - VideoMemory::kRows) / 2;
    const int left = (setup.columns - VideoMemory::kColumns) / 2;
    terminal.Feed(writer.Frame(video, CursorWanted()));
    for (int frame = 0; frame < 400 && !testing::Test::HasFailure(); ++frame) {
      const int moves = 1 + static_cast<int>(random() % 3);
      for (int m = 0; m < moves; ++m) {
        const MovedRows moved = RandomRectangle(random);
        switch (random() % 4) {
          case 0:  // told, and never done
            writer.RowsMoved(moved);
            break;
          case 1: {  // done, and told the other way
            MovedRows wrong = moved;
            wrong.by = -moved.by;
            MoveRows(video, moved, kAttrs[random() % std::size(kAttrs)]);
            writer.RowsMoved(wrong);
            break;
          }
          default:  // done and told, blank in the program's colour or another
            MoveRows(video, moved,
                     random() % 2 == 0 ? kBlankAttr : kAttrs[random() % std::size(kAttrs)]);
            writer.RowsMoved(moved);
        }
      }
      if (random() % 2 == 0) Touch(video, random);
      if (random() % 5 == 0) FillWithText(video, random);
      const CursorWanted cursor =
          random() % 3 == 0 ? CursorWanted{CursorLook::kUnderline, 5, 9} : CursorWanted();
      // The line feed reaches a pseudo-terminal's reader as the driver sends it.
      std::string bytes = writer.Frame(video, cursor);
      if (setup.caps.newline_returns) {
        std::string returned;
        for (char c : bytes) returned += c == '\n' ? std::string("\r\n") : std::string(1, c);
        bytes = returned;
      }
      terminal.Feed(bytes);
      ExpectShows(terminal, video, setup.caps.depth, top, left);
      EXPECT_TRUE(terminal.MarginsReset()) << "frame " << frame;
      if (cursor.look != CursorLook::kHidden) {
        EXPECT_EQ(terminal.Line(), top + 4) << "frame " << frame;
        EXPECT_EQ(terminal.Column(), left + 8) << "frame " << frame;
      }
      EXPECT_EQ(writer.Frame(video, cursor), "") << "an unchanged frame sent bytes";
    }
    EXPECT_EQ(terminal.Scrolls(), 0);
    EXPECT_GT(terminal.MarginScrolls(), 100) << "the moves told were hardly ever scrolled";
  }
}

// A terminal without margins (tmux, the Linux console, screen, a VT100) gets
// the very bytes it got before there were hints.
TEST(ScreenWriterScrollTest, WithoutMarginsTheHintsChangeNoByte) {
  TerminalCapabilities vt100 = XtermCapabilities(ColourDepth::kNone);
  vt100.column_address.clear();
  vt100.row_address.clear();
  vt100.erase_chars.clear();
  const Terminal setups[] = {
      {"xterm-like", XtermCapabilities(), 25, 80},
      {"vt100-like", vt100, 25, 80},
  };
  for (const Terminal& setup : setups) {
    SCOPED_TRACE(setup.name);
    std::mt19937 random(5);
    ScreenWriter told(setup.caps);
    ScreenWriter untold(setup.caps);
    VideoMemory video;
    FillWithText(video, random);
    for (int frame = 0; frame < 100; ++frame) {
      const MovedRows moved = RandomRectangle(random);
      MoveRows(video, moved);
      told.RowsMoved(moved);
      EXPECT_EQ(told.Frame(video, CursorWanted()), untold.Frame(video, CursorWanted())) << frame;
    }
  }
}

// A move told that the screen does not bear out is not scrolled: a writer
// told it sends what one not told sends.
TEST(ScreenWriterScrollTest, AMoveTheScreenDoesNotBearOutIsNotScrolled) {
  std::mt19937 random(9);
  ScreenWriter told(WithMargins(XtermCapabilities()));
  ScreenWriter untold(WithMargins(XtermCapabilities()));
  VideoMemory video;
  FillWithText(video, random);
  told.Frame(video, CursorWanted());
  untold.Frame(video, CursorWanted());
  for (int frame = 0; frame < 200; ++frame) {
    const MovedRows moved = RandomRectangle(random);
    told.RowsMoved(moved);
    if (frame % 2 == 0) {
      Touch(video, random);
    } else {
      MovedRows other = moved;
      other.by = -moved.by;
      MoveRows(video, other);
    }
    ASSERT_EQ(told.Frame(video, CursorWanted()), untold.Frame(video, CursorWanted())) << frame;
  }
}

// The grid as the program draws it: a box of 20 item rows, each its own text,
// the bar on one of them.
constexpr int kBoxTop = 2;
constexpr int kBoxBottom = 23;
constexpr int kBoxLeft = 14;
constexpr int kBoxRight = 67;
constexpr std::uint8_t kNormal = 0x1B;
constexpr std::uint8_t kBar = 0x3F;

void DrawItem(VideoMemory& video, int row, int item, bool bar) {
  static const char* const kWhat[] = {"Hyatt Regency, Wacker Dr",
                                      "Taxi to O'Hare",
                                      "Dinner with the client",
                                      "Rail pass",
                                      "Breakfast",
                                      "Parking at the airport",
                                      "Conference fee"};
  const std::string text = std::string("MTWTFSS").substr(static_cast<std::size_t>(item % 7), 1) +
                           "   " + "PCA"[item % 3] + " " + "RDLTB"[item % 5] + " " +
                           std::to_string(100 + item * 37 % 900) + ".00 " + kWhat[item % 7];
  for (int column = kBoxLeft + 1; column < kBoxRight; ++column) {
    const std::size_t at = static_cast<std::size_t>(column - kBoxLeft - 1);
    video.Char(row, column) = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    video.Attr(row, column) = bar ? kBar : kNormal;
  }
}

void DrawGrid(VideoMemory& video, int first, int bar) {
  video.Clear(0x17);
  for (int row = kBoxTop; row <= kBoxBottom; ++row) {
    for (int column = kBoxLeft; column <= kBoxRight; ++column) {
      const bool edge = row == kBoxTop || row == kBoxBottom;
      video.Char(row, column) = edge                                        ? 0xC4
                                : column == kBoxLeft || column == kBoxRight ? 0xBA
                                                                            : ' ';
      video.Attr(row, column) = 0x1F;
    }
  }
  for (int row = kBoxTop + 1; row < kBoxBottom; ++row) {
    const int item = first + row - kBoxTop - 1;
    DrawItem(video, row, item, item == bar);
  }
}

// Down with the bar on the window's last row, as the grid does it: the bar's
// item drawn plain, the window scrolled up, the next item drawn with the bar.
void ScrollDown(VideoMemory& video, ScreenWriter& writer, int& first, int& bar) {
  DrawItem(video, kBoxBottom - 1, bar, false);
  const MovedRows moved{kBoxTop + 1, kBoxLeft + 1, kBoxBottom - 1, kBoxRight - 1, -1};
  MoveRows(video, moved);
  writer.RowsMoved(moved);
  ++first;
  ++bar;
  DrawItem(video, kBoxBottom - 1, bar, true);
}

// Up with the bar on the window's first row.
void ScrollUp(VideoMemory& video, ScreenWriter& writer, int& first, int& bar) {
  DrawItem(video, kBoxTop + 1, bar, false);
  const MovedRows moved{kBoxTop + 1, kBoxLeft + 1, kBoxBottom - 1, kBoxRight - 1, 1};
  MoveRows(video, moved);
  writer.RowsMoved(moved);
  --first;
  --bar;
  DrawItem(video, kBoxTop + 1, bar, true);
}

// The bytes of 30 Downs past the window's end and 30 Ups past its start.
struct Walked {
  std::size_t down_bytes = 0;
  std::size_t up_bytes = 0;
};

Walked WalkTheWindow(const TerminalCapabilities& caps, int lines, int columns) {
  ScreenWriter writer(caps);
  writer.Resize(lines, columns);
  ModelTerminal terminal(lines, columns, ModelOptions{.left_right_margins = true});
  VideoMemory video;
  int first = 1;
  int bar = first + (kBoxBottom - kBoxTop - 2);
  DrawGrid(video, first, bar);
  terminal.Feed(writer.Frame(video, CursorWanted()));
  Walked walked;
  const int top = (lines - VideoMemory::kRows) / 2;
  const int left = (columns - VideoMemory::kColumns) / 2;
  for (int k = 0; k < 30; ++k) {
    ScrollDown(video, writer, first, bar);
    const std::string bytes = writer.Frame(video, CursorWanted());
    walked.down_bytes += bytes.size();
    terminal.Feed(bytes);
    ExpectShows(terminal, video, caps.depth, top, left);
  }
  bar = first;
  DrawGrid(video, first, bar);
  terminal.Feed(writer.Frame(video, CursorWanted()));
  for (int k = 0; k < 30; ++k) {
    ScrollUp(video, writer, first, bar);
    const std::string bytes = writer.Frame(video, CursorWanted());
    walked.up_bytes += bytes.size();
    terminal.Feed(bytes);
    ExpectShows(terminal, video, caps.depth, top, left);
  }
  EXPECT_TRUE(terminal.MarginsReset());
  return walked;
}

TEST(ScreenWriterScrollTest, AScrollOfTheGridCostsAFractionOfItsRedraw) {
  for (const auto& [lines, columns] : {std::pair{25, 80}, std::pair{31, 97}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(lines));
    const Walked redrawn = WalkTheWindow(XtermCapabilities(), lines, columns);
    const Walked scrolled = WalkTheWindow(WithMargins(XtermCapabilities()), lines, columns);
    // Each redraw rewrites 20 rows of text; each scroll sends its margins
    // and two rows.
    EXPECT_LT(scrolled.down_bytes * 5, redrawn.down_bytes)
        << scrolled.down_bytes / 30 << " against " << redrawn.down_bytes / 30 << " a Down";
    EXPECT_LT(scrolled.up_bytes * 5, redrawn.up_bytes)
        << scrolled.up_bytes / 30 << " against " << redrawn.up_bytes / 30 << " an Up";
  }
}

// The rectangle in the terminal's own lines and columns, on a terminal larger
// than the screen: the screen's rows 3-22 and columns 15-66 are lines 6-25
// and columns 23-74 of a 31 x 97 one. Then the margins are the whole screen
// again and DECLRMM is off.
TEST(ScreenWriterScrollTest, TheScrollIsOfTheRectangleWhereTheTerminalShowsIt) {
  struct Case {
    const char* what;
    int by;
    const char* sequence;
  };
  const Case cases[] = {
      {"up", -1, "\033[?69h\033[6;25r\033[23;74s\033[25;23H\n\033[r\033[s\033[?69l"},
      {"down", 1, "\033[?69h\033[6;25r\033[23;74s\033[6;23H\033M\033[r\033[s\033[?69l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenWriter writer(WithMargins(XtermCapabilities()));
    writer.Resize(31, 97);
    VideoMemory video;
    std::mt19937 random(3);
    FillWithText(video, random);
    writer.Frame(video, CursorWanted());
    const MovedRows moved{3, 15, 22, 66, c.by};
    MoveRows(video, moved);
    writer.RowsMoved(moved);
    const std::string bytes = writer.Frame(video, CursorWanted());
    EXPECT_NE(bytes.find(c.sequence), std::string::npos) << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace tripex
