// tripex-submit FILE: the submit command the expense grid's F8 runs when no
// SUBMIT of the site's own is installed. It records today's date in the first
// empty submission slot of the trip's header, writes the trip back and files
// a copy of it in the outbox, SUBMITTED beside the trip unless --outbox says
// otherwise, with the trip's receipts (RECEIPTS/<trip file>/ beside the trip)
// in a folder beside the copy. Whatever fails, the trip and the outbox are
// left as they were.
// A trip open in tripex is left alone, unless that tripex started this run.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/date_time_text.h"
#include "data/item_line.h"
#include "data/money.h"
#include "data/program_files.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/new_file.h"
#include "platform/os/system.h"
#include "platform/os/terminal_text.h"
#include "platform/os/trip_lock.h"
#include "tools/submission.h"
#include "tools/tool_arguments.h"

namespace tripex {
namespace {

constexpr const char* kSubmittedFolder = "SUBMITTED";
constexpr const char* kTripFileSuffix = ".EXP";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Copies filed within one second get a number after their time.
constexpr int kMaxCopiesPerSecond = 99;

// The messages quote names and a lock file's holder: their control
// characters are shown as glyphs, never sent to a terminal as they stand.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tripex-submit: %s\n", ShowControls(message).c_str());
  return kExitFailure;
}

// The trip a command line names, taken as tripex takes it: with ".EXP"
// added when it has none.
std::string TripFileName(std::string name) {
  if (name.find(kTripFileSuffix) == std::string::npos) name += kTripFileSuffix;
  return name;
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// The time the submission is stamped with: the clock of the tripex that runs
// this command (TRIPEX_NOW, a scripted run's own clock), else the local time.
// A TRIPEX_NOW that is no date and time is refused: nothing is stamped with a
// date nobody gave.
std::optional<DateTime> SubmissionTime() {
  const std::string given = Environment::OfThisProcess().Get("TRIPEX_NOW");
  if (given.empty()) return LocalNow();
  DateTime when;
  if (!ParseDateTime(given, when)) return std::nullopt;
  return when;
}

std::string DateText(const DateTime& date) {
  return DecimalText(date.year) + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day);
}

// Files the copy under a name no earlier copy holds.
FileStatus FileCopy(const std::string& outbox, const std::string& copy_name,
                    const std::string& bytes, std::string& filed_as) {
  FileStatus status;
  for (int number = 1; number <= kMaxCopiesPerSecond; ++number) {
    filed_as = outbox + "/" + copy_name + (number == 1 ? "" : "-" + DecimalText(number));
    status = WriteNewFile(filed_as, bytes);
    if (status.code != EEXIST) return status;
  }
  return status;
}

std::string BaseName(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The trip's receipts as they are filed: each under its own name in a new
// folder beside the copy, never over anything. files and folder say what
// was made, for taking it back.
struct FiledReceipts {
  std::string folder;  // empty: none made
  std::vector<std::string> files;

  // Removes what was filed. What cannot be removed stays as a copy of a
  // receipt the user has anyway, in a folder no submit reads back.
  void TakeBack() {
    for (const std::string& file : files) static_cast<void>(DeleteFile(file));
    files.clear();
    if (!folder.empty()) static_cast<void>(RemoveEmptyFolder(folder));
    folder.clear();
  }
};

// The receipts a submission files, read before anything is changed; an
// error text when one cannot be read.
std::string ReadReceipts(const std::string& trip_name,
                         std::vector<std::pair<std::string, std::string>>& receipts) {
  const std::string folder = FolderOf(trip_name) + kReceiptsFolder + "/" + BaseName(trip_name);
  if (!FolderExists(folder)) return "";
  std::vector<std::string> names;
  // A link is filed as the file it names; one that names nothing, or a
  // FIFO, cannot be read and stops the submission, never left out unsaid.
  if (FileStatus status = FindAllButFoldersIn(folder, names); !status.ok()) {
    return "cannot read the folder " + folder + ": " + status.text;
  }
  // Hidden files and writes cut short are no receipts.
  std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string bytes;
    if (FileStatus status = ReadFileUpTo(folder + "/" + name, kReceiptFileLimit, bytes);
        !status.ok()) {
      return "cannot read " + folder + "/" + name + ": " + status.text;
    }
    receipts.emplace_back(name, std::move(bytes));
  }
  return "";
}

FileStatus FileReceipts(const std::string& copy,
                        const std::vector<std::pair<std::string, std::string>>& receipts,
                        FiledReceipts& filed, std::string& failed_name) {
  if (receipts.empty()) return {};
  failed_name = copy + ".receipts";
  if (FileStatus status = MakeNewFolder(failed_name); !status.ok()) return status;
  filed.folder = failed_name;
  for (const auto& [name, bytes] : receipts) {
    failed_name = filed.folder + "/" + name;
    if (FileStatus status = WriteNewFile(failed_name, bytes); !status.ok()) return status;
    filed.files.push_back(failed_name);
  }
  return {};
}

std::string HolderText(const TripLockHolder& holder) {
  if (holder.host.empty()) return "by another run";
  return "on " + holder.host + " by process " + std::to_string(holder.pid);
}

// Temp files of a copy being filed (".NAME.new.XXXXXX"), and those of the
// temp file itself that earlier versions made (". .NAME.new.XXXXXX.YYYYYY"
// without the blank): a run cut short leaves them in the outbox.
bool IsOutboxTempBase(const std::string& base) {
  if (base.ends_with(".new")) return true;
  constexpr std::size_t kRandomPart = 7;  // ".XXXXXX"
  return base.size() > kRandomPart + 1 && base.front() == '.' &&
         base[base.size() - kRandomPart] == '.' &&
         base.substr(0, base.size() - kRandomPart).ends_with(".new");
}

// A copy of this trip in the outbox that is the trip stamped and nothing
// else: filed by a run that was stopped before it could stamp the trip.
bool FindCutShortCopy(const std::string& outbox, const std::string& name, const std::string& bytes,
                      std::string& copy_name, std::string& copy, DateTime& when) {
  const std::size_t slash = name.find_last_of('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  std::vector<std::string> names;
  if (!FindFilesIn(outbox, base + ".", names).ok()) return false;
  std::sort(names.begin(), names.end());
  // The newest first: the names sort by their time.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    DateTime filed;
    if (!OutboxCopyTime(*it, name, filed)) continue;
    std::string candidate;
    if (!ReadFileUpTo(outbox + "/" + *it, kTripFileLimit, candidate).ok()) continue;
    if (IsStampedCopyOf(candidate, bytes, filed)) {
      copy_name = *it;
      copy = std::move(candidate);
      when = filed;
      return true;
    }
  }
  return false;
}

// The order of the steps makes a submission cut short at any moment (a kill,
// a power cut) either nothing done or the copy filed without the stamp: the
// copy is filed first, whole under its name at once, and the trip stamped
// after it. The next submission of the trip finds such a copy and finishes
// that one, stamping the trip with the copy's date, instead of filing a
// second copy.
int Submit(const std::string& name, std::string outbox, const DateTime& now) {
  // Held while the trip is read and written back, so an editor's later save
  // cannot undo the stamp. The editor whose F8 started this run holds the
  // lock itself and hands it down. A lock that cannot be made at all (the
  // folder cannot be written) stops nothing here: the writes below fail and
  // say why.
  TripLock lock;
  if (const TripLockResult locked = lock.Take(name);
      locked.outcome == TripLockOutcome::HeldByOther && !TripLockPassedDown(locked.holder)) {
    if (locked.holder.host.empty()) {
      const std::string lock_name = TripLockName(name);
      return Fail(name + " is held by a lock file that cannot be read as one: " + lock_name +
                  " (remove it if no run has the trip open); nothing was changed");
    }
    return Fail(name + " is in use " + HolderText(locked.holder) + " (lock file " +
                TripLockName(name) + "); nothing was changed");
  }
  // What runs cut short left beside the trip, once an hour old.
  const std::string trip_base = name.substr(name.find_last_of('/') + 1);
  const std::string lock_base = TripLockName(trip_base);
  RemoveOldTempFiles(FolderOf(name).empty() ? "." : FolderOf(name), [&](const std::string& base) {
    return base == trip_base || base == lock_base;
  });

  std::string bytes;
  if (FileStatus status = ReadFileUpTo(name, kTripFileLimit, bytes); !status.ok()) {
    return Fail("cannot read " + name + ": " + status.text);
  }
  if (const std::string fault = TripLayoutFault(bytes); !fault.empty()) {
    return Fail(name + " is not a trip file: " + fault + "; nothing was changed");
  }
  const int slot = FirstEmptySlot(bytes);
  if (slot == 0) {
    return Fail(name + " has all five submission dates filled; nothing was changed");
  }
  std::vector<std::pair<std::string, std::string>> receipts;
  if (const std::string fault = ReadReceipts(name, receipts); !fault.empty()) {
    return Fail(fault + "; nothing was changed");
  }

  if (outbox.empty()) outbox = FolderOf(name) + kSubmittedFolder;
  while (outbox.size() > 1 && outbox.back() == '/') outbox.pop_back();
  const bool outbox_existed = PathExists(outbox);
  if (outbox_existed) RemoveOldTempFiles(outbox, IsOutboxTempBase);

  std::string earlier_name;
  std::string earlier_copy;
  DateTime earlier;
  if (outbox_existed &&
      FindCutShortCopy(outbox, name, bytes, earlier_name, earlier_copy, earlier)) {
    // Cut short before its receipts were filed, too: they go with it now.
    const std::string earlier_path = outbox + "/" + earlier_name;
    FiledReceipts filed;
    std::string receipt_name;
    if (!PathExists(earlier_path + ".receipts")) {
      if (FileStatus status = FileReceipts(earlier_path, receipts, filed, receipt_name);
          !status.ok()) {
        filed.TakeBack();
        return Fail("cannot write " + receipt_name + ": " + status.text + "; nothing was changed");
      }
    }
    if (FileStatus status = WriteFileAtomically(name, earlier_copy); !status.ok()) {
      filed.TakeBack();
      return Fail("cannot write " + name + ": " + status.text + "; nothing was changed");
    }
    std::fprintf(stderr,
                 "tripex-submit: %s/%s was filed by a submission cut short before it stamped "
                 "the trip; that submission is finished now\n",
                 outbox.c_str(), earlier_name.c_str());
    std::printf("Submitted %s on %s (%d of %d); copy in %s/\n", name.c_str(),
                DateText(earlier).c_str(), slot, kSubmissionSlots, outbox.c_str());
    return 0;
  }

  StampSlot(bytes, slot, now);
  if (FileStatus status = MakeFolder(outbox); !status.ok()) {
    return Fail("cannot make the folder " + outbox + ": " + status.text + "; nothing was changed");
  }
  // What was done so far is taken back when a later step fails.
  auto undo_folder = [&]() {
    // A folder made for nothing but left empty harms no later submit.
    if (!outbox_existed) static_cast<void>(RemoveEmptyFolder(outbox));
  };
  std::string filed_as;
  if (FileStatus status = FileCopy(outbox, OutboxCopyName(name, now), bytes, filed_as);
      !status.ok()) {
    undo_folder();
    return Fail("cannot write " + filed_as + ": " + status.text + "; nothing was changed");
  }
  FiledReceipts filed;
  // A later step failed: what was filed is taken back, and the message says
  // whether all of it could be.
  auto take_back = [&](const std::string& what, const FileStatus& status) {
    filed.TakeBack();
    const std::string failed = "cannot write " + what + ": " + status.text;
    if (FileStatus removed = DeleteFile(filed_as); !removed.ok()) {
      return Fail(failed + "; the trip is unchanged, but its copy " + filed_as +
                  " could not be removed: " + removed.text);
    }
    undo_folder();
    return Fail(failed + "; nothing was changed");
  };
  std::string receipt_name;
  if (FileStatus status = FileReceipts(filed_as, receipts, filed, receipt_name); !status.ok()) {
    return take_back(receipt_name, status);
  }
  if (FileStatus status = WriteFileAtomically(name, bytes); !status.ok()) {
    return take_back(name, status);
  }

  // Short enough for one line of F8's message box, 76 characters, with up
  // to nine receipts and the outbox beside the trip.
  const std::size_t count = receipts.size();
  const std::string what = count == 0   ? "copy"
                           : count == 1 ? "copy+1 receipt"
                                        : "copy+" + std::to_string(count) + " receipts";
  const std::string done = "Submitted " + name + " on " + DateText(now) + " (" + DecimalText(slot) +
                           " of " + DecimalText(kSubmissionSlots) + "); " + what + " in " + outbox +
                           "/";
  std::printf("%s\n", ShowControls(done).c_str());
  return 0;
}

std::string UsageText() {
  return std::string(
             "usage: tripex-submit [--outbox DIR] TRIPFILE\n"
             "       tripex-submit --help | --version\n"
             "\n"
             "Records today's date in the first empty of the five submission slots of\n"
             "the trip file, writes it back and files a copy of it as\n"
             "NAME.YYYYMMDD-HHMMSS in the folder ") +
         kSubmittedFolder +
         " beside the trip (or DIR).\n"
         "TRIPFILE is a trip file name, with or without .EXP.\n"
         "The trip's receipts, the files of RECEIPTS/NAME beside it, are filed with the\n"
         "copy in NAME.YYYYMMDD-HHMMSS.receipts.\n"
         "Nothing is changed when the file is no trip file, all five slots are filled,\n"
         "or the trip is open in tripex (unless that tripex ran this command with F8).\n"
         "TRIPEX_NOW='YYYY-MM-DD HH:MM:SS' stands for today and the time: tripex sets it\n"
         "to its own clock when F8 runs this command.\n";
}

int Main(const std::vector<std::string>& args) {
  ToolArguments arguments;
  if (const std::optional<int> ended =
          ReadToolArguments(args, "tripex-submit", "--outbox", UsageText(), arguments)) {
    return *ended;
  }
  const std::vector<std::string>& names = arguments.names;
  if (names.size() != 1 || names[0].empty()) {
    std::fputs("usage: tripex-submit [--outbox DIR] TRIPFILE\n", stderr);
    return kExitUsage;
  }
  const std::optional<DateTime> now = SubmissionTime();
  if (!now) {
    std::fputs("tripex-submit: TRIPEX_NOW wants 'YYYY-MM-DD HH:MM:SS'; nothing was changed\n",
               stderr);
    return kExitUsage;
  }
  return Submit(TripFileName(names[0]), arguments.value, *now);
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  return tripex::Main(std::vector<std::string>(argv + 1, argv + argc));
}
