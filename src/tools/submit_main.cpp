// tripex-submit FILE: the submit command the expense grid's F8 runs when no
// SUBMIT of the site's own is installed. It records today's date in the first
// empty submission slot of the trip's header, writes the trip back and files
// a copy of it in the outbox, SUBMITTED beside the trip unless --outbox says
// otherwise, with the trip's receipts (RECEIPTS/<trip file>/ beside the trip)
// in a folder beside the copy. Whatever fails, the trip and the outbox are
// left as they were.
// A trip open in tripex is left alone, unless that tripex started this run.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "data/item_line.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "platform/files.h"
#include "platform/new_file.h"
#include "platform/system.h"
#include "platform/trip_lock.h"
#include "tools/submission.h"

namespace tripex {
namespace {

constexpr const char* kSubmittedFolder = "SUBMITTED";
constexpr const char* kReceiptsFolder = "RECEIPTS";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Copies filed within one second get a number after their time.
constexpr int kMaxCopiesPerSecond = 99;

int Fail(const std::string& message) {
  std::fprintf(stderr, "tripex-submit: %s\n", message.c_str());
  return kExitFailure;
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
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

  void TakeBack() {
    for (const std::string& file : files) DeleteFile(file);
    files.clear();
    if (!folder.empty()) RemoveEmptyFolder(folder);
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
  if (FileStatus status = FilesInFolder(folder, names); !status.ok()) {
    return "cannot read the folder " + folder + ": " + status.text;
  }
  for (const std::string& name : names) {
    std::string bytes;
    if (FileStatus status = ReadWholeFile(folder + "/" + name, bytes); !status.ok()) {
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

int Submit(const std::string& name, std::string outbox) {
  // Held while the trip is read and written back, so an editor's later save
  // cannot undo the stamp. The editor whose F8 started this run holds the
  // lock itself and hands it down. A lock that cannot be made at all (the
  // folder cannot be written) stops nothing here: the writes below fail and
  // say why.
  TripLock lock;
  if (const TripLockResult locked = lock.Take(name);
      locked.outcome == TripLockOutcome::HeldByOther && !TripLockPassedDown(locked.holder)) {
    return Fail(name + " is in use " + HolderText(locked.holder) + " (lock file " +
                TripLockName(name) + "); nothing was changed");
  }

  std::string bytes;
  if (FileStatus status = ReadWholeFile(name, bytes); !status.ok()) {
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

  const DateTime now = LocalNow();
  StampSlot(bytes, slot, now);
  if (outbox.empty()) outbox = FolderOf(name) + kSubmittedFolder;
  while (outbox.size() > 1 && outbox.back() == '/') outbox.pop_back();
  const bool outbox_existed = PathExists(outbox);
  if (FileStatus status = MakeFolder(outbox); !status.ok()) {
    return Fail("cannot make the folder " + outbox + ": " + status.text + "; nothing was changed");
  }
  // What was done so far is taken back when a later step fails.
  auto undo_folder = [&]() {
    if (!outbox_existed) RemoveEmptyFolder(outbox);
  };
  std::string filed_as;
  if (FileStatus status = FileCopy(outbox, OutboxCopyName(name, now), bytes, filed_as);
      !status.ok()) {
    undo_folder();
    return Fail("cannot write " + filed_as + ": " + status.text + "; nothing was changed");
  }
  FiledReceipts filed;
  std::string receipt_name;
  if (FileStatus status = FileReceipts(filed_as, receipts, filed, receipt_name); !status.ok()) {
    filed.TakeBack();
    DeleteFile(filed_as);
    undo_folder();
    return Fail("cannot write " + receipt_name + ": " + status.text + "; nothing was changed");
  }
  if (FileStatus status = WriteFileAtomically(name, bytes); !status.ok()) {
    filed.TakeBack();
    DeleteFile(filed_as);
    undo_folder();
    return Fail("cannot write " + name + ": " + status.text + "; nothing was changed");
  }

  // Short enough for the one line that F8 shows of it, 76 characters, with
  // up to nine receipts and the outbox beside the trip.
  const std::size_t count = receipts.size();
  const std::string what = count == 0   ? "copy"
                           : count == 1 ? "copy+1 receipt"
                                        : "copy+" + std::to_string(count) + " receipts";
  std::printf("Submitted %s on %s (%d of %d); %s in %s/\n", name.c_str(), DateText(now).c_str(),
              slot, kSubmissionSlots, what.c_str(), outbox.c_str());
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
         "The trip's receipts, the files of RECEIPTS/NAME beside it, are filed with the\n"
         "copy in NAME.YYYYMMDD-HHMMSS.receipts.\n"
         "Nothing is changed when the file is no trip file, all five slots are filled,\n"
         "or the trip is open in tripex (unless that tripex ran this command with F8).\n";
}

int Main(const std::vector<std::string>& args) {
  std::string outbox;
  std::vector<std::string> names;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      names.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("tripex-submit %s\n", TRIPEX_VERSION);
      return 0;
    } else if (arg == "--outbox" && i + 1 < args.size() && !args[i + 1].empty()) {
      outbox = args[++i];
    } else if (arg.rfind("--outbox=", 0) == 0 && arg.size() > 9) {
      outbox = arg.substr(9);
    } else {
      std::fprintf(stderr, "tripex-submit: unknown option or missing value: %s\n", arg.c_str());
      return kExitUsage;
    }
  }
  if (names.size() != 1 || names[0].empty()) {
    std::fputs("usage: tripex-submit [--outbox DIR] TRIPFILE\n", stderr);
    return kExitUsage;
  }
  return Submit(names[0], outbox);
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  return tripex::Main(std::vector<std::string>(argv + 1, argv + argc));
}
