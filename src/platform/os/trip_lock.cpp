// The trip lock file. A new lock is written whole under a temp name and then
// linked to its name, which the system refuses when the name is taken, so of
// two runs that open one trip at the same moment exactly one gets it, and no
// run ever finds a lock half-written. A lock of this host and PID namespace
// whose process is gone is taken over by renaming a new lock over it, by one
// taker at a time; a lock of another host or namespace is left alone, since
// its process cannot be seen from here, and so is anything at the lock's name
// that is no lock this program can read.
#include "platform/os/trip_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/os/files.h"

namespace tripex {

namespace {

constexpr const char* kTripSuffix = ".EXP";
// A lock is a host name (255 bytes at most), a process id and a start stamp.
constexpr std::size_t kLockFileLimit = 4096;
// Rounds of looking again when the lock changes under a run that takes it.
constexpr int kTakeRounds = 8;

// The held lock's path and file, copied where a fatal-signal handler can
// reach them: a handler may not touch a std::string. Signal-handler state,
// like the terminal's, is the one kind of state kept outside the objects.
char signal_lock_path[PATH_MAX];
dev_t signal_lock_device = 0;
ino_t signal_lock_inode = 0;
volatile sig_atomic_t signal_lock_set = 0;

void SetSignalCopy(const std::string& path, dev_t device, ino_t inode) {
  signal_lock_set = 0;
  if (path.size() >= sizeof signal_lock_path) return;
  std::memcpy(signal_lock_path, path.c_str(), path.size() + 1);
  signal_lock_device = device;
  signal_lock_inode = inode;
  signal_lock_set = 1;
}

void ClearSignalCopy(const std::string& path) {
  if (signal_lock_set && path == signal_lock_path) signal_lock_set = 0;
}

// The first PID namespace of every Linux kernel has this inode number
// (PROC_PID_INIT_INO); a run in it writes its lock as it always did.
constexpr const char* kFirstPidNamespace = "pid:[4026531836]";
constexpr const char* kNamespaceTag = "/pidns-";
constexpr const char* kUnknownNamespaceTag = "/pidns-unknown";

// How the lock's host field tells the PID namespace: nothing for the first
// one, "/pidns-" and its number for any other (a container, unshare). A
// process id means nothing outside its namespace, so a lock of another one
// counts as another host's. Older runs read the field as a host name, and
// leave such a lock alone for the same reason.
std::string NamespaceTag() {
  char link[64] = {};
  const ssize_t n = readlink("/proc/self/ns/pid", link, sizeof link - 1);
  if (n <= 0) return kUnknownNamespaceTag;
  const std::string name(link, static_cast<std::size_t>(n));
  if (name == kFirstPidNamespace) return "";
  const std::size_t open = name.find('[');
  const std::size_t close = name.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open + 2) {
    return kUnknownNamespaceTag;
  }
  return kNamespaceTag + name.substr(open + 1, close - open - 1);
}

std::string HostName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return "localhost";
  return host;
}

bool AllDigitsText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// /proc shows the processes of this run's PID namespace only when it was
// mounted from within it; otherwise its numbers are another namespace's.
bool ProcShowsOwnProcesses() {
  char link[32] = {};
  const ssize_t n = readlink("/proc/self", link, sizeof link - 1);
  return n > 0 && std::string(link, static_cast<std::size_t>(n)) == std::to_string(getpid());
}

// "boot id:start time" from the text of a /proc/<pid>/stat file.
std::string StartStampOf(const std::string& stat_path) {
  std::string boot_id;
  std::string process_stat;
  if (!ReadFileUpTo("/proc/sys/kernel/random/boot_id", kLockFileLimit, boot_id).ok() ||
      !ReadFileUpTo(stat_path, kLockFileLimit, process_stat).ok()) {
    return {};
  }
  while (!boot_id.empty() && (boot_id.back() == '\n' || boot_id.back() == ' ')) boot_id.pop_back();
  // The command name may hold blanks and parentheses: the fields are
  // counted from its closing parenthesis. The state is field 3, the start
  // time (clock ticks since the boot) field 22.
  std::size_t at = process_stat.rfind(')');
  if (at == std::string::npos) return {};
  // at: the blank before field 3, then before each next field up to 22.
  for (int field = 3; field <= 22 && at != std::string::npos; ++field) {
    at = process_stat.find(' ', at + 1);
  }
  if (at == std::string::npos) return {};
  const std::string ticks = process_stat.substr(at + 1, process_stat.find(' ', at + 1) - at - 1);
  if (boot_id.empty() || boot_id.find_first_of(" \t\r\n") != std::string::npos ||
      !AllDigitsText(ticks)) {
    return {};
  }
  return boot_id + ":" + ticks;
}

