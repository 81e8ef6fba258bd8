/*
 * Runs the readers and writers of the settings and the currency list against real files in a
 * scratch folder, which is the current directory, so that the fixed names EXP.SET and TALMIR.EXC
 * lead there. A test puts bytes, a folder or a link under one of these names, calls a reader or a
 * writer, and then looks at both the returned values and what stands on disk. For settings the
 * result of a read and its FileStatus must be taken together. For the currency list, what the read
 * found out about the file decides later whether a write touches it.
 */
#include "data/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "table_test.h"

namespace tripex {
namespace {

class SettingsFileTest : public ScratchDirTest {
 protected:
  // Gives the number that identifies the file behind a name, so that a test can tell a replaced
  // file from one left alone. A failed stat is recorded without stopping the test, and the zeroed
  // struct then gives 0.
  static ino_t Inode(const char* name) {
    struct stat info {};
    EXPECT_EQ(stat(name, &info), 0) << name;
    return info.st_ino;
  }
};

// A false result with an ok status is the sign of a first run. The settings passed in must come
// through untouched, which is why they start with values that no default would be mistaken for.
TEST_F(SettingsFileTest, NoFileIsTheFirstRun) {
  Settings settings{"KEEP", "KEEP0001.EXP", 300, 1999};
  FileStatus status;
  EXPECT_FALSE(ReadSettings(settings, status));
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(settings.EmployeeId, "KEEP");
  EXPECT_EQ(settings.CurrentYear, 1999);
}

// Something named EXP.SET that cannot be read is no first run: the caller
// gets the error, so that it never writes defaults over the file.
TEST_F(SettingsFileTest, AnEntryThatCannotBeReadGivesItsError) {
  // A folder can be opened for reading on Linux, and the error comes with the first read. The
  // reader has to check both steps to arrive at EISDIR.
  std::filesystem::create_directory("EXP.SET");
  Settings settings{"KEEP", "", 300, 1999};
  FileStatus status;
  EXPECT_FALSE(ReadSettings(settings, status));
  EXPECT_EQ(status.code, EISDIR);
  std::filesystem::remove("EXP.SET");

  // Opening a dangling link fails with the same "no such file" error as a missing name. The entry
  // itself exists, though, so the status must not be ok, or this would pass for a first run.
  std::filesystem::create_symlink("nowhere", "EXP.SET");
  EXPECT_FALSE(ReadSettings(settings, status));
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(settings.EmployeeId, "KEEP");
}

TEST_F(SettingsFileTest, ReadsTheFirstFourLines) {
  struct Case {
    std::string text;
    Settings settings;
  };
  // Lines may end in CR LF or LF, the last needs no end, and a \x1A ends the text. Lines after the
  // fourth are ignored, and missing ones give an empty text or 0: "AB12\r\n" leaves the employee
  // set and the other three empty.
  const std::vector<Case> cases = {
      {"AB12\r\n12340001.EXP\r\n275\r\n2026\r\n", {"AB12", "12340001.EXP", 275, 2026}},
      {"AB12\n12340001.EXP\n275\n2026\n", {"AB12", "12340001.EXP", 275, 2026}},
      {"AB12\r\n\r\n275\r\n2026\r\n\x1A", {"AB12", "", 275, 2026}},
      {"AB12\r\nX.EXP\r\n 30\r\n2026", {"AB12", "X.EXP", 30, 2026}},
      {"AB12\r\nX.EXP\r\n275\r\n2026\r\nmore\r\n", {"AB12", "X.EXP", 275, 2026}},
      {"AB12\r\n", {"AB12", "", 0, 0}},
      {"", {"", "", 0, 0}},
      {"\x1A", {"", "", 0, 0}},
  };
  ForEachCase(cases, &Case::text, [&](const Case& c) {
    WriteBytes("EXP.SET", c.text);
    // Starting from "old" and 1 shows that a successful read sets every field, also those whose
    // lines are missing. An empty file counts as read, unlike a file that is not there.
    Settings settings{"old", "old", 1, 1};
    FileStatus status;
    ASSERT_TRUE(ReadSettings(settings, status));
    EXPECT_EQ(settings.EmployeeId, c.settings.EmployeeId);
    EXPECT_EQ(settings.CurrentTripFile, c.settings.CurrentTripFile);
    EXPECT_EQ(settings.CentsPerMile, c.settings.CentsPerMile);
    EXPECT_EQ(settings.CurrentYear, c.settings.CurrentYear);
  });
}

TEST_F(SettingsFileTest, WritesFourLinesOverTheOldFile) {
  // The old contents are longer than the 31 bytes written next, so a write that did not cut the
  // file would leave a tail of x.
  WriteBytes("EXP.SET", std::string(100, 'x'));
  ASSERT_TRUE(WriteSettings({"1234", "12340001.EXP", 275, 2026}).ok());
  EXPECT_EQ(ReadBytes("EXP.SET"), "1234\r\n12340001.EXP\r\n275\r\n2026\r\n");
  // An empty trip name still takes up its line. Without it the two numbers would move up and be
  // read as the wrong fields.
  ASSERT_TRUE(WriteSettings({"1234", "", -5, 2026}).ok());
  EXPECT_EQ(ReadBytes("EXP.SET"), "1234\r\n\r\n-5\r\n2026\r\n");
  Settings settings;
  FileStatus status;
  ASSERT_TRUE(ReadSettings(settings, status));
  EXPECT_EQ(settings.CurrentTripFile, "");
  EXPECT_EQ(settings.CentsPerMile, -5);
}

// Equal bytes are not written again: the file keeps its inode and its time.
TEST_F(SettingsFileTest, UnchangedFilesAreNotWrittenAgain) {
  // These are exactly the bytes that WriteSettings makes of the values below. The currency file
  // has bare sorted entries with CR LF for the same reason.
  const std::string settings_text = "1234\r\n12340001.EXP\r\n275\r\n2026\r\n";
  WriteBytes("EXP.SET", settings_text);
  WriteBytes("TALMIR.EXC", "EURO .92\r\nYEN 150\r\n");
  const auto settings_inode = Inode("EXP.SET");
  const auto currency_inode = Inode("TALMIR.EXC");
  ASSERT_TRUE(WriteSettings({"1234", "12340001.EXP", 275, 2026}).ok());
  ASSERT_TRUE(WriteCurrencyList(ReadCurrencyList()).ok());
  EXPECT_EQ(Inode("EXP.SET"), settings_inode);
  EXPECT_EQ(Inode("TALMIR.EXC"), currency_inode);

  // One changed digit is enough for a write, and the new inode shows that writing puts a new file
  // in place of the old. That is what makes the equal inodes above proof that nothing was written.
  ASSERT_TRUE(WriteSettings({"1234", "12340002.EXP", 275, 2026}).ok());
  EXPECT_NE(Inode("EXP.SET"), settings_inode);
}

TEST_F(SettingsFileTest, FailedWriteGivesTheError) {
  std::filesystem::create_directory("EXP.SET");
  // An empty folder could be removed to make room for the new file. One with an entry inside
  // cannot, so the write has no way to succeed.
  std::filesystem::create_directory("EXP.SET/inside");
  EXPECT_FALSE(WriteSettings({"1234", "", 275, 2026}).ok());
}

using CurrencyListTest = ScratchDirTest;

TEST_F(CurrencyListTest, NoFileGivesAnEmptyListThatIsNotKept) {
  CurrencyList list = ReadCurrencyList();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.FileExisted);
  list.Entries.push_back("EURO .92");
  // Success here means that there was nothing to do: a list that came from no file is not written,
  // even with an entry in it.
  EXPECT_TRUE(WriteCurrencyList(list).ok());
  EXPECT_FALSE(std::filesystem::exists("TALMIR.EXC"));
}

TEST_F(CurrencyListTest, AFileThatCannotBeReadGivesItsErrorAndIsNotKept) {
  std::filesystem::create_directory("TALMIR.EXC");
  CurrencyList list = ReadCurrencyList();
  EXPECT_EQ(list.ReadError.code, EISDIR);
  EXPECT_FALSE(list.FileExisted);
  list.Entries.push_back("EURO .92");
  EXPECT_TRUE(WriteCurrencyList(list).ok());
  EXPECT_TRUE(std::filesystem::is_directory("TALMIR.EXC"));
}

// The list was read from an existing file, so FileExisted is true, and the write still must not
// bring the file back.
TEST_F(CurrencyListTest, FileRemovedDuringTheRunStaysRemoved) {
  WriteBytes("TALMIR.EXC", "EURO .92\r\n");
  CurrencyList list = ReadCurrencyList();
  std::filesystem::remove("TALMIR.EXC");
  EXPECT_TRUE(WriteCurrencyList(list).ok());
  EXPECT_FALSE(std::filesystem::exists("TALMIR.EXC"));
}

// Read in any order and form; written, once changed, sorted with CR LF.
TEST_F(CurrencyListTest, ReadsEveryLineSorted) {
  struct Case {
    std::string text;
    std::vector<std::string> entries;
    std::string written;
  };
  // An empty line is an entry of its own and sorts first, so "\r\n" gives one empty entry while an
  // empty file gives none.
  const std::vector<Case> cases = {
      {"YEN 156.4\r\nEURO .92\r\nPOUND .79\r\n",
       {"EURO .92", "POUND .79", "YEN 156.4"},
       "EURO .92\r\nPOUND .79\r\nYEN 156.4\r\n"},
      {"A\r\nB\r\n", {"A", "B"}, "A\r\nB\r\n"},
      {"B\nA", {"A", "B"}, "A\r\nB\r\n"},
      {"B\r\n\r\nA\r\n", {"", "A", "B"}, "\r\nA\r\nB\r\n"},
      {"\r\n", {""}, "\r\n"},
      {"B 1\r\nA 2\r\n\x1A", {"A 2", "B 1"}, "A 2\r\nB 1\r\n"},
      // Sorted by character codes: code 129 after every ASCII letter.
      {"\x81"
       "ber 1\r\nZed 2\r\nzed 3\r\n",
       {"Zed 2", "zed 3",
        "\x81"
        "ber 1"},
       "Zed 2\r\nzed 3\r\n\x81"
       "ber 1\r\n"},
      {"", {}, ""},
  };
  ForEachCase(cases, &Case::text, [&](const Case& c) {
    WriteBytes("TALMIR.EXC", c.text);
    CurrencyList list = ReadCurrencyList();
    EXPECT_TRUE(list.FileExisted);
    EXPECT_EQ(list.Entries, c.entries);
    EXPECT_EQ(list.Capacity, 100);
    EXPECT_FALSE(list.Changed);
    // With Changed false the file keeps its bytes, even when it is unsorted or lacks CR LF, as
    // "B\nA" does. Setting Changed then gives the sorted form "A\r\nB\r\n".
    ASSERT_TRUE(WriteCurrencyList(list).ok());
    EXPECT_EQ(ReadBytes("TALMIR.EXC"), c.text) << "unchanged: " << c.text;
    list.Changed = true;
    ASSERT_TRUE(WriteCurrencyList(list).ok());
    EXPECT_EQ(ReadBytes("TALMIR.EXC"), c.written);
  });
}

// Every edit marks the list changed, so that it is written back at the end.
TEST_F(CurrencyListTest, EachEditMarksTheListChanged) {
  // After sorting, the entries are EURO .92 and YEN 150. Counted from 1, the change below is to
  // the first and the removal takes the second.
  WriteBytes("TALMIR.EXC", "YEN 150\nEURO .92");
  const std::vector<std::pair<const char*, void (*)(CurrencyList&)>> edits = {
      {"add", [](CurrencyList& list) { AddCurrency(list, "POUND .79"); }},
      {"change", [](CurrencyList& list) { ChangeCurrency(list, 1, "EURO .93"); }},
      {"remove", [](CurrencyList& list) { RemoveCurrency(list, 2); }},
  };
  for (const auto& [label, edit] : edits) {
    CurrencyList list = ReadCurrencyList();
    edit(list);
    EXPECT_TRUE(list.Changed) << label;
  }
}

TEST_F(CurrencyListTest, LongFileKeepsEveryLine) {
  std::string text;
  std::vector<std::string> entries;
  // Running down from 150 gives CUR1150 to CUR1001, the reverse of the sorted order. Adding 1000
  // keeps the numbers at four digits, so that text order and number order agree.
  for (int i = 150; i > 0; --i) {
    const std::string entry = "CUR" + std::to_string(1000 + i) + " 1.5";
    text += entry + "\r\n";
    entries.insert(entries.begin(), entry);
  }
  WriteBytes("TALMIR.EXC", text);
  CurrencyList list = ReadCurrencyList();
  EXPECT_EQ(list.Count(), 150);
  // The capacity is 100 for short lists, as the cases above show, and grows with a longer file so
  // that no line is lost.
  EXPECT_EQ(list.Capacity, 150);
  EXPECT_EQ(list.Entries, entries);
  list.Changed = true;
  ASSERT_TRUE(WriteCurrencyList(list).ok());
  EXPECT_EQ(ReadCurrencyList().Entries, entries);
}

TEST_F(CurrencyListTest, SortedFileIsWrittenBackAsItWasRead) {
  const std::string text = "CAN DOLLAR 1.37\r\nEURO .92\r\nPOUND .79\r\nSWISS FRANC .88\r\n";
  WriteBytes("TALMIR.EXC", text);
  CurrencyList list = ReadCurrencyList();
  list.Changed = true;
  ASSERT_TRUE(WriteCurrencyList(list).ok());
  EXPECT_EQ(ReadBytes("TALMIR.EXC"), text);
}

}  // namespace
}  // namespace tripex
