// One editor per trip: a lock file beside the trip, made only where none is,
// naming the host and process that hold it. A second run sees who holds it;
// a lock left by a process that is gone from this host is taken over, by one
// run only; a run removes only the lock it made.
#pragma once

#include <string>

#include "platform/os/files.h"

namespace tripex {

// A file kept beside a trip: the trip's name with a final ".EXP" replaced by
// extension (".LCK", ".SAV"), or extension added when there is none.
std::string TripSideName(const std::string& trip_name, const std::string& extension);

// The lock file of a trip.
std::string TripLockName(const std::string& trip_name);

// Who a lock file names. An empty host: the lock could not be read or holds
// something else (a link, a folder, a FIFO, a file too large, other text);
// its holder is unknown and it is never taken over.
struct TripLockHolder {
  // The host name; for a run outside the system's first PID namespace (in a
  // container, say) followed by "/pidns-" and the namespace's number.
  std::string host;
  long pid = 0;
  // Which process of that id: see ProcessStartStamp; empty when not known.
  std::string started;
};

// What tells a process of this host from a later one with the same id: the
// boot and its start within it. Empty when that cannot be told (no /proc,
// or a /proc that shows another PID namespace's processes).
std::string ProcessStartStamp(long pid);

// The lock's text for this run: host, a blank, the process id, and a blank
// and its start stamp when known.
std::string TripLockText(const TripLockHolder& holder);
TripLockHolder ParseTripLockText(const std::string& text);
// This host and process.
TripLockHolder ThisTripLockHolder();

enum class TripLockOutcome {
  Taken,        // this run holds the lock now
  HeldByOther,  // another run holds it: see holder
  Failed,       // no lock could be made (the folder cannot be written): see status
};

struct TripLockResult {
  TripLockOutcome outcome = TripLockOutcome::Failed;
  TripLockHolder holder;
  // Failed: why. HeldByOther with an unknown holder: why the lock could not
  // be read, or ok when it was read but is no lock's text.
  FileStatus status;
};

// The lock a run holds on one trip. It is released by Release, by the
// destructor, and from a fatal-signal handler by RemoveTripLockFromSignalHandler.
class TripLock {
 public:
  TripLock() = default;
  ~TripLock() { Release(); }
  TripLock(const TripLock&) = delete;
  TripLock& operator=(const TripLock&) = delete;

  // Takes the lock of trip_name, letting go of any lock held before.
  TripLockResult Take(const std::string& trip_name);
  // Removes the lock file when this run holds one and it is still the one
  // this run made.
  void Release();
  bool Held() const { return !path_.empty(); }

  // What the held lock hands down to a command this run starts on the trip:
  // "TRIPEX_TRIP_LOCK=host pid", for the command's environment. Empty when no
  // lock is held.
  std::string PassDownEntry() const;

 private:
  std::string path_;  // the lock file made, as a full path
  int fd_ = -1;       // the lock file made, open: which file is this run's
};

// The environment variable through which a run that holds a trip's lock lets
// the submit command it starts write that trip: a lock found held by the
// holder it names is the starting run's own (see TripLock::PassDownEntry).
constexpr const char* kTripLockVariable = "TRIPEX_TRIP_LOCK";

// True when this process was handed the lock of holder by the run that
// started it.
bool TripLockPassedDown(const TripLockHolder& holder);

// Removes the lock the run holds, if any and still its own. Async-signal-
// safe: lstat and unlink on a path and file identity copied aside when the
// lock was taken, for a fatal-signal handler.
void RemoveTripLockFromSignalHandler() noexcept;

}  // namespace tripex
