// Files in the current directory. Every file the program writes goes through
// WriteFileAtomically, so a crash or a full disk never leaves half a file
// under the real name.
#pragma once

#include <string>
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

// Names of the regular files of the current directory whose name ends with
// suffix (".EXP"), in the order the directory gives them.
std::vector<std::string> FindFiles(const std::string& suffix);

bool FileExists(const std::string& name);
// True for anything of that name: a file, a folder, a link.
bool PathExists(const std::string& name);
// Makes the folder unless it already exists as one.
FileStatus MakeFolder(const std::string& name);
FileStatus DeleteFile(const std::string& name);
FileStatus ReadWholeFile(const std::string& name, std::string& contents);

// Writes contents to a temp file in the same folder, flushes and fsyncs it,
// renames it over name and fsyncs the folder. On any failure the old file is
// left as it was and the temp file is removed.
FileStatus WriteFileAtomically(const std::string& name, const std::string& contents);

}  // namespace tripex
