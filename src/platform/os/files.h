// Files in the current directory. Every file the program writes goes through
// WriteFileAtomically, so a crash or a full disk never leaves half a file
// under the real name.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tripex {

// The outcome of a file operation: code 0 is success, otherwise the errno
// value and the system's text for it.
struct [[nodiscard]] FileStatus {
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

// Names of the regular files (links not followed) of folder whose name
// starts with prefix, in the order the folder gives them.
FileStatus FindFilesIn(const std::string& folder, const std::string& prefix,
                       std::vector<std::string>& names);

// Names of everything in folder but its folders (and links to folders),
// links followed: a dangling link, a link to a file and a FIFO are named too,
// so that a reader can read what the name stands for or say why it cannot.
FileStatus FindAllButFoldersIn(const std::string& folder, std::vector<std::string>& names);

bool FileExists(const std::string& name);
bool FolderExists(const std::string& name);
// True for anything of that name: a file, a folder, a link.
bool PathExists(const std::string& name);
// Makes the folder unless it already exists as one.
FileStatus MakeFolder(const std::string& name);
FileStatus DeleteFile(const std::string& name);
// Reads all of a file, whatever it is: for a key script, which may come
// through a pipe. The files tripex keeps are read with ReadFileUpTo.
FileStatus ReadWholeFile(const std::string& name, std::string& contents);
// Reads at most the first length bytes of a regular file into head (fewer
// when the file is shorter). Anything else is refused, a FIFO without waiting.
FileStatus ReadFileHead(const std::string& name, std::size_t length, std::string& head);

// Whether opening a file follows a symbolic link at its name.
enum class FollowLinks { kYes, kNo };

// The one reader of the files tripex keeps (trips, .SAV, locks, EXP.SET,
// TALMIR.EXC, .RPH): it never waits and never reads without bound. The file
// is opened without waiting (a FIFO or a device would block for ever), and
// anything but a regular file is refused: a folder with EISDIR, a FIFO,
// device or socket with kNotRegularFile. At most limit bytes are taken; a
// file that holds more is refused with EFBIG, so a huge file costs no more
// than its first limit + 1 bytes.
FileStatus ReadFileUpTo(const std::string& name, std::size_t limit, std::string& contents,
                        FollowLinks follow = FollowLinks::kYes);

// The same in two steps, for a caller that needs the open file itself (its
// identity, a lock on it): OpenFileToRead gives a descriptor of a regular
// file or the reason there is none; ReadOpenFile reads it from its start.
FileStatus OpenFileToRead(const std::string& name, FollowLinks follow, int& fd);
FileStatus ReadOpenFile(int fd, std::size_t limit, std::string& contents);

// The code of "Not a regular file": what the system gives for a FIFO opened
// where a file was expected has no error number of its own.
constexpr int kNotRegularFile = EINVAL;

// Makes name the working folder.
FileStatus EnterFolder(const std::string& name);
// name from the working folder: itself when it starts with "/", so that it
// still names the same file after EnterFolder.
std::string FullPath(const std::string& name);

// The mode a new file gets: 0666 less the umask.
unsigned NewFileMode();

// Writes contents to a temp file in the same folder, flushes and fsyncs it,
// renames it over name and fsyncs the folder. On any failure the old file is
// left as it was and the temp file is removed. A file whose mode bits give no
// write permission is not replaced (EACCES), whoever runs the program; a
// replaced file keeps its mode, and its owner and group where the user may
// set them. A hard link is replaced by a file of its own.
FileStatus WriteFileAtomically(const std::string& name, const std::string& contents);

// Whether WriteFileAtomically could write name, asked before there is
// anything to write: the folder that holds it must take new files (its temp
// file), and a name that exists must be one it may replace. The answer is
// the effective user's, the mode bits of the file asked as well, as the
// write itself does.
FileStatus FolderTakesFiles(const std::string& name);
FileStatus MayReplaceFile(const std::string& name);

// Removes the temp files that WriteFileAtomically leaves in a folder (the
// working folder unless told) when a save is cut short (".NAME.XXXXXX"),
// once they are older than an hour, so that a save running now keeps its
// own. is_own_file says which NAMEs are the program's: no other file is
// touched.
void RemoveOldTempFiles(const std::function<bool(const std::string&)>& is_own_file);
void RemoveOldTempFiles(const std::string& folder,
                        const std::function<bool(const std::string&)>& is_own_file);

}  // namespace tripex
