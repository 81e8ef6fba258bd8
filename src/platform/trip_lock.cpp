// The trip lock file. Made with O_EXCL, so of two runs that open one trip at
// the same moment exactly one gets it. A lock of this host whose process is
// gone is taken over; a lock of another host is left alone, since its process
// cannot be seen from here.
#include "platform/trip_lock.h"

#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tripex {

namespace {

constexpr const char* kTripSuffix = ".EXP";

// The held lock's path, copied where a fatal-signal handler can reach it:
// a handler may not touch a std::string. Signal-handler state, like the
// terminal's, is the one kind of state kept outside the objects.
char signal_lock_path[PATH_MAX];
volatile sig_atomic_t signal_lock_set = 0;

void SetSignalCopy(const std::string& path) {
  signal_lock_set = 0;
  if (path.size() >= sizeof signal_lock_path) return;
  std::memcpy(signal_lock_path, path.c_str(), path.size() + 1);
  signal_lock_set = 1;
}

void ClearSignalCopy(const std::string& path) {
  if (signal_lock_set && path == signal_lock_path) signal_lock_set = 0;
}

std::string HostName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return "localhost";
  return host;
}

bool AllDigitsText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A run writes its lock's text right after making the file; one still empty
// after this long was never finished.
constexpr std::time_t kUnfinishedLockAge = 60;
// When the lock file was last written; 0 when that cannot be told.
std::time_t LockTime(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// A holder of this host whose process is gone: no process has its id, the id
// is this very process's, or the process with that id is another one than
// the lock names (the id came round again, after a crash or a reboot).
bool IsStale(const TripLockHolder& holder, const TripLockHolder& self) {
  if (holder.host.empty() || holder.host != self.host || holder.pid <= 0) return false;
  if (holder.pid == self.pid) return true;
  if (kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH) return true;
  if (holder.started.empty()) return false;
  const std::string started = ProcessStartStamp(holder.pid);
  return !started.empty() && started != holder.started;
}

bool IsUnfinished(const std::string& text, std::time_t lock_time) {
  return text.empty() && lock_time != 0 && std::time(nullptr) - lock_time > kUnfinishedLockAge;
}

FileStatus WriteText(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileStatus::FromErrno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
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
  std::string boot_id;
  std::string process_stat;
  if (!ReadWholeFile("/proc/sys/kernel/random/boot_id", boot_id).ok() ||
      !ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", process_stat).ok()) {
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

TripLockHolder ThisTripLockHolder() {
  const long pid = static_cast<long>(getpid());
  return {HostName(), pid, ProcessStartStamp(pid)};
}

TripLockResult TripLock::Take(const std::string& trip_name) {
  Release();
  const std::string path = FullPath(TripLockName(trip_name));
  const TripLockHolder self = ThisTripLockHolder();
  TripLockResult result;
  // A stale lock is removed and the O_EXCL tried again; a few rounds cover
  // another run that removes or makes one meanwhile.
  for (int round = 0; round < 3; ++round) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      FileStatus written = WriteText(fd, TripLockText(self));
      if (close(fd) != 0 && written.ok()) written = FileStatus::FromErrno(errno);
      if (!written.ok()) {
        unlink(path.c_str());
        result.outcome = TripLockOutcome::Failed;
        result.status = written;
        return result;
      }
      path_ = path;
      SetSignalCopy(path_);
      result.outcome = TripLockOutcome::Taken;
      result.holder = self;
      return result;
    }
    if (errno != EEXIST) {
      result.outcome = TripLockOutcome::Failed;
      result.status = FileStatus::FromErrno(errno);
      return result;
    }
    std::string text;
    const std::time_t lock_time = LockTime(path);
    const FileStatus read = ReadWholeFile(path, text);
    if (!read.ok() && read.code == ENOENT) continue;  // let go of meanwhile
    result.outcome = TripLockOutcome::HeldByOther;
    result.holder = ParseTripLockText(text);
    if (!read.ok() || !(IsStale(result.holder, self) || IsUnfinished(text, lock_time))) {
      return result;
    }
    // Remove only the stale lock judged above, not one made since.
    std::string again;
    if (ReadWholeFile(path, again).ok() && again == text) unlink(path.c_str());
  }
  return result;
}

void TripLock::Release() {
  if (path_.empty()) return;
  ClearSignalCopy(path_);
  unlink(path_.c_str());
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
  unlink(signal_lock_path);
  errno = saved_errno;
}

}  // namespace tripex
