#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <set>

#include "table_test.h"

namespace tripex {
namespace {

TEST(TerminalColours, ShouldShowAttributesOnEachKindOfTerminal) {
  struct Case {
    int attr;
    ColourDepth depth;
    TerminalColours want;
  };
  const Case cases[] = {
      // 16 colours: PC blue (1) is terminal 4, PC cyan (3) terminal 6, brights +8.
      {0x07, ColourDepth::kSixteen, {7, 0, false, false}},
      {0x1f, ColourDepth::kSixteen, {15, 4, false, false}},
      {0x1b, ColourDepth::kSixteen, {14, 4, false, false}},
      {0x3f, ColourDepth::kSixteen, {15, 6, false, false}},
      {0x70, ColourDepth::kSixteen, {0, 7, false, false}},
      {0x4e, ColourDepth::kSixteen, {11, 1, false, false}},
      {0xc9, ColourDepth::kSixteen, {12, 9, false, false}},
      // 8 colours: bright foregrounds bold, bright backgrounds their dark twins.
      {0x1f, ColourDepth::kEight, {7, 4, true, false}},
      {0x1c, ColourDepth::kEight, {1, 4, true, false}},
      {0x17, ColourDepth::kEight, {7, 4, false, false}},
      {0xc9, ColourDepth::kEight, {4, 1, true, false}},
      {0x80, ColourDepth::kEight, {0, 0, false, false}},
      {0x70, ColourDepth::kEight, {0, 7, false, false}},
      // No colours: light backgrounds reversed, bright foregrounds bold.
      {0x0f, ColourDepth::kNone, {7, 0, true, false}},
      {0x07, ColourDepth::kNone, {7, 0, false, false}},
      {0x70, ColourDepth::kNone, {7, 0, false, true}},
      {0x7c, ColourDepth::kNone, {7, 0, true, true}},
      {0x1f, ColourDepth::kNone, {7, 0, true, false}},
      {0x3f, ColourDepth::kNone, {7, 0, true, true}},
      {0x8f, ColourDepth::kNone, {7, 0, true, true}},
      // No colours: foreground 1 underlined, as on a monochrome display.
      {0x09, ColourDepth::kNone, {7, 0, true, false, true}},
      {0x01, ColourDepth::kNone, {7, 0, false, false, true}},
      {0x79, ColourDepth::kNone, {7, 0, true, true, true}},
      {0x19, ColourDepth::kNone, {7, 0, true, false, true}},
      // With colours it is just blue.
      {0x09, ColourDepth::kSixteen, {12, 0, false, false}},
      {0x09, ColourDepth::kEight, {4, 0, true, false}},
  };
  for (const Case& c : cases) {
    TerminalColours got = TerminalColoursOf(static_cast<std::uint8_t>(c.attr), c.depth);
    EXPECT_EQ(got, c.want) << "attribute " << c.attr << " depth " << static_cast<int>(c.depth)
                           << ": got fg " << got.foreground << " bg " << got.background << " bold "
                           << got.bold << " reverse " << got.reverse << " underline "
                           << got.underline;
  }
}

// Each depth's colours need a pair apiece within what the terminal has (256
// or 64), and no two combinations may share one, or one would show as the
// other. Pair 0 cannot be set: only white on black, what it shows anyway,
// may use it, and with pairs to spare nothing does.
TEST(ColourPairs, ShouldGiveEveryCombinationItsOwnPairWithinTheTerminalsPairs) {
  struct Case {
    ColourDepth depth;
    int colours;
    bool skip_pair_zero;
    int pairs;  // the fewest pairs a terminal of that kind has
  };
  const Case cases[] = {
      {ColourDepth::kSixteen, 16, false, 256},
      {ColourDepth::kSixteen, 16, true, 257},
      {ColourDepth::kEight, 8, false, 64},
      {ColourDepth::kEight, 8, true, 65},
  };
  ForEachCase(cases, CaseInput(&Case::depth, &Case::skip_pair_zero), [&](const Case& c) {
    std::set<short> used;
    for (int background = 0; background < c.colours; ++background) {
      for (int foreground = 0; foreground < c.colours; ++foreground) {
        const short pair = ColourPairOf(foreground, background, c.depth, c.skip_pair_zero);
        EXPECT_GE(pair, c.skip_pair_zero ? 1 : 0) << foreground << " on " << background;
        EXPECT_LT(pair, c.pairs) << foreground << " on " << background;
        EXPECT_TRUE(used.insert(pair).second)
            << foreground << " on " << background << " shares pair " << pair;
        if (foreground == 7 && background == 0 && !c.skip_pair_zero) {
          EXPECT_EQ(pair, 0);
        }
      }
    }
  });
}

}  // namespace
}  // namespace tripex
