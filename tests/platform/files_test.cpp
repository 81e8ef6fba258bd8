/*
 * Exercises the file helpers on real files, links, FIFOs and folders, and checks both what a call
 * reports and what it leaves on disk. A test sets up its entries, makes the call, then compares
 * the error code with the errno value expected and often lists the folder, where a forgotten temp
 * file would show up as an extra name. Failures are checked for side effects too: an output string
 * must come back empty, and a file that could not be replaced must keep its old bytes.
 */
#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "plain_user.h"
#include "scratch_dir.h"

namespace tripex {
namespace {

// Runs each test in a fresh scratch folder, the program's current directory.
class FilesTest : public ScratchDirTest {
 protected:
  // Every entry of a folder but "." and "..", sorted, to see that no temp file is left.
  static std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty list as an empty one, so compare with
    // names that must be there.
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FilesTest, ShouldFindRegularFilesBySuffixOnly) {
  WriteBytes("ABCD0001.EXP", "x");
  WriteBytes("ABCD0000.EXP", "y");
  WriteBytes("abcd0002.exp", "z");
  WriteBytes("EXP.SET", "s");
  WriteBytes("NOTE.EXP.BAK", "b");
  ASSERT_EQ(mkdir("DIR.EXP", 0755), 0);
  // A link is listed by what it leads to.
  ASSERT_EQ(symlink("ABCD0001.EXP", "LINK0001.EXP"), 0);
  ASSERT_EQ(symlink("DIR.EXP", "LINK0002.EXP"), 0);
  // Three entries end in .EXP but lead to no regular file: a link to a folder, a link to nothing
  // and a FIFO. They must be missing from the result, as must the lower-case name and the one with
  // .EXP in its middle.
  ASSERT_EQ(symlink("NOWHERE", "LINK0003.EXP"), 0);
  ASSERT_EQ(mkfifo("PIPE0001.EXP", 0600), 0);
  std::vector<std::string> found;
  ASSERT_TRUE(FindFiles(".EXP", found).ok());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"ABCD0000.EXP", "ABCD0001.EXP", "LINK0001.EXP"}));
}

TEST_F(FilesTest, ShouldTellExistingFiles) {
  WriteBytes("A.EXP", "");
  ASSERT_EQ(mkdir("D.EXP", 0755), 0);
  EXPECT_TRUE(FileExists("A.EXP"));
  EXPECT_FALSE(FileExists("a.exp"));
  EXPECT_FALSE(FileExists("D.EXP"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, ShouldReadBytesAsTheyStand) {
  // The length is given because the first byte is zero: 5 special bytes and "end" make 8. The
  // literal is split since \x1a followed by "e" would be read as one longer hex escape.
  std::string bytes(
      "\x00\xff\r\n\x1a"
      "end",
      8);
  WriteBytes("B.EXP", bytes);
  std::string read;
  EXPECT_TRUE(ReadWholeFile("B.EXP", read).ok());
  EXPECT_EQ(read, bytes);
  // The string still holds the bytes of the read before, so finding it empty shows that a failed
  // read clears it.
  FileStatus missing = ReadWholeFile("NONE.EXP", read);
  EXPECT_EQ(missing.code, ENOENT);
  EXPECT_EQ(missing.text, std::strerror(ENOENT));
  EXPECT_TRUE(read.empty());
}

TEST_F(FilesTest, ShouldReadOnlyTheHeadOfARegularFile) {
  // The "b" is byte 101: a head of 100 that read one byte too many would show it.
  WriteBytes("LONG.EXP", std::string(100, 'a') + "b");
  WriteBytes("SHORT.EXP", "abc");
  ASSERT_EQ(mkfifo("PIPE.EXP", 0600), 0);
  ASSERT_EQ(mkdir("DIR.EXP", 0755), 0);
  std::string head;
  EXPECT_TRUE(ReadFileHead("LONG.EXP", 100, head).ok());
  EXPECT_EQ(head, std::string(100, 'a'));
  EXPECT_TRUE(ReadFileHead("SHORT.EXP", 100, head).ok());
  EXPECT_EQ(head, "abc");
  // Neither waits for a writer nor reads a folder.
  for (const char* name : {"PIPE.EXP", "DIR.EXP", "NONE.EXP"}) {
    SCOPED_TRACE(name);
    head = "old";
    EXPECT_FALSE(ReadFileHead(name, 100, head).ok());
    EXPECT_TRUE(head.empty());
  }
}

TEST_F(FilesTest, ShouldDeleteAndReportWhatCouldNotBeDeleted) {
  WriteBytes("C.EXP", "c");
  EXPECT_TRUE(DeleteFile("C.EXP").ok());
  EXPECT_FALSE(FileExists("C.EXP"));
  EXPECT_EQ(DeleteFile("C.EXP").code, ENOENT);
}

TEST_F(FilesTest, ShouldReplaceAFileWholeAndLeaveNoTempFile) {
  // Longer than the new contents, so that writing over the old file without cutting it would leave
  // a tail behind.
  WriteBytes("T.EXP", "old contents, longer than the new");
  ASSERT_EQ(chmod("T.EXP", 0640), 0);
  ASSERT_TRUE(WriteFileAtomically("T.EXP", std::string("new\0", 4)).ok());
  std::string read;
  ASSERT_TRUE(ReadWholeFile("T.EXP", read).ok());
  EXPECT_EQ(read, std::string("new\0", 4));
  struct stat info;
  ASSERT_EQ(stat("T.EXP", &info), 0);
  // The new contents must carry the mode of the file they replace, here 0640, and not one of their
  // own.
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
  WriteBytes("PLAIN", "a file, not a folder");
  // A regular file stands where the path needs a folder, which is a different error from a missing
  // one.
  EXPECT_EQ(WriteFileAtomically("PLAIN/T.EXP", "x").code, ENOTDIR);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"PLAIN"}));
}

