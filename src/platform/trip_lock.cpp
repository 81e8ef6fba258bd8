// The trip lock file. Made with O_EXCL, so of two runs that open one trip at
// the same moment exactly one gets it. A lock of this host whose process is
// gone is taken over; a lock of another host is left alone, since its process
// cannot be seen from here.
#include "platform/trip_lock.h"

#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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

// A holder of this host whose process is gone, or this very process (a lock
// left by an earlier run whose process id came round again).
bool IsStale(const TripLockHolder& holder, const TripLockHolder& self) {
  if (holder.host.empty() || holder.host != self.host || holder.pid <= 0) return false;
  if (holder.pid == self.pid) return true;
  return kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH;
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
  return holder.host + " " + std::to_string(holder.pid) + "\n";
}

TripLockHolder ParseTripLockText(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == 0 || blank == std::string::npos) return {};
  const std::string host = text.substr(0, blank);
  std::string digits = text.substr(blank + 1);
  if (!digits.empty() && digits.back() == '\n') digits.pop_back();
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos ||
      host.find_first_of("\n\r\t") != std::string::npos) {
    return {};
  }
  return {host, std::stol(digits)};
}

TripLockHolder ThisTripLockHolder() {
  return {HostName(), static_cast<long>(getpid())};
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
    const FileStatus read = ReadWholeFile(path, text);
    if (!read.ok() && read.code == ENOENT) continue;  // let go of meanwhile
    result.outcome = TripLockOutcome::HeldByOther;
    result.holder = ParseTripLockText(text);
    if (!read.ok() || !IsStale(result.holder, self)) return result;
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