// A run writes its lock's text right after making the file; one still empty
// after this long was never finished. (This program's runs never leave one
// empty, but older ones made the file first and wrote it next.)
constexpr std::time_t kUnfinishedLockAge = 60;

// A holder of this host and namespace whose process is gone: no process has
// its id, the id is this very process's, or the process with that id is
// another one than the lock names (the id came round again, after a crash or
// a reboot). A run that cannot tell its own namespace judges no lock stale.
bool IsStale(const TripLockHolder& holder, const TripLockHolder& self) {
  if (holder.host.empty() || holder.host != self.host || holder.pid <= 0) return false;
  if (self.host.ends_with(kUnknownNamespaceTag)) return false;
  if (holder.pid == self.pid) return true;
  if (kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH) return true;
  if (holder.started.empty()) return false;
  const std::string started = ProcessStartStamp(holder.pid);
  return !started.empty() && started != holder.started;
}

bool IsUnfinished(const std::string& text, std::time_t lock_time) {
  return text.empty() && lock_time != 0 && std::time(nullptr) - lock_time > kUnfinishedLockAge;
}

// True while name is still the file open as fd: not replaced, not removed.
bool StillNamed(int fd, const std::string& name) {
  struct stat open_file {};
  struct stat named {};
  return fstat(fd, &open_file) == 0 && lstat(name.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

int LockExclusively(int fd) {
  int locked;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  return locked;
}

// The new lock, written whole beside the lock's name (".NAME.LCK.XXXXXX",
// which start-up clears should a run die holding one), with the mode of a
// new file, so that other users' runs can read who holds the trip.
FileStatus MakeLockTemp(const std::string& path, const std::string& text, std::string& temp,
                        int& fd) {
  const std::size_t slash = path.rfind('/');
  temp = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return FileStatus::FromErrno(errno);
  if (fchmod(fd, NewFileMode()) != 0 || !WriteFully(fd, text.data(), text.size())) {
    const FileStatus status = FileStatus::FromErrno(errno);
    close(fd);
    unlink(temp.c_str());
    fd = -1;
    return status;
  }
  return {};
}

// Gives the temp lock the lock's name, only while no file has it. A file
// system without hard links gets the lock made in place with O_EXCL; its
// text then follows at once.
bool PlaceNewLock(const std::string& temp, int temp_fd, const std::string& path,
                  const std::string& text, int& fd, int& error) {
  if (link(temp.c_str(), path.c_str()) == 0) {
    fd = temp_fd;
    return true;
  }
  error = errno;
  if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return false;
  const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (made < 0) {
    error = errno;
    return false;
  }
  if (!WriteFully(made, text.data(), text.size())) {
    error = errno;
    close(made);
    unlink(path.c_str());
    return false;
  }
  fd = made;
  return true;
}

}  // namespace

std::string TripSideName(const std::string& trip_name, const std::string& extension) {
  const std::string suffix = kTripSuffix;
  if (trip_name.size() > suffix.size() && trip_name.ends_with(suffix)) {
    return trip_name.substr(0, trip_name.size() - suffix.size()) + extension;
  }
  return trip_name + extension;
}

std::string TripLockName(const std::string& trip_name) {
  return TripSideName(trip_name, ".LCK");
}

std::string TripLockText(const TripLockHolder& holder) {
  std::string text = holder.host + " " + std::to_string(holder.pid);
  if (!holder.started.empty()) text += " " + holder.started;
  return text + "\n";
}

TripLockHolder ParseTripLockText(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == 0 || blank == std::string::npos) return {};
  const std::string host = text.substr(0, blank);
  std::string rest = text.substr(blank + 1);
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  const std::size_t second_blank = rest.find(' ');
  const std::string digits = rest.substr(0, second_blank);
  const std::string started =
      second_blank == std::string::npos ? "" : rest.substr(second_blank + 1);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos ||
      host.find_first_of("\n\r\t") != std::string::npos ||
      (second_blank != std::string::npos && started.empty()) ||
      started.find_first_of(" \n\r\t") != std::string::npos) {
    return {};
  }
  return {host, std::stol(digits), started};
}

std::string ProcessStartStamp(long pid) {
  if (!ProcShowsOwnProcesses()) return {};
  return StartStampOf("/proc/" + std::to_string(pid) + "/stat");
}

TripLockHolder ThisTripLockHolder() {
  // /proc/self is this process whichever namespace /proc was mounted from.
  return {HostName() + NamespaceTag(), static_cast<long>(getpid()),
          StartStampOf("/proc/self/stat")};
}

