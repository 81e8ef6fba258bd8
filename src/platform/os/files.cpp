// Trip, settings and currency files in the current directory. Writes go to a
// temp file beside the real one and are renamed over it only once they are
// safely on disk, so a failure leaves the old file as it was.
#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tripex {
namespace {

// mkostemp's six random letters or digits after ".NAME."
constexpr std::size_t kTempRandomLength = 6;
constexpr std::time_t kStaleTempAge = 60 * 60;

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRegularFile(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileStatus WriteAll(int fd, const std::string& contents) {
  if (!WriteFully(fd, contents.data(), contents.size())) return FileStatus::FromErrno(errno);
  return {};
}

// A file without write permission is the user's way of saying "keep this".
// The rename would replace it all the same, and root passes every access
// check, so the mode bits are asked as well.
bool MayReplace(const std::string& name, const struct stat& old) {
  if ((old.st_mode & 0222) == 0) return false;
  return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// The replacement keeps the old file's owner and group; a user who may not
// give a file away still keeps the group when a member of it.
void KeepOwner(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) == 0) return;
  (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// ".NAME.XXXXXX" as WriteFileAtomically makes it; gives NAME, else empty.
std::string TempFileBase(const std::string& temp) {
  const std::size_t shortest = 1 + 1 + 1 + kTempRandomLength;
  if (temp.size() < shortest || temp.front() != '.') return {};
  const std::size_t dot = temp.size() - kTempRandomLength - 1;
  if (temp[dot] != '.') return {};
  for (std::size_t i = dot + 1; i < temp.size(); ++i) {
    const char c = temp[i];
    const bool letter_or_digit =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter_or_digit) return {};
  }
  return temp.substr(1, dot - 1);
}

// The folder a name is in, as a path access(2) takes.
std::string FolderOfName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

}  // namespace

FileStatus FileStatus::FromErrno(int error_number) {
  FileStatus status;
  status.code = error_number;
  if (error_number != 0) status.text = std::strerror(error_number);
  return status;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '/' || code < 32 || code == 127) return false;
  }
  return true;
}

bool WriteFully(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

// The names of folder's entries that keep takes, asked with the folder's
// descriptor and the entry, in the order the folder gives them. A folder
// that cannot be listed gives the error, not an empty list.
template <typename Keep>
FileStatus ListFolder(const std::string& folder, Keep keep, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return FileStatus::FromErrno(errno);
  const int dir_fd = dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (keep(dir_fd, *entry, name)) names.push_back(name);
  }
  const int error_number = errno;
  closedir(dir);
  if (error_number != 0) names.clear();
  return FileStatus::FromErrno(error_number);
}

}  // namespace

FileStatus FindFiles(const std::string& suffix, std::vector<std::string>& names) {
  return ListFolder(
      ".",
      [&](int dir_fd, const dirent& entry, const std::string& name) {
        if (!EndsWith(name, suffix)) return false;
        // The entry's type saves a stat for each file; a link or a file
        // system that does not tell is asked.
        if (entry.d_type == DT_REG) return true;
        struct stat info {};
        return (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) &&
               fstatat(dir_fd, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode);
      },
      names);
}

FileStatus FindFilesIn(const std::string& folder, const std::string& prefix,
                       std::vector<std::string>& names) {
  return ListFolder(
      folder,
      [&](int dir_fd, const dirent& entry, const std::string& name) {
        if (!name.starts_with(prefix)) return false;
        if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_REG;
        struct stat info {};
        return fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISREG(info.st_mode);
      },
      names);
}

FileStatus FindAllButFoldersIn(const std::string& folder, std::vector<std::string>& names) {
  return ListFolder(
      folder,
      [](int dir_fd, const dirent&, const std::string& name) {
        struct stat info {};
        return !(fstatat(dir_fd, name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode));
      },
      names);
}

unsigned NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool FileExists(const std::string& name) {
  return !name.empty() && IsRegularFile(name);
}

