#include "platform/os/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_run.h"
#include "scratch_dir.h"
#include "table_test.h"

namespace tripex {
namespace {

class OutputFileTest : public ScratchDirTest {
 protected:
  static bool IsLink(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
  static bool IsFifo(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  }
  std::vector<std::string> Names() const { return scratch_->Names(); }
};

// Reads a FIFO to its end in a thread of its own, as the program at the other
// end of a pipe would. A spare link to the FIFO outside the test's folder
// lets Read end the wait when nothing ever wrote to it (the FIFO was
// replaced), so that such a fault fails the test instead of hanging it. A
// reader that leaves at once opens the FIFO and closes it unread.
class FifoReader {
 public:
  enum class Reads { kAll, kNothing };

  explicit FifoReader(const std::string& name, Reads reads = Reads::kAll)
      : spare_(spare_folder_.Path("fifo").string()) {
    if (link(name.c_str(), spare_.c_str()) != 0) ADD_FAILURE() << "no spare link to " << name;
    thread_ = std::thread([this, name, reads] {
      const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      char buffer[4096];
      ssize_t n;
      while (reads == Reads::kAll && (n = read(fd, buffer, sizeof buffer)) > 0) {
        read_.append(buffer, static_cast<std::size_t>(n));
      }
      close(fd);
    });
  }
  // Waits for the end of the stream.
  std::string Read() {
    const int fd = open(spare_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
    thread_.join();
    return read_;
  }

 private:
  ScratchDir spare_folder_{ScratchDir::Enter::kNo};
  std::string spare_;
  std::string read_;
  std::thread thread_;
};

TEST_F(OutputFileTest, ALinkLeadsToItsFileAndStaysALink) {
  WriteBytes("real.txt", "old");
  ASSERT_EQ(symlink("real.txt", "LINK"), 0);
  ASSERT_TRUE(WriteOutputFile("LINK", "new").ok());
  EXPECT_TRUE(IsLink("LINK"));
  EXPECT_EQ(ReadBytes("real.txt"), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"LINK", "real.txt"}));
}

// Each link of a chain is read from the folder it stands in, not from the
// working folder, where a file of the same name waits to be clobbered.
TEST_F(OutputFileTest, EachLinkOfAChainLeadsFromItsOwnFolder) {
  ASSERT_TRUE(std::filesystem::create_directory("sub"));
  ASSERT_EQ(symlink("sub/second", "first"), 0);
  ASSERT_EQ(symlink("third.txt", "sub/second"), 0);  // sub/third.txt, not there yet
  WriteBytes("third.txt", "decoy");
  std::string target;
  ASSERT_TRUE(FollowLinks("first", target).ok());
  EXPECT_EQ(target, "sub/third.txt");
  EXPECT_EQ(OutputTarget("first"), "sub/third.txt");

  ASSERT_TRUE(WriteOutputFile("first", "report").ok());
  EXPECT_EQ(ReadBytes("sub/third.txt"), "report");
  EXPECT_EQ(ReadBytes("third.txt"), "decoy");
  EXPECT_TRUE(IsLink("first"));
  EXPECT_TRUE(IsLink("sub/second"));
  // Once the file exists, the target is its full name.
  EXPECT_EQ(OutputTarget("first"), (dir_ / "sub" / "third.txt").string());
}

TEST_F(OutputFileTest, ALoopOfLinksIsRefusedAndNothingIsWritten) {
  ASSERT_EQ(symlink("b", "a"), 0);
  ASSERT_EQ(symlink("a", "b"), 0);
  std::string target;
  EXPECT_EQ(FollowLinks("a", target).code, ELOOP);
  const FileStatus written = WriteOutputFile("a", "x");
  EXPECT_EQ(written.code, ELOOP);
  EXPECT_EQ(written.text, std::strerror(ELOOP));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(IsLink("a"));
  EXPECT_TRUE(IsLink("b"));
}

TEST_F(OutputFileTest, AFolderIsNeverReplaced) {
  ASSERT_TRUE(std::filesystem::create_directory("OUT"));
  ASSERT_EQ(symlink("OUT", "LINK"), 0);
  EXPECT_EQ(WriteOutputFile("OUT", "x").code, EISDIR);
  EXPECT_EQ(WriteOutputFile("LINK", "x").code, EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory("OUT"));
  EXPECT_TRUE(std::filesystem::is_empty("OUT"));
  EXPECT_TRUE(IsLink("LINK"));
}

TEST_F(OutputFileTest, AFifoIsWrittenInPlace) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  FifoReader reader("pipe");
  ASSERT_TRUE(WriteOutputFile("pipe", "week 1\r\n").ok());
  EXPECT_EQ(reader.Read(), "week 1\r\n");
  EXPECT_TRUE(IsFifo("pipe"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"pipe"}));
}

