/*
 * Checks the text dumps of video memory, one for characters and one for attributes, first by
 * calling the dump functions directly and then through a scripted console that writes both to
 * string streams. Cells are addressed from 1, while the dumped lines are indexed from 0.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/keys.h"
#include "platform/script_console.h"

namespace tripex {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ScreenDump, ShouldHave25LinesOf80Characters) {
  VideoMemory video;
  video.Char(1, 1) = 214;
  video.Char(1, 80) = 177;
  video.Char(25, 2) = 0;
  video.Char(25, 3) = 'x';
  // Codes 214 and 177 come out as UTF-8 box characters of several bytes, and code 0 as a space.
  std::vector<std::string> lines = Lines(DumpScreen(video));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "╓" + std::string(78, ' ') + "▒");
  EXPECT_EQ(lines[24], "  x" + std::string(77, ' '));
  for (int row = 1; row < 24; ++row) EXPECT_EQ(lines[row], std::string(80, ' '));
}

TEST(ScreenDump, ShouldWriteAttributesAsLowercaseHex) {
  VideoMemory video;
  video.Clear(0x1f);
  video.Attr(3, 80) = 0xa0;
  std::vector<std::string> lines = Lines(DumpAttributes(video));
  ASSERT_EQ(lines.size(), 25u);
  std::string row;
  for (int i = 0; i < 80; ++i) row += "1f";
  EXPECT_EQ(lines[0], row);
  // A cell takes two hex digits, so column 80 is the last two of 160.
  EXPECT_EQ(lines[2], row.substr(0, 158) + "a0");
}

TEST(ScreenDump, ShouldSeparateDumpsByOneEmptyLine) {
  StringDump screen, attrs;
  ScriptConsole console(ParseKeyNotation("a<snap>b"));
  console.SetDumpStreams(&screen, &attrs, nullptr);
  console.Video().Char(1, 1) = 'A';
  EXPECT_EQ(console.PollKey(), 'a');
  console.Video().Char(1, 1) = 'B';
  EXPECT_EQ(console.PollKey(), 'b');  // the snap shows the screen as it was at this poll
  console.Video().Char(1, 1) = 'C';
  console.Snap();

  std::vector<std::string> lines = Lines(screen.str());
  // Two dumps of 25 lines and the empty one between them make 51.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0][0], 'B');
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26][0], 'C');
  std::vector<std::string> attr_lines = Lines(attrs.str());
  ASSERT_EQ(attr_lines.size(), 51u);
  EXPECT_EQ(attr_lines[25], "");
  EXPECT_EQ(attr_lines[26].size(), 160u);
}

}  // namespace
}  // namespace tripex
