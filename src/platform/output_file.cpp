// Looking at and writing the names print to file is given. Writes into a
// device or a FIFO go straight to it: a temp file renamed over a device
// would replace the device with a regular file.
#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tripex {

namespace {

constexpr int kMostLinks = 40;

}  // namespace

OutputKind OutputKindOf(const std::string& name, FileStatus& status) {
  status = {};
  struct stat info;
  if (stat(name.c_str(), &info) != 0) {
    if (errno == ENOENT) return OutputKind::kMissing;
    status = FileStatus::FromErrno(errno);
    return OutputKind::kOther;
  }
  if (S_ISREG(info.st_mode)) return OutputKind::kRegular;
  if (S_ISDIR(info.st_mode)) return OutputKind::kDirectory;
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return OutputKind::kStream;
  return OutputKind::kOther;
}

FileStatus FollowLinks(const std::string& name, std::string& target) {
  std::string current = name;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = current;
      return {};
    }
    char buffer[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer);
    if (n < 0) return FileStatus::FromErrno(errno);
    if (n == static_cast<ssize_t>(sizeof buffer)) return FileStatus::FromErrno(ENAMETOOLONG);
    const std::string link(buffer, static_cast<std::size_t>(n));
    // A relative link is relative to the folder the link stands in.
    const std::size_t slash = current.rfind('/');
    current = link.front() == '/' || slash == std::string::npos
                  ? link
                  : current.substr(0, slash + 1) + link;
  }
  return FileStatus::FromErrno(ELOOP);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileStatus WriteToStream(const std::string& name, const std::string& contents,
                         bool& failed_to_open) {
  failed_to_open = true;
  const int fd = open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    // Swapped for something else since it was looked at.
    close(fd);
    return FileStatus::FromErrno(EINVAL);
  }
  // Once open, wait for a slow reader as a printer port would.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  failed_to_open = false;
  // A FIFO whose reader goes away gives EPIPE, not the end of tripex.
  struct sigaction ignore = {};
  struct sigaction old_pipe = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_pipe);
  int error = 0;
  std::size_t done = 0;
  while (done < contents.size() && error == 0) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  sigaction(SIGPIPE, &old_pipe, nullptr);
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return FileStatus::FromErrno(error);
}

FileStatus WriteOutputFile(const std::string& name, const std::string& contents) {
  FileStatus status;
  // Before the links are followed by hand: /dev/stdout leads through
  // /proc/self/fd, whose links only the system itself can follow.
  if (OutputKindOf(name, status) == OutputKind::kStream) {
    bool failed_to_open = false;
    return WriteToStream(name, contents, failed_to_open);
  }
  std::string target;
  if (const FileStatus followed = FollowLinks(name, target); !followed.ok()) return followed;
  return WriteFileAtomically(target, contents);
}

}  // namespace tripex
