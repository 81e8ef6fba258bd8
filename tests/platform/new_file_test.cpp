#include "platform/os/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace tripex {
namespace {

class NewFileTest : public ScratchDirTest {
 protected:
  std::vector<std::string> Names() const { return scratch_->Names(); }
};

TEST_F(NewFileTest, WritesAFreeNameAndLeavesNoTempFile) {
  ASSERT_TRUE(std::filesystem::create_directory("SUBMITTED"));
  ASSERT_TRUE(WriteNewFile("SUBMITTED/47110001.EXP", "trip").ok());
  EXPECT_EQ(ReadBytes("SUBMITTED/47110001.EXP"), "trip");
  EXPECT_EQ(NamesIn("SUBMITTED"), (std::vector<std::string>{"47110001.EXP"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"SUBMITTED"}));
}

TEST_F(NewFileTest, NeverReplacesWhatHasTheName) {
  WriteBytes("COPY", "first");
  ASSERT_EQ(symlink("elsewhere", "LINK"), 0);
  const FileStatus taken = WriteNewFile("COPY", "second");
  EXPECT_EQ(taken.code, EEXIST);
  EXPECT_EQ(ReadBytes("COPY"), "first");
  // A link that leads nowhere holds its name too, and its target is not made.
  EXPECT_EQ(WriteNewFile("LINK", "second").code, EEXIST);
  EXPECT_FALSE(std::filesystem::exists("elsewhere"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"COPY", "LINK"}));
}

// The copy is a new file: it gets the mode the user's umask gives new files,
// not the private mode of the temp file it was written as.
TEST_F(NewFileTest, TheCopyHasTheModeOfANewFile) {
  const mode_t old_mask = umask(022);
  const FileStatus written = WriteNewFile("COPY", "x");
  umask(old_mask);
  ASSERT_TRUE(written.ok());
  struct stat info;
  ASSERT_EQ(stat("COPY", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(NewFileTest, ABadNameWritesNothing) {
  EXPECT_EQ(WriteNewFile("", "x").code, ENOENT);
  EXPECT_EQ(WriteNewFile("missing/COPY", "x").code, ENOENT);
  ASSERT_TRUE(std::filesystem::create_directory("folder"));
  EXPECT_EQ(WriteNewFile("folder/", "x").code, EEXIST);
  EXPECT_EQ(WriteNewFile("none/", "x").code, EISDIR);
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder"}));
  EXPECT_TRUE(std::filesystem::is_empty("folder"));
}

// Writers that start together for one name: exactly one gets it, the file
// holds that writer's contents whole, and no temp file is left behind.
TEST_F(NewFileTest, OfWritersRacingForANameExactlyOneWins) {
  constexpr int kWriters = 8;
  for (int round = 0; round < 10; ++round) {
    const std::string name = "COPY" + std::to_string(round);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
      const pid_t child = fork();
      if (child == 0) {
        close(start[1]);
        char go;
        (void)!read(start[0], &go, 1);  // the end of the pipe starts them all at once
        const FileStatus status = WriteNewFile(name, "writer " + std::to_string(w));
        _exit(status.ok() ? 0 : status.code == EEXIST ? 1 : 2);
      }
      writers.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    int winners = 0;
    int winner = -1;
    for (int w = 0; w < kWriters; ++w) {
      int status = 0;
      waitpid(writers[static_cast<std::size_t>(w)], &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "round " << round;
      if (WEXITSTATUS(status) == 0) {
        ++winners;
        winner = w;
      }
    }
    ASSERT_EQ(winners, 1) << "round " << round;
    EXPECT_EQ(ReadBytes(name), "writer " + std::to_string(winner)) << "round " << round;
  }
  std::vector<std::string> expected;
  for (int round = 0; round < 10; ++round) expected.push_back("COPY" + std::to_string(round));
  EXPECT_EQ(Names(), expected);
}

TEST_F(NewFileTest, OnlyAnEmptyFolderIsRemoved) {
  ASSERT_TRUE(std::filesystem::create_directory("empty"));
  ASSERT_TRUE(std::filesystem::create_directory("full"));
  WriteBytes("full/COPY", "x");
  EXPECT_TRUE(RemoveEmptyFolder("empty").ok());
  EXPECT_EQ(RemoveEmptyFolder("full").code, ENOTEMPTY);
  EXPECT_EQ(ReadBytes("full/COPY"), "x");
  EXPECT_EQ(Names(), (std::vector<std::string>{"full"}));
}

}  // namespace
}  // namespace tripex
