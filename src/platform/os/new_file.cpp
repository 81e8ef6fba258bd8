// Writing a file that must not replace another. The contents go to a temp
// file beside it, synced; a hard link then gives it its name, which the
// system refuses when the name is taken, so no check can race a writer. A
// run cut short leaves at most the temp file (".NAME.new.XXXXXX"), never a
// part of the file under its name.
#include "platform/os/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tripex {

FileStatus WriteNewFile(const std::string& name, const std::string& contents) {
  if (name.empty()) return FileStatus::FromErrno(ENOENT);
  if (PathExists(name)) return FileStatus::FromErrno(EEXIST);
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) return FileStatus::FromErrno(EISDIR);

  std::string temp = folder + "." + base + ".new.XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  auto give_up = [&](int error_number) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return FileStatus::FromErrno(error_number);
  };
  // A copy gets the mode of a new file, not the temp file's 0600.
  if (fchmod(fd, NewFileMode()) != 0) return give_up(errno);
  if (!WriteFully(fd, contents.data(), contents.size())) return give_up(errno);
  if (fsync(fd) != 0) return give_up(errno);
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return give_up(errno);
  if (link(temp.c_str(), name.c_str()) != 0) return give_up(errno);
  unlink(temp.c_str());

  // The new name is only durable once the folder is on disk too; some file
  // systems cannot sync a folder at all, so only a real I/O error counts.
  const int dir_fd =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    const int synced = fsync(dir_fd);
    const int error_number = errno;
    close(dir_fd);
    if (synced != 0 && error_number == EIO) return FileStatus::FromErrno(error_number);
  }
  return {};
}

FileStatus MakeScratchFile(const std::string& base, std::string& name) {
  std::string temp = "." + base + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  close(fd);
  name = temp;
  return {};
}

FileStatus MakeNewFolder(const std::string& name) {
  if (mkdir(name.c_str(), 0777) != 0) return FileStatus::FromErrno(errno);
  return {};
}

FileStatus RemoveEmptyFolder(const std::string& name) {
  if (rmdir(name.c_str()) != 0) return FileStatus::FromErrno(errno);
  return {};
}

}  // namespace tripex
