// The trip description edited through F3 "Trip Desc", run whole: what reaches
// the header of the saved trip, cancelling, text that does not fit the box,
// and the description in the printed voucher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr const char* kOld = "Old text";
// F3, T for Trip Desc; the old text is removed with Del.
const std::string kOpenAndClear = "<F3>T" + Repeat("<Del>", 8);

std::vector<std::string> Items() {
  return {Item("260308", 'P', 'L', 1250, "Team lunch")};
}

// A header whose submission slots (positions 321-330) hold codes 3 and 15
// in slot 1, so that a long description is seen not to reach them.
std::string HeaderWith(const std::string& description) {
  std::string header = PadRight(std::string(kId) + "260308" + description, 320);
  return header + "\x03\x0f" + std::string(8, ' ');
}

void WriteTrip(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(HeaderWith(kOld), Items()));
}

std::string SavedHeader(const Scratch& scratch) {
  return DecodeTripBytes(scratch.Read(kTrip)).header;
}

TEST(DescriptionE2eTest, AnAcceptedDescriptionIsSavedPaddedTo310) {
  Scratch scratch;
  WriteTrip(scratch);
  const RunResult run =
      RunTripex(scratch, "<F3><snap>T<snap>" + Repeat("<Del>", 8) +
                             "Meeting in Bonn<Enter><snap><Esc><snap><Enter><Esc>");
  ASSERT_GE(run.screens.size(), 4u);
  EXPECT_TRUE(run.screens[0].Contains("Trip Desc"));
  // The box: frame rows 9-15, columns 7-71, the old text on its first line.
  const Screen& box = run.screens[1];
  EXPECT_EQ(CellText(box.Row(9), 7, 1), "\u2553");
  EXPECT_EQ(CellText(box.Row(9), 11, 28), "Enter to Save, Esc To Cancel");
  EXPECT_EQ(CellText(box.Row(15), 71, 1), "\u255c");
  EXPECT_EQ(CellText(box.Row(10), 8, 63), PadRight(kOld, 63));
  EXPECT_FALSE(run.screens[2].Contains("Enter to Save"));
  // The accepted edit counts as a change: Esc asks, "Save Changes" saves.
  EXPECT_TRUE(run.screens[3].Contains("47110005.EXP Changed"));
  const std::string header = SavedHeader(scratch);
  ASSERT_EQ(header.size(), 330u);
  EXPECT_EQ(header.substr(10, 310), PadRight("Meeting in Bonn", 310));
  EXPECT_EQ(scratch.Read(kTrip), TripBytes(HeaderWith("Meeting in Bonn"), Items()));
}

TEST(DescriptionE2eTest, EscInTheBoxKeepsTheOldDescription) {
  Scratch scratch;
  WriteTrip(scratch);
  const std::string before = scratch.Read(kTrip);
  // Nothing changed: Esc in the grid leaves without a question.
  const RunResult run = RunTripex(scratch, kOpenAndClear + "New words<Esc><snap><Esc><snap>");
  EXPECT_FALSE(run.screens[0].Contains("Enter to Save"));
  EXPECT_FALSE(run.screens[1].Contains("Changed"));
  EXPECT_TRUE(run.screens[1].Contains("Exit!/Quit!/Finis!"));
  // Saved anyway with F10, the header still holds the old text.
  RunTripex(scratch, kOpenAndClear + "New words<Esc><F10>");
  EXPECT_EQ(scratch.Read(kTrip), before);
}

// w001 w002 ... wNNN, each word followed by a blank.
std::string Words(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    text += "w" + std::string(3 - number.size(), '0') + number + " ";
  }
  return text;
}

struct OverflowCase {
  const char* label;
  std::string typed;
  std::string saved;  // positions 11-320 without trailing blanks
};

class DescriptionOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(DescriptionOverflowTest, TextBeyondFiveLinesIsCut) {
  const OverflowCase& c = GetParam();
  Scratch scratch;
  WriteTrip(scratch);
  RunTripex(scratch, kOpenAndClear + c.typed + "<Enter><F10>");
  const std::string header = SavedHeader(scratch);
  ASSERT_EQ(header.size(), 330u);
  EXPECT_EQ(header.substr(10, 310), PadRight(c.saved, 310));
  EXPECT_EQ(header.substr(320), std::string("\x03\x0f") + std::string(8, ' '));
}

INSTANTIATE_TEST_SUITE_P(Texts, DescriptionOverflowTest,
                         ::testing::Values(
                             // Twelve words a line. The bottom line does not wrap: it fills up to
                             // 63 characters, and what is typed on at its end keeps only the last
                             // character there ("w0" and the final blank), the rest is dropped.
                             OverflowCase{"Words", Words(70), Words(60) + "w0"},
                             // Lines of one unbroken word are cut at 63 and joined with blanks:
                             // 4 x 64 + 63 = 319 characters, cut to 310.
                             OverflowCase{"OneLongWord", std::string(400, 'x'),
                                          (std::string(63, 'x') + " " + std::string(63, 'x') + " " +
                                           std::string(63, 'x') + " " + std::string(63, 'x') + " " +
                                           std::string(63, 'x'))
                                              .substr(0, 310)}),
                         [](const ::testing::TestParamInfo<OverflowCase>& info) {
                           return info.param.label;
                         });

// The box cuts a word wider than a line at 63; accepted untouched, the
// description comes back as it was, not with blanks put into the word.
TEST(DescriptionE2eTest, AWordWiderThanTheBoxIsSavedWhole) {
  Scratch scratch;
  const std::string link = "https://intranet.example.com/travel/approvals/" + std::string(60, 'q');
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, TripBytes(HeaderWith(link + " Bonn"), Items()));
  const RunResult run = RunTripex(scratch, "<F3>T<snap><Enter><F10>");
  ASSERT_GE(run.screens.size(), 1u);
  EXPECT_EQ(CellText(run.screens[0].Row(10), 8, 63), link.substr(0, 63));
  EXPECT_EQ(CellText(run.screens[0].Row(11), 8, 63), PadRight(link.substr(63) + " Bonn", 63));
  EXPECT_EQ(SavedHeader(scratch).substr(10, 310), PadRight(link + " Bonn", 310));
}

TEST(DescriptionE2eTest, TheBoxShowsTheTextThatFitsWhileEditing) {
  Scratch scratch;
  WriteTrip(scratch);
  const RunResult run = RunTripex(scratch, kOpenAndClear + Words(70) + "<snap>");
  const Screen& box = run.screens[0];
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(CellText(box.Row(10 + line), 8, 63),
              PadRight(Words(60).substr(static_cast<std::size_t>(line) * 60, 60), 63))
        << line;
  }
  EXPECT_EQ(CellText(box.Row(14), 8, 63), Words(60).substr(240) + "w0 ");
}

TEST(DescriptionE2eTest, AnEditedDescriptionIsPrintedWithTheVoucher) {
  Scratch scratch;
  WriteTrip(scratch);
  scratch.Write("4711.RPH", "ACME Corp\r\n");
  // Printed to a file before the trip is saved.
  RunTripex(scratch, kOpenAndClear + "Meeting in Bonn<Enter><F2>PFrep.txt<Enter>");
  const std::vector<std::string> lines = CrLfLines(scratch.Read("rep.txt"));
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], "03-10-2026 09:00:00 47110005.EXP");
  EXPECT_EQ(lines[1], "ACME Corp");
  EXPECT_EQ(lines[2], "Meeting in Bonn");
  EXPECT_EQ(lines[3], "");
}

}  // namespace
}  // namespace tripex::e2e
