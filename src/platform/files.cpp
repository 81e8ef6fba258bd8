// Trip, settings and currency files in the current directory. Writes go to a
// temp file beside the real one and are renamed over it only once they are
// safely on disk, so a failure leaves the old file as it was.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tripex {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRegularFile(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileStatus WriteAll(int fd, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileStatus::FromErrno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// The mode a new file gets: the old file's, else what the umask allows.
mode_t ModeFor(const std::string& name) {
  struct stat info;
  if (stat(name.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileStatus FileStatus::FromErrno(int error_number) {
  FileStatus status;
  status.code = error_number;
  if (error_number != 0) status.text = std::strerror(error_number);
  return status;
}

std::vector<std::string> FindFiles(const std::string& suffix) {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (EndsWith(name, suffix) && IsRegularFile(name)) names.push_back(name);
  }
  closedir(dir);
  return names;
}

bool FileExists(const std::string& name) {
  return !name.empty() && IsRegularFile(name);
}

bool PathExists(const std::string& name) {
  struct stat info;
  return !name.empty() && lstat(name.c_str(), &info) == 0;
}

FileStatus MakeFolder(const std::string& name) {
  if (mkdir(name.c_str(), 0777) == 0) return {};
  const int error = errno;
  struct stat info {};
  if (error == EEXIST && stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
  return FileStatus::FromErrno(error);
}

FileStatus DeleteFile(const std::string& name) {
  if (unlink(name.c_str()) != 0) return FileStatus::FromErrno(errno);
  return {};
}

FileStatus ReadWholeFile(const std::string& name, std::string& contents) {
  contents.clear();
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error_number = errno;
      close(fd);
      contents.clear();
      return FileStatus::FromErrno(error_number);
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return {};
}

FileStatus WriteFileAtomically(const std::string& name, const std::string& contents) {
  if (name.empty()) return FileStatus::FromErrno(ENOENT);
  std::size_t slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) return FileStatus::FromErrno(EISDIR);

  std::string temp = (slash == std::string::npos ? "" : folder) + "." + base + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);

  auto give_up = [&](FileStatus status) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return status;
  };
  if (fchmod(fd, ModeFor(name)) != 0) return give_up(FileStatus::FromErrno(errno));
  FileStatus written = WriteAll(fd, contents);
  if (!written.ok()) return give_up(written);
  if (fsync(fd) != 0) return give_up(FileStatus::FromErrno(errno));
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return give_up(FileStatus::FromErrno(errno));
  if (rename(temp.c_str(), name.c_str()) != 0) return give_up(FileStatus::FromErrno(errno));

  // The rename is only durable once the folder is on disk too. Some file
  // systems cannot sync a folder at all; only a real I/O error counts.
  int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    int synced = fsync(dir_fd);
    int error_number = errno;
    close(dir_fd);
    if (synced != 0 && error_number == EIO) return FileStatus::FromErrno(error_number);
  }
  return {};
}

}  // namespace tripex
