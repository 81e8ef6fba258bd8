// Files in the current directory. Every file the program writes goes through
// WriteFileAtomically, so a crash or a full disk never leaves half a file
// under the real name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tripex {

// The outcome of a file operation: code 0 is success, otherwise the errno
// value and the system's text for it.
struct FileStatus {
  int code = 0;
  std::string text;
  bool ok() const { return code == 0; }
  static FileStatus FromErrno(int error_number);
};

// True for a name of a file right in the working folder: not empty, not "."
// or "..", and holding no "/" and no control character. tripex reads and
// writes only such names; one from a file or a setting that is not one is
// refused, so that nothing outside the folder is touched.
bool IsPlainFileName(std::string_view name);

// Writes all size bytes of data to fd, again after EINTR; false when a write
// fails (errno says why). Async-signal-safe.
bool WriteFully(int fd, const char* data, std::size_t size) noexcept;

// Names of the regular files of the current directory whose name ends with
// suffix (".EXP"), in the order the directory gives them. A folder that
// cannot be listed gives the error, not an empty list.
FileStatus FindFiles(const std::string& suffix, std::vector<std::string>& names);

// Names of the regular files in folder (not those whose name starts with a
// dot, which are hidden or a write cut short), sorted. A folder that cannot
// be listed gives the error, not an empty list.
FileStatus FilesInFolder(const std::string& folder, std::vector<std::string>& names);

bool FileExists(const std::string& name);
bool FolderExists(const std::string& name);
// True for anything of that name: a file, a folder, a link.
bool PathExists(const std::string& name);
// Makes the folder unless it already exists as one.
FileStatus MakeFolder(const std::string& name);
FileStatus DeleteFile(const std::string& name);
FileStatus ReadWholeFile(const std::string& name, std::string& contents);

// Makes name the working folder.
FileStatus EnterFolder(const std::string& name);
// name from the working folder: itself when it starts with "/", so that it
// still names the same file after EnterFolder.
std::string FullPath(const std::string& name);

// Writes contents to a temp file in the same folder, flushes and fsyncs it,
// renames it over name and fsyncs the folder. On any failure the old file is
// left as it was and the temp file is removed. A file whose mode bits give no
// write permission is not replaced (EACCES), whoever runs the program; a
// replaced file keeps its mode, and its owner and group where the user may
// set them. A hard link is replaced by a file of its own.
FileStatus WriteFileAtomically(const std::string& name, const std::string& contents);

// Removes the temp files that WriteFileAtomically leaves in the working
// folder when a save is cut short (".NAME.XXXXXX"), once they are older than
// an hour, so that a save running now keeps its own. is_own_file says which
// NAMEs are the program's: no other file is touched.
void RemoveOldTempFiles(const std::function<bool(const std::string&)>& is_own_file);

}  // namespace tripex