TEST_F(FilesTest, ShouldLeaveTheOldFileWhenTheFolderIsNotWritable) {
  // The folder is made inside the body, so that it belongs to the user the body runs as; that user
  // could not chmod a folder of root's.
  AsPlainUser([] {
    ASSERT_EQ(mkdir("locked", 0755), 0);
    WriteBytes("locked/T.EXP", "old");
    ASSERT_EQ(chmod("locked", 0555), 0);
    FileStatus status = WriteFileAtomically("locked/T.EXP", "new");
    // Write permission comes back before the results are checked, so that a failed check does not
    // leave a folder whose entries can't be removed.
    ASSERT_EQ(chmod("locked", 0755), 0);
    EXPECT_EQ(status.code, EACCES);
    EXPECT_EQ(status.text, std::strerror(EACCES));
    std::string read;
    ASSERT_TRUE(ReadWholeFile("locked/T.EXP", read).ok());
    EXPECT_EQ(read, "old");
    EXPECT_EQ(Entries("locked"), (std::vector<std::string>{"T.EXP"}));
  });
}

TEST_F(FilesTest, ShouldRemoveTheTempFileWhenTheRenameFails) {
  ASSERT_EQ(mkdir("T.EXP", 0755), 0);  // a folder cannot be replaced by a file
  FileStatus status = WriteFileAtomically("T.EXP", "new");
  EXPECT_FALSE(status.ok());
  // EISDIR is what rename gives for a file moved onto a folder.
  EXPECT_EQ(status.code, EISDIR);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"T.EXP"}));  // the folder alone
}