// A link to the process's own output, as /dev/stdout is: written in place,
// and the link is left as it was.
TEST_F(OutputFileTest, ALinkToAStreamWritesTheStream) {
  ASSERT_EQ(symlink("/proc/self/fd/1", "OUT"), 0);
  const ChildRun run =
      RunInChild([] { return WriteOutputFile("OUT", "to the pipe").ok() ? 0 : 1; });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, "to the pipe");
  EXPECT_TRUE(IsLink("OUT"));
}

int pipe_signals = 0;
void CountPipeSignal(int) {
  ++pipe_signals;
}

// A reader that leaves early gives the writer EPIPE, never the signal that
// would end the program; and the program's own SIGPIPE action is put back.
TEST_F(OutputFileTest, AReaderThatLeavesGivesEpipeAndThePipeSignalIsPutBack) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  struct sigaction counting = {};
  counting.sa_handler = CountPipeSignal;
  sigemptyset(&counting.sa_mask);
  struct sigaction before = {};
  ASSERT_EQ(sigaction(SIGPIPE, &counting, &before), 0);
  pipe_signals = 0;

  FifoReader leaver("pipe", FifoReader::Reads::kNothing);
  // Far more than a pipe holds, so the writer meets the closed end.
  const FileStatus written = WriteOutputFile("pipe", std::string(1 << 20, 'x'));
  leaver.Read();

  struct sigaction after = {};
  sigaction(SIGPIPE, &before, &after);
  EXPECT_EQ(written.code, EPIPE);
  EXPECT_EQ(pipe_signals, 0);
  EXPECT_EQ(after.sa_handler, &CountPipeSignal);
}

// Print To File names a port: a FIFO that nobody reads fails at once instead
// of hanging the screen.
TEST_F(OutputFileTest, WriteToStreamDoesNotWaitForAReader) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const ChildRun run = RunInChild(
      [] {
        bool failed_to_open = false;
        const FileStatus status = WriteToStream("pipe", "x", failed_to_open);
        return status.code == ENXIO && failed_to_open ? 0 : 1;
      },
      5);
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_TRUE(IsFifo("pipe"));
}

// What was a device when it was looked at may be a regular file by the time
// it is opened: it is left alone rather than written over in place.
TEST_F(OutputFileTest, WriteToStreamTouchesNothingButAStream) {
  WriteBytes("file", "kept");
  ASSERT_TRUE(std::filesystem::create_directory("folder"));
  bool failed_to_open = false;
  EXPECT_EQ(WriteToStream("file", "new", failed_to_open).code, EINVAL);
  EXPECT_TRUE(failed_to_open);
  EXPECT_EQ(ReadBytes("file"), "kept");
  failed_to_open = false;
  EXPECT_FALSE(WriteToStream("folder", "new", failed_to_open).ok());
  EXPECT_TRUE(failed_to_open);
  EXPECT_TRUE(WriteToStream("/dev/null", "new", failed_to_open).ok());
  EXPECT_FALSE(failed_to_open);
}

TEST_F(OutputFileTest, OutputKindTellsWhatANameLeadsTo) {
  WriteBytes("file", "");
  ASSERT_TRUE(std::filesystem::create_directory("folder"));
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(symlink("file", "to-file"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string name;
    OutputKind kind;
  };
  const Case cases[] = {
      {"missing", OutputKind::kMissing},  {"dangling", OutputKind::kMissing},
      {"file", OutputKind::kRegular},     {"to-file", OutputKind::kRegular},
      {"folder", OutputKind::kDirectory}, {"pipe", OutputKind::kStream},
      {"/dev/null", OutputKind::kStream}, {"socket", OutputKind::kOther},
  };
  ForEachCase(cases, &Case::name, [&](const Case& c) {
    FileStatus status;
    EXPECT_EQ(OutputKindOf(c.name, status), c.kind);
    EXPECT_TRUE(status.ok());
  });
  close(sock);
  FileStatus status;
  EXPECT_EQ(OutputKindOf("file/under", status), OutputKind::kOther);
  EXPECT_EQ(status.code, ENOTDIR);
}

TEST_F(OutputFileTest, SameFileSeesThroughLinks) {
  WriteBytes("real.txt", "a");
  WriteBytes("other.txt", "a");
  ASSERT_EQ(symlink("real.txt", "LINK"), 0);
  EXPECT_TRUE(SameFile("LINK", "real.txt"));
  EXPECT_TRUE(SameFile("real.txt", (dir_ / "real.txt").string()));
  EXPECT_FALSE(SameFile("real.txt", "other.txt"));
  EXPECT_FALSE(SameFile("missing", "missing"));
}

}  // namespace
}  // namespace tripex
