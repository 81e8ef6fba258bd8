#include "platform/files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tripex {
namespace {

// Runs each test in a fresh scratch folder, the program's current directory.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tripex-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    old_cwd_ = old;
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
    std::string command = "rm -rf '" + folder_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  static void Put(const std::string& name, const std::string& contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }
  // Every entry of a folder but "." and "..", sorted, to see that no temp file is left.
  static std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
  std::string old_cwd_;
};

TEST_F(FilesTest, ShouldFindRegularFilesBySuffixOnly) {
  Put("ABCD0001.EXP", "x");
  Put("ABCD0000.EXP", "y");
  Put("abcd0002.exp", "z");
  Put("EXP.SET", "s");
  Put("NOTE.EXP.BAK", "b");
  ASSERT_EQ(mkdir("DIR.EXP", 0755), 0);
  std::vector<std::string> found = FindFiles(".EXP");
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"ABCD0000.EXP", "ABCD0001.EXP"}));
}

TEST_F(FilesTest, ShouldTellExistingFiles) {
  Put("A.EXP", "");
  ASSERT_EQ(mkdir("D.EXP", 0755), 0);
  EXPECT_TRUE(FileExists("A.EXP"));
  EXPECT_FALSE(FileExists("a.exp"));
  EXPECT_FALSE(FileExists("D.EXP"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, ShouldReadBytesAsTheyStand) {
  std::string bytes(
      "\x00\xff\r\n\x1a"
      "end",
      8);
  Put("B.EXP", bytes);
  std::string read;
  EXPECT_TRUE(ReadWholeFile("B.EXP", read).ok());
  EXPECT_EQ(read, bytes);
  FileStatus missing = ReadWholeFile("NONE.EXP", read);
  EXPECT_EQ(missing.code, ENOENT);
  EXPECT_EQ(missing.text, std::strerror(ENOENT));
  EXPECT_TRUE(read.empty());
}

TEST_F(FilesTest, ShouldDeleteAndReportWhatCouldNotBeDeleted) {
  Put("C.EXP", "c");
  EXPECT_TRUE(DeleteFile("C.EXP").ok());
  EXPECT_FALSE(FileExists("C.EXP"));
  EXPECT_EQ(DeleteFile("C.EXP").code, ENOENT);
}

TEST_F(FilesTest, ShouldReplaceAFileWholeAndLeaveNoTempFile) {
  Put("T.EXP", "old contents, longer than the new");
  ASSERT_EQ(chmod("T.EXP", 0640), 0);
  ASSERT_TRUE(WriteFileAtomically("T.EXP", std::string("new\0", 4)).ok());
  std::string read;
  ASSERT_TRUE(ReadWholeFile("T.EXP", read).ok());
  EXPECT_EQ(read, std::string("new\0", 4));
  struct stat info;
  ASSERT_EQ(stat("T.EXP", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"T.EXP"}));

  ASSERT_TRUE(WriteFileAtomically("NEW.SET", "fresh").ok());
  ASSERT_TRUE(ReadWholeFile("NEW.SET", read).ok());
  EXPECT_EQ(read, "fresh");
}

TEST_F(FilesTest, ShouldReportAFolderThatDoesNotExist) {
  FileStatus status = WriteFileAtomically("missing/T.EXP", "x");
  EXPECT_EQ(status.code, ENOENT);
  EXPECT_EQ(status.text, std::strerror(ENOENT));
  EXPECT_FALSE(status.ok());
  Put("PLAIN", "a file, not a folder");
  EXPECT_EQ(WriteFileAtomically("PLAIN/T.EXP", "x").code, ENOTDIR);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"PLAIN"}));
}

TEST_F(FilesTest, ShouldLeaveTheOldFileWhenTheFolderIsNotWritable) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ASSERT_EQ(mkdir("locked", 0755), 0);
  Put("locked/T.EXP", "old");
  ASSERT_EQ(chmod("locked", 0555), 0);
  FileStatus status = WriteFileAtomically("locked/T.EXP", "new");
  ASSERT_EQ(chmod("locked", 0755), 0);
  EXPECT_EQ(status.code, EACCES);
  EXPECT_EQ(status.text, std::strerror(EACCES));
  std::string read;
  ASSERT_TRUE(ReadWholeFile("locked/T.EXP", read).ok());
  EXPECT_EQ(read, "old");
  EXPECT_EQ(Entries("locked"), (std::vector<std::string>{"T.EXP"}));
}

TEST_F(FilesTest, ShouldRemoveTheTempFileWhenTheRenameFails) {
  ASSERT_EQ(mkdir("T.EXP", 0755), 0);  // a folder cannot be replaced by a file
  FileStatus status = WriteFileAtomically("T.EXP", "new");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.code, EISDIR);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"T.EXP"}));  // the folder alone
}

TEST(FileStatus, ShouldCarryTheSystemText) {
  EXPECT_TRUE(FileStatus::FromErrno(0).ok());
  EXPECT_TRUE(FileStatus::FromErrno(0).text.empty());
  FileStatus status = FileStatus::FromErrno(ENOSPC);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.text, std::strerror(ENOSPC));
}

TEST_F(FilesTest, ShouldMakeAFolderOnceAndRefuseAFileInItsPlace) {
  EXPECT_TRUE(MakeFolder("kept").ok());
  EXPECT_TRUE(MakeFolder("kept").ok()) << "an existing folder is fine";
  Put("plain", "x");
  const FileStatus status = MakeFolder("plain");
  EXPECT_EQ(status.code, EEXIST);
  EXPECT_FALSE(MakeFolder("missing/inner").ok());
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"kept", "plain"}));
}

}  // namespace
}  // namespace tripex