TEST(PlainFileName, ShouldTakeOnlyNamesRightInTheFolder) {
  struct Case {
    std::string name;
    bool plain;
  };
  // Bytes below 32 and 127 are refused, while \201 (129) is a letter, so a check on a signed char
  // would go wrong here. The last name needs its length of 3: without it the string would end at
  // the zero byte and be the plain name "a".
  const std::vector<Case> cases = {
      {"12340001.EXP", true},
      {"EXP.SET", true},
      {".hidden", true},
      {"...EXP", true},
      {"name with blanks", true},
      {"\201ber.EXP", true},  // code page 437 letters are fine
      {"", false},
      {".", false},
      {"..", false},
      {"/etc/passwd", false},
      {"../e0001.EXP", false},
      {"sub/", false},
      {"a\001b.EXP", false},
      {"a\tb", false},
      {"a\x7f", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

// Judged by the mode bits, so that root too leaves a read-only file alone.
TEST_F(FilesTest, ShouldNotReplaceAFileWithoutWritePermission) {
  // None of these modes has a write bit for anyone; 0555 shows that execute permission makes no
  // difference.
  for (mode_t mode : {0444, 0400, 0555, 0000}) {
    WriteBytes("T.EXP", "old");
    ASSERT_EQ(chmod("T.EXP", mode), 0);
    const FileStatus status = WriteFileAtomically("T.EXP", "new");
    EXPECT_EQ(status.code, EACCES) << std::oct << mode;
    EXPECT_EQ(status.text, "Permission denied");
    struct stat info;
    ASSERT_EQ(stat("T.EXP", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode);
    // With mode 0000 a plain user could not read the file back, so it is opened up only after its
    // mode has been checked.
    ASSERT_EQ(chmod("T.EXP", 0644), 0);
    std::string read;
    ASSERT_TRUE(ReadWholeFile("T.EXP", read).ok());
    EXPECT_EQ(read, "old") << std::oct << mode;
    EXPECT_EQ(Entries("."), (std::vector<std::string>{"T.EXP"}));
    // The next mode starts with a new file, not with one left from this round.
    ASSERT_EQ(unlink("T.EXP"), 0);
  }
}

TEST_F(FilesTest, ShouldKeepTheOwnerAndGroupOfAReplacedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can hand a file to someone else to begin with";
  WriteBytes("T.EXP", "old");
  constexpr uid_t kOther = 65534;
  ASSERT_EQ(chown("T.EXP", kOther, kOther), 0);
  ASSERT_EQ(chmod("T.EXP", 0664), 0);
  ASSERT_TRUE(WriteFileAtomically("T.EXP", "new").ok());
  struct stat info;
  ASSERT_EQ(stat("T.EXP", &info), 0);
  // A replacement that simply kept its creator's ids would belong to root here.
  EXPECT_EQ(info.st_uid, kOther);
  EXPECT_EQ(info.st_gid, kOther);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
}

// A hard link is replaced by a file of its own: the other name keeps the old bytes.
TEST_F(FilesTest, ShouldGiveAHardLinkAFileOfItsOwn) {
  WriteBytes("T.EXP", "old");
  ASSERT_EQ(link("T.EXP", "OTHER"), 0);
  // The new bytes go into a new file that takes over the name T.EXP; OTHER still leads to the old
  // one.
  ASSERT_TRUE(WriteFileAtomically("T.EXP", "new").ok());
  std::string read;
  ASSERT_TRUE(ReadWholeFile("OTHER", read).ok());
  EXPECT_EQ(read, "old");
}

TEST_F(FilesTest, ShouldRemoveOnlyOwnTempFilesOlderThanAnHour) {
  // The pattern of a temp file is a dot, the name of the file being saved, a dot, and six letters
  // or digits.
  const std::vector<std::string> stale = {".12340001.EXP.AbC123", ".EXP.SET.xYz789"};
  const std::vector<std::string> kept = {
      ".12340002.EXP.Fresh1",  // a save running now
      ".notes.txt.abcdef",     // not a file of ours
      ".12340001.EXP.AbC12",   // not six letters or digits
      ".12340001.EXP.AbC-23", "12340001.EXP",
  };
  for (const std::string& name : stale) WriteBytes(name, "cut off");
  for (const std::string& name : kept) WriteBytes(name, "x");
  // The name fits the pattern, "folder" being six letters, so only its being a folder saves it.
  ASSERT_EQ(mkdir(".12340003.EXP.folder", 0755), 0);
  // Access and modification time, both 7200 seconds back, well past the hour.
  const timespec two_hours_ago[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
  for (const std::string& name : Entries(".")) {
    // All entries but the fresh one are aged, so the others that stay are kept for their name or
    // kind and not for their age.
    if (name != ".12340002.EXP.Fresh1") {
      ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), two_hours_ago, 0), 0) << name;
    }
  }
  RemoveOldTempFiles(
      [](const std::string& name) { return name.ends_with(".EXP") || name == "EXP.SET"; });
  std::vector<std::string> expected = kept;
  expected.push_back(".12340003.EXP.folder");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries("."), expected);

  // Another folder's, by its name.
  ASSERT_EQ(mkdir("outbox", 0755), 0);
  WriteBytes("outbox/.12340001.EXP.AbC123", "cut off");
  WriteBytes("outbox/.12340001.EXP.Fresh2", "a save running now");
  ASSERT_EQ(utimensat(AT_FDCWD, "outbox/.12340001.EXP.AbC123", two_hours_ago, 0), 0);
  // The test for own names gets the bare name, without "outbox/"; the fresh temp file fits the
  // pattern and stays for its age alone.
  RemoveOldTempFiles("outbox", [](const std::string& name) { return name.ends_with(".EXP"); });
  EXPECT_EQ(Entries("outbox"), (std::vector<std::string>{".12340001.EXP.Fresh2"}));
}

// The reader of the program's own files never waits and never reads more
// than the format can hold: a FIFO with no writer, a device or a folder is
// refused at once, and a file past the limit by one byte is too large.
TEST_F(FilesTest, ShouldReadUpToTheLimitAndRefuseWhatIsNoRegularFile) {
  constexpr std::size_t kLimit = 10;
  WriteBytes("short", "abc");
  WriteBytes("full", std::string(kLimit, 'x'));
  WriteBytes("over", std::string(kLimit + 1, 'x'));
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(symlink("short", "link"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  // A sparse file of 3 GB costs its first bytes only.
  const int huge = open("huge", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(huge, 0);
  // off_t keeps the shift out of int: 3 << 30 is 3,221,225,472, more than a 32-bit int holds.
  ASSERT_EQ(ftruncate(huge, off_t{3} << 30), 0);
  close(huge);
  struct Case {
    const char* name;
    FollowLinks follow;
    // 0 for success, an errno value, or kNotRegularFile, for which errno has no value of its own
    // in these cases.
    int code;
    std::string contents;
  };
  const Case cases[] = {
      {"short", FollowLinks::kYes, 0, "abc"},
      {"full", FollowLinks::kYes, 0, std::string(kLimit, 'x')},
      {"over", FollowLinks::kYes, EFBIG, ""},
      {"huge", FollowLinks::kYes, EFBIG, ""},
      {"fifo", FollowLinks::kYes, kNotRegularFile, ""},
      {"/dev/null", FollowLinks::kYes, kNotRegularFile, ""},
      {"folder", FollowLinks::kYes, EISDIR, ""},
      {"missing", FollowLinks::kYes, ENOENT, ""},
      {"link", FollowLinks::kYes, 0, "abc"},
      {"link", FollowLinks::kNo, ELOOP, ""},
      {"dangling", FollowLinks::kYes, ENOENT, ""},
      {"dangling", FollowLinks::kNo, ELOOP, ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that each refused read has to empty the string and each good one has
    // to replace it, not append.
    std::string contents = "left over";
    const FileStatus status = ReadFileUpTo(c.name, kLimit, contents, c.follow);
    EXPECT_EQ(status.code, c.code) << c.name << ": " << status.text;
    EXPECT_EQ(contents, c.contents) << c.name;
    if (c.code == kNotRegularFile) {
      EXPECT_EQ(status.text, "Not a regular file") << c.name;
    }
    if (c.code == EFBIG) {
      EXPECT_EQ(status.text, "File too large") << c.name;
    }
  }
}

TEST(FileStatus, ShouldCarryTheSystemText) {
  // An errno of 0 means success and has no text, although strerror would supply one for it.
  EXPECT_TRUE(FileStatus::FromErrno(0).ok());
  EXPECT_TRUE(FileStatus::FromErrno(0).text.empty());
  FileStatus status = FileStatus::FromErrno(ENOSPC);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.text, std::strerror(ENOSPC));
}

TEST_F(FilesTest, ShouldMakeAFolderOnceAndRefuseAFileInItsPlace) {
  EXPECT_TRUE(MakeFolder("kept").ok());
  EXPECT_TRUE(MakeFolder("kept").ok()) << "an existing folder is fine";
  WriteBytes("plain", "x");
  const FileStatus status = MakeFolder("plain");
  EXPECT_EQ(status.code, EEXIST);
  // Only the last folder of a path is made; a missing parent is an error, and the listing below
  // shows that it was not created.
  EXPECT_FALSE(MakeFolder("missing/inner").ok());
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"kept", "plain"}));
}

}  // namespace
}  // namespace tripex