TripLockResult TripLock::Take(const std::string& trip_name) {
  Release();
  const std::string path = FullPath(TripLockName(trip_name));
  const TripLockHolder self = ThisTripLockHolder();
  const std::string text = TripLockText(self);
  TripLockResult result;
  std::string temp;
  int temp_fd = -1;
  // A folder that cannot be written gets no temp lock: a lock found there is
  // still respected, but none is made or taken over.
  const FileStatus made = MakeLockTemp(path, text, temp, temp_fd);
  auto taken = [&](int fd) {
    if (temp_fd >= 0 && temp_fd != fd) close(temp_fd);
    if (temp_fd >= 0) unlink(temp.c_str());
    struct stat info {};
    fstat(fd, &info);
    fd_ = fd;
    path_ = path;
    SetSignalCopy(path_, info.st_dev, info.st_ino);
    result.outcome = TripLockOutcome::Taken;
    result.holder = self;
    result.status = {};
    return result;
  };
  auto give_up = [&](TripLockOutcome outcome) {
    if (temp_fd >= 0) {
      close(temp_fd);
      unlink(temp.c_str());
    }
    result.outcome = outcome;
    return result;
  };

  for (int round = 0; round < kTakeRounds; ++round) {
    if (made.ok()) {
      int fd = -1;
      int error = 0;
      if (PlaceNewLock(temp, temp_fd, path, text, fd, error)) return taken(fd);
      if (error != EEXIST) {
        result.status = FileStatus::FromErrno(error);
        return give_up(TripLockOutcome::Failed);
      }
    } else if (!PathExists(path)) {
      result.status = made;
      return give_up(TripLockOutcome::Failed);
    }

    // Something has the lock's name. Whatever cannot be read as a lock (a
    // link, a folder, a FIFO, a file too large or of other text) is held by
    // a run unknown: never taken over.
    result.outcome = TripLockOutcome::HeldByOther;
    result.holder = {};
    int fd = -1;
    result.status = OpenFileToRead(path, FollowLinks::kNo, fd);
    if (result.status.code == ENOENT) continue;  // let go of meanwhile
    if (!result.status.ok()) return give_up(TripLockOutcome::HeldByOther);
    std::string found;
    result.status = ReadOpenFile(fd, kLockFileLimit, found);
    struct stat info {};
    const std::time_t lock_time = fstat(fd, &info) == 0 ? info.st_mtime : 0;
    if (result.status.ok()) result.holder = ParseTripLockText(found);
    const bool stale =
        result.status.ok() && (IsStale(result.holder, self) || IsUnfinished(found, lock_time));
    if (!stale || !made.ok()) {
      close(fd);
      return give_up(TripLockOutcome::HeldByOther);
    }
    // Takers of one stale lock take turns on it: the first renames its own
    // lock over it; the others then find the name no longer holds the file
    // they judged, and look again at what it holds now.
    if (LockExclusively(fd) != 0) {
      close(fd);
      return give_up(TripLockOutcome::HeldByOther);
    }
    if (StillNamed(fd, path) && rename(temp.c_str(), path.c_str()) == 0) {
      close(fd);
      const int own = temp_fd;
      temp_fd = -1;  // the temp name is the lock's now
      return taken(own);
    }
    close(fd);
  }
  // The lock kept changing: another run is at it.
  return give_up(TripLockOutcome::HeldByOther);
}

void TripLock::Release() {
  if (path_.empty()) return;
  ClearSignalCopy(path_);
  // Only the lock this run made is removed: one that took its place (a run
  // that wrongly judged this one gone) stays. A run taking the lock over
  // holds the file while it replaces it, so the check and the removal are
  // not split by it.
  if (LockExclusively(fd_) == 0 && StillNamed(fd_, path_)) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

std::string TripLock::PassDownEntry() const {
  if (!Held()) return "";
  const TripLockHolder self = ThisTripLockHolder();
  return std::string(kTripLockVariable) + "=" + self.host + " " + std::to_string(self.pid);
}

bool TripLockPassedDown(const TripLockHolder& holder) {
  const char* value = std::getenv(kTripLockVariable);
  if (value == nullptr || holder.host.empty()) return false;
  const TripLockHolder passed = ParseTripLockText(value);
  return passed.host == holder.host && passed.pid == holder.pid;
}

void RemoveTripLockFromSignalHandler() noexcept {
  if (!signal_lock_set) return;
  signal_lock_set = 0;
  const int saved_errno = errno;
  struct stat named {};
  if (lstat(signal_lock_path, &named) == 0 && named.st_dev == signal_lock_device &&
      named.st_ino == signal_lock_inode) {
    unlink(signal_lock_path);
  }
  errno = saved_errno;
}

}  // namespace tripex
