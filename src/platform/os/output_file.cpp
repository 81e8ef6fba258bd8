// Output files. The temp-and-rename of WriteFileAtomically is right for a
// regular file, but renamed over a symbolic link it replaces the link, over
// a device it replaces the device with a regular file, and over /dev/stdout
// (a link to the process's own descriptor) it would put a regular file in
// /dev. So links are followed first, and what is no regular file is written
// in place.
#include "platform/os/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/os/terminal_text.h"

namespace tripex {

namespace {

// The kernel's own limit of links followed.
constexpr int kMostLinks = 40;

bool WrittenInPlace(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode);
}

// Writes all of contents to fd and closes it; every write is checked. A FIFO
// whose reader goes away gives EPIPE, not the end of tripex. A terminal gets
// the control characters as glyphs: a file or a printer port takes the bytes
// as they stand (a report header may hold printer codes), a screen must not.
FileStatus WriteAndClose(int fd, const std::string& given) {
  const std::string contents = isatty(fd) == 1 ? TerminalText(given) : given;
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
  if (WrittenInPlace(info)) return OutputKind::kStream;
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

bool SameOutputFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  const bool a_there = stat(a.c_str(), &first) == 0;
  const bool b_there = stat(b.c_str(), &second) == 0;
  if (a_there && WrittenInPlace(first)) return false;
  if (b_there && WrittenInPlace(second)) return false;
  if (a_there && b_there) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (a_there != b_there) return false;
  // Neither is there yet: the same name once "." and ".." are taken out.
  return std::filesystem::path(OutputTarget(a)).lexically_normal() ==
         std::filesystem::path(OutputTarget(b)).lexically_normal();
}

FileStatus WriteToStream(const std::string& name, const std::string& contents,
                         bool& failed_to_open) {
  failed_to_open = true;
  const int fd = open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || !WrittenInPlace(info)) {
    // Swapped for something else since it was looked at.
    close(fd);
    return FileStatus::FromErrno(EINVAL);
  }
  // Once open, wait for a slow reader as a printer port would.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  failed_to_open = false;
  return WriteAndClose(fd, contents);
}

std::string OutputTarget(const std::string& name) {
  struct stat info;
  if (stat(name.c_str(), &info) != 0) {
    std::string target;
    return FollowLinks(name, target).ok() ? target : name;
  }
  if (WrittenInPlace(info)) return name;
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

FileStatus WriteOutputFile(const std::string& name, const std::string& contents) {
  if (name.empty()) return FileStatus::FromErrno(ENOENT);
  struct stat info;
  if (stat(name.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return FileStatus::FromErrno(EISDIR);
    if (WrittenInPlace(info)) {
      const int fd = open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return FileStatus::FromErrno(errno);
      return WriteAndClose(fd, contents);
    }
  } else if (errno != ENOENT) {
    return FileStatus::FromErrno(errno);  // a loop of links, a folder that cannot be searched
  }
  return WriteFileAtomically(OutputTarget(name), contents);
}

}  // namespace tripex
