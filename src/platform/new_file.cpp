// Writing a file that must not replace another. The contents go to a temp
// file through WriteFileAtomically; a hard link then gives it its name, which
// the system refuses when the name is taken, so no check can race a writer.
#include "platform/new_file.h"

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

  // A fresh temp name beside the target; the placeholder goes again at once
  // so that the copy gets the mode of a new file, not the placeholder's 0600.
  std::string temp = folder + "." + base + ".new.XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  close(fd);
  unlink(temp.c_str());
  if (FileStatus written = WriteFileAtomically(temp, contents); !written.ok()) {
    unlink(temp.c_str());
    return written;
  }
  const int linked = link(temp.c_str(), name.c_str());
  const int error_number = errno;
  unlink(temp.c_str());
  if (linked != 0) return FileStatus::FromErrno(error_number);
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