bool FolderExists(const std::string& name) {
  struct stat info;
  return !name.empty() && stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

FileStatus EnterFolder(const std::string& name) {
  if (chdir(name.c_str()) != 0) return FileStatus::FromErrno(errno);
  return {};
}

std::string FullPath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return name;
  return std::string(folder) + "/" + name;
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

namespace {

// OpenFileToRead's work, which also gives what fstat told of the file.
FileStatus OpenRegularFile(const std::string& name, FollowLinks follow, int& fd,
                           struct stat& info) {
  fd = -1;
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (follow == FollowLinks::kNo) flags |= O_NOFOLLOW;
  const int opened = open(name.c_str(), flags);
  if (opened < 0) return FileStatus::FromErrno(errno);
  if (fstat(opened, &info) != 0) {
    const int error_number = errno;
    close(opened);
    return FileStatus::FromErrno(error_number);
  }
  if (!S_ISREG(info.st_mode)) {
    close(opened);
    if (S_ISDIR(info.st_mode)) return FileStatus::FromErrno(EISDIR);
    return {kNotRegularFile, "Not a regular file"};
  }
  fd = opened;
  return {};
}

// Reads fd from where it stands. size is what fstat told, a hint only: a file
// may grow while it is read, and /proc files tell none (0). A read that gives
// less than asked of a regular file has reached its end; when that end is
// the size told, it is not asked again.
FileStatus ReadToEnd(int fd, off_t size, std::size_t limit, std::string& contents) {
  contents.clear();
  if (size > 0) contents.reserve(std::min<std::size_t>(static_cast<std::size_t>(size), limit) + 1);
  char buffer[8192];
  while (contents.size() <= limit) {
    const std::size_t want = std::min(sizeof buffer, limit + 1 - contents.size());
    const ssize_t n = read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error_number = errno;
      contents.clear();
      return FileStatus::FromErrno(error_number);
    }
    if (n == 0) return {};
    contents.append(buffer, static_cast<std::size_t>(n));
    const bool short_read = static_cast<std::size_t>(n) < want;
    if (short_read && size > 0 && contents.size() == static_cast<std::size_t>(size)) return {};
  }
  contents.clear();
  return FileStatus::FromErrno(EFBIG);
}

}  // namespace

FileStatus OpenFileToRead(const std::string& name, FollowLinks follow, int& fd) {
  struct stat info {};
  return OpenRegularFile(name, follow, fd, info);
}

FileStatus ReadOpenFile(int fd, std::size_t limit, std::string& contents) {
  contents.clear();
  if (lseek(fd, 0, SEEK_SET) < 0) return FileStatus::FromErrno(errno);
  struct stat info {};
  return ReadToEnd(fd, fstat(fd, &info) == 0 ? info.st_size : 0, limit, contents);
}

FileStatus ReadFileUpTo(const std::string& name, std::size_t limit, std::string& contents,
                        FollowLinks follow) {
  contents.clear();
  int fd = -1;
  struct stat info {};
  FileStatus status = OpenRegularFile(name, follow, fd, info);
  if (!status.ok()) return status;
  status = ReadToEnd(fd, info.st_size, limit, contents);
  close(fd);
  return status;
}

FileStatus ReadFileHead(const std::string& name, std::size_t length, std::string& head) {
  head.clear();
  int fd = -1;
  if (FileStatus opened = OpenFileToRead(name, FollowLinks::kYes, fd); !opened.ok()) return opened;
  head.resize(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = pread(fd, head.data() + got, length - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error_number = errno;
      close(fd);
      head.clear();
      return FileStatus::FromErrno(error_number);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.resize(got);
  close(fd);
  return {};
}

FileStatus FolderTakesFiles(const std::string& name) {
  if (faccessat(AT_FDCWD, FolderOfName(name).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return FileStatus::FromErrno(errno);
  }
  return {};
}

FileStatus MayReplaceFile(const std::string& name) {
  struct stat old {};
  if (stat(name.c_str(), &old) != 0) return {};
  if ((old.st_mode & 0222) == 0) return FileStatus::FromErrno(EACCES);
  if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return FileStatus::FromErrno(errno);
  return {};
}

FileStatus WriteFileAtomically(const std::string& name, const std::string& contents) {
  if (name.empty()) return FileStatus::FromErrno(ENOENT);
  std::size_t slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) return FileStatus::FromErrno(EISDIR);
  struct stat old {};
  const bool replacing = stat(name.c_str(), &old) == 0;
  if (replacing && !MayReplace(name, old)) return FileStatus::FromErrno(EACCES);

  std::string temp = (slash == std::string::npos ? "" : folder) + "." + base + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);

  auto give_up = [&](FileStatus status) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return status;
  };
  // The owner first: a change of owner clears the set-id bits of the mode.
  if (replacing) KeepOwner(fd, old);
  const mode_t mode = replacing ? old.st_mode & 07777 : NewFileMode();
  if (fchmod(fd, mode) != 0) return give_up(FileStatus::FromErrno(errno));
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

void RemoveOldTempFiles(const std::function<bool(const std::string&)>& is_own_file) {
  RemoveOldTempFiles(".", is_own_file);
}

void RemoveOldTempFiles(const std::string& folder,
                        const std::function<bool(const std::string&)>& is_own_file) {
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> none;
  // A folder that cannot be listed shows no temp files to clear.
  static_cast<void>(ListFolder(
      folder,
      [&](int dir_fd, const dirent& entry, const std::string& name) {
        const std::string base = TempFileBase(name);
        if (base.empty() || !IsPlainFileName(base) || !is_own_file(base)) return false;
        if (entry.d_type != DT_REG && entry.d_type != DT_UNKNOWN) return false;
        struct stat info;
        if (fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && now - info.st_mtime > kStaleTempAge) {
          unlinkat(dir_fd, name.c_str(), 0);
        }
        return false;
      },
      none));
}

}  // namespace tripex
