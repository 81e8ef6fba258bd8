// Output files of the command line. The temp-and-rename of
// WriteFileAtomically is right for a regular file, but renamed over a
// symbolic link it replaces the link, and over /dev/stdout (a link to the
// process's own descriptor) it would put a regular file in /dev. So links
// are followed first, and what is no regular file is written in place.
#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tripex {
namespace {

// Links followed by hand, for a link to a file that does not exist yet
// (realpath only resolves what exists); the kernel's own limit.
constexpr int kMaxLinkHops = 40;

bool WrittenInPlace(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode);
}

std::string FollowLinksToNothing(const std::string& name) {
  std::string current = name;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char buffer[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return current;
    std::string link(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = current.rfind('/');
    if (link[0] != '/' && slash != std::string::npos) link = current.substr(0, slash + 1) + link;
    current = link;
  }
  return current;
}

FileStatus WriteInPlace(const std::string& name, const std::string& contents) {
  const int fd = open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error_number = errno;
      close(fd);
      return FileStatus::FromErrno(error_number);
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) return FileStatus::FromErrno(errno);
  return {};
}

}  // namespace

std::string OutputTarget(const std::string& name) {
  struct stat info;
  if (stat(name.c_str(), &info) != 0) return FollowLinksToNothing(name);
  if (WrittenInPlace(info)) return name;
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

FileStatus WriteOutputFile(const std::string& name, const std::string& contents) {
  if (name.empty()) return FileStatus::FromErrno(ENOENT);
  struct stat info;
  if (stat(name.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return FileStatus::FromErrno(EISDIR);
    if (WrittenInPlace(info)) return WriteInPlace(name, contents);
  } else if (errno != ENOENT) {
    return FileStatus::FromErrno(errno);  // a loop of links, a folder that cannot be searched
  }
  return WriteFileAtomically(OutputTarget(name), contents);
}

}  // namespace tripex
