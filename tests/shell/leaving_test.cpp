/*
 * Checks what LeaveTripex leaves on the screen and on disk: the banner, the settings file, the
 * currency list and a visible cursor. SetUp fills the state the settings are written from. The
 * tests then prepare the currency list or the files where they need to, call LeaveTripex, and look
 * at the files, the console and the text gathered in waits.
 */
#include "shell/leaving.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/settings_file.h"
#include "platform/os/files.h"
#include "shell/shell_test_support.h"

namespace tripex {
namespace {

class LeavingTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // These four values become the four lines of EXP.SET, in this order.
    state.EmployeeId = "4711";
    state.CurrentTripFile = "47110003.EXP";
    state.CentsPerMile = 275;
    state.CurrentYear = 2027;
  }
};

TEST_F(LeavingTest, ShowsTheBannerWritesTheSettingsAndGivesTheCursorBack) {
  // Hidden first, so that a visible cursor at the end must come from LeaveTripex.
  console->ShowCursor(false);
  LeaveTripex(*tk, state);
  EXPECT_NE(waits.str().find(std::string(kCreditBanner)), std::string::npos);
  EXPECT_EQ(console->Ticks(), 36u);  // the banner stays two seconds
  std::string settings;
  ASSERT_TRUE(ReadWholeFile("EXP.SET", settings).ok());
  EXPECT_EQ(settings, "4711\r\n47110003.EXP\r\n275\r\n2027\r\n");
  EXPECT_TRUE(console->CursorVisible());
  EXPECT_EQ(console->CursorRow(), 13);
  EXPECT_EQ(console->CursorColumn(), 1);
  EXPECT_FALSE(FileExists(kCurrencyFileName));
}

TEST_F(LeavingTest, TheBannerIsOneShortLine) {
  EXPECT_LE(kCreditBanner.size(), 76u);
  EXPECT_EQ(kCreditBanner.find('\n'), std::string_view::npos);
}

TEST_F(LeavingTest, FailedWritesAreShown) {
  // A folder under the file's name makes the write fail whatever the user's rights, and the entry
  // inside keeps it from being replaced as an empty one.
  std::filesystem::create_directory("EXP.SET");
  WriteBytes("EXP.SET/keep", "");
  std::filesystem::create_directory(kCurrencyFileName);
  WriteBytes(std::string(kCurrencyFileName) + "/keep", "");
  state.Currencies.FileExisted = true;
  state.Currencies.Entries = {"Euro .92"};
  state.Currencies.Changed = true;
  LeaveTripex(*tk, state);
  // Both messages must show: the first failure may not stop the second write, nor keep the cursor
  // hidden.
  EXPECT_NE(waits.str().find("Error Is a directory Saving EXP.SET"), std::string::npos);
  EXPECT_NE(waits.str().find("Error Is a directory Saving TALMIR.EXC"), std::string::npos);
  EXPECT_TRUE(console->CursorVisible());
}

TEST_F(LeavingTest, TheCurrencyListChangedIsWrittenBackWhenItsFileExisted) {
  // The file starts without the Euro line, so its text tells whether the list in memory was
  // written.
  ASSERT_TRUE(WriteFileAtomically(kCurrencyFileName, "Yen 150\r\n").ok());
  state.Currencies.FileExisted = true;
  state.Currencies.Entries = {"Euro .92", "Yen 150"};
  state.Currencies.Changed = true;
  LeaveTripex(*tk, state);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(kCurrencyFileName, text).ok());
  EXPECT_EQ(text, "Euro .92\r\nYen 150\r\n");

  // The same list unchanged leaves the file alone.
  ASSERT_TRUE(WriteFileAtomically(kCurrencyFileName, "Yen 150\r\n").ok());
  // The list still holds both entries, so a write would bring the Euro line back.
  state.Currencies.Changed = false;
  LeaveTripex(*tk, state);
  ASSERT_TRUE(ReadWholeFile(kCurrencyFileName, text).ok());
  EXPECT_EQ(text, "Yen 150\r\n");
}

}  // namespace
}  // namespace tripex
