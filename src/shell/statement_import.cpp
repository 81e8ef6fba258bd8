// The import commands. The trip is locked, read, given the new items and
// written once, as a save from the grid writes it; a statement line is
// imported whole or not at all, and every line that is not imported is named
// with its reason.
#include "shell/statement_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/csv_reader.h"
#include "data/money.h"
#include "data/program_files.h"
#include "data/statement.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "platform/cp437.h"
#include "platform/os/files.h"
#include "platform/os/new_file.h"
#include "platform/os/output_file.h"
#include "platform/os/system.h"
#include "platform/os/trip_lock.h"
#include "shell/trip_export.h"
#include "shell/trip_list.h"

namespace tripex {
namespace {

constexpr int kExitRefused = 1;
constexpr int kExitNothing = 2;

void Complain(const std::string& text) {
  std::fprintf(stderr, "tripex: %s\n", text.c_str());
}

std::string TripFileName(const std::string& command_tail) {
  std::string name = command_tail;
  if (name.find(kTripFileSuffix) == std::string::npos) name += kTripFileSuffix;
  return name;
}

// An item as the messages show it: "2026-03-09 P R 149.00 Hyatt Regency".
std::string ItemText(std::string_view item) {
  std::string text = IsoDate(ItemDate(item)) + " " + ItemAllocation(item) + " " + ItemType(item) +
                     " " + DecimalAmount(ItemAmount(item));
  const std::string description = TrimRight(ItemDescription(item));
  if (!description.empty()) text += " " + description;
  return Cp437ToUtf8(text);
}

// What makes two items the same transaction: date, amount and description.
std::string DuplicateKey(std::string_view item) {
  return std::string(ItemDate(item)) + " " + DecimalAmount(ItemAmount(item)) + " " +
         TrimRight(ItemDescription(item));
}

std::string HolderText(const TripLockHolder& holder) {
  if (holder.host.empty()) return "in use by another run";
  return "in use on " + holder.host + " by process " + std::to_string(holder.pid);
}

// What tripex-receipt made of the receipts: a statement in the CSV form
// --import reads, with the receipt's file and the confidence of its reading.
bool ReadReceipts(const std::vector<std::string>& paths, const Environment& environment,
                  std::string& text) {
  const std::string command = FindReceiptCommand(environment);
  if (command.empty()) {
    const std::string named = environment.Get("TRIPEX_RECEIPT");
    Complain(named.empty()
                 ? "cannot read receipts: no tripex-receipt beside tripex (or TRIPEX_RECEIPT)"
                 : "cannot read receipts: TRIPEX_RECEIPT names " + named +
                       ", which is not a program here or on PATH");
    return false;
  }
  std::string output;
  if (FileStatus made = MakeScratchFile("receipts.csv", output); !made.ok()) {
    Complain("cannot read receipts: no file for tripex-receipt's lines: " + made.text);
    return false;
  }
  std::vector<std::string> argv = {command};
  argv.insert(argv.end(), paths.begin(), paths.end());
  argv.insert(argv.end(), {"--output", output});
  const CommandResult result = RunCompanionCommand(argv, environment);
  const FileStatus read = ReadFileUpTo(output, kStatementFileLimit, text);
  if (const FileStatus removed = DeleteFile(output); !removed.ok()) {
    Complain("cannot remove " + output + ": " + removed.text);
  }
  if (!result.started) {
    Complain("cannot run " + command + ": " + result.error_text);
    return false;
  }
  if (!read.ok() || text.empty()) {
    Complain(command + " gave no lines (exit status " + DecimalText(result.exit_status) +
             "); nothing imported");
    return false;
  }
  // Status 1 says only that a receipt was read with low confidence, which
  // the import names item by item; anything else is the reader's failure.
  if (result.exit_status != 0 && result.exit_status != 1) {
    Complain(command + " ended with exit status " + DecimalText(result.exit_status));
  }
  return true;
}

// The receipt copied to RECEIPTS/<trip>/<YYMMDD>-<type>-<amount>-<n>.<ext>,
// n the first number that names no file yet.
FileStatus FileReceipt(const std::string& trip, const std::string& path, std::string_view item,
                       std::string& filed_as) {
  std::string bytes;
  if (FileStatus read = ReadFileUpTo(path, kReceiptFileLimit, bytes); !read.ok()) return read;
  const std::string folder = std::string(kReceiptsFolder) + "/" + trip;
  for (const std::string& name : {std::string(kReceiptsFolder), folder}) {
    if (FileStatus made = MakeFolder(name); !made.ok()) return made;
  }
  const std::string base = path.substr(path.rfind('/') + 1);
  const std::size_t dot = base.rfind('.');
  std::string extension = dot == std::string::npos || dot == 0 ? "" : base.substr(dot);
  if (!IsPlainFileName(extension)) extension.clear();
  const std::string stem = std::string(ItemDate(item)) + "-" + ItemType(item) + "-" +
                           DecimalAmount(ItemAmount(item)) + "-";
  for (int n = 1;; ++n) {
    filed_as = folder + "/" + stem + DecimalText(n) + extension;
    const FileStatus written = WriteNewFile(filed_as, bytes);
    if (written.code != EEXIST) return written;
  }
}

// "1 item", "2 items": a count and its noun, in the plural unless one.
std::string Count(int n, const std::string& noun) {
  return DecimalText(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace

int RunImport(CommandLine line, const Environment& environment) {
  const bool receipts = line.import_mode == ImportMode::kReceipts;
  // The statement and the receipts are named from where tripex was started.
  const std::string statement_path = receipts ? "" : FullPath(line.import_file);
  std::map<std::string, std::string> given_receipt;  // full path -> as named
  std::vector<std::string> receipt_paths;
  // A receipt named twice (globs that overlap, a link beside its file) is
  // one receipt: it gives one item and one copy.
  int named_twice = 0;
  for (const std::string& name : line.receipt_files) {
    const std::string path = FullPath(name);
    const auto earlier = std::find_if(
        receipt_paths.begin(), receipt_paths.end(),
        [&](const std::string& other) { return other == path || SameFile(other, path); });
    if (earlier != receipt_paths.end()) {
      Complain(name + ": skipped: the same receipt as " + given_receipt[*earlier]);
      ++named_twice;
      continue;
    }
    receipt_paths.push_back(path);
    given_receipt[path] = name;
  }
  try {
    EnterTripFolder(line);
  } catch (const CommandLineError& error) {
    Complain(error.what());
    return kExitNothing;
  }
  if (line.command_tail.empty()) {
    Complain("--import needs a trip file, not a folder alone");
    return kExitNothing;
  }
  const std::string trip = TripFileName(line.command_tail);
  if (!FileExists(trip)) {
    Complain("cannot read " + trip + ": " + FileStatus::FromErrno(ENOENT).text);
    return kExitNothing;
  }

  // A trip open in a running tripex would lose the import at its next save.
  TripLock lock;
  if (!line.dry_run) {
    const TripLockResult taken = lock.Take(trip);
    if (taken.outcome == TripLockOutcome::HeldByOther) {
      Complain(trip + " is " + HolderText(taken.holder) + ": nothing imported");
      return kExitNothing;
    }
    if (taken.outcome == TripLockOutcome::Failed) {
      Complain("cannot lock " + trip + ": " + taken.status.text + "; nothing imported");
      return kExitNothing;
    }
  }
  std::string header;
  ItemBlock items;
  int count = 0;
  TripFit fit;
  if (FileStatus loaded = LoadTrip(trip, header, items, count, &fit); !loaded.ok()) {
    Complain("cannot read " + trip + ": " + loaded.text);
    return kExitNothing;
  }
  if (!fit.Whole()) {
    Complain(trip + " holds what an item list cannot (" + TripFitText(fit) + "): nothing imported");
    return kExitNothing;
  }

  std::string text;
  if (receipts) {
    if (!ReadReceipts(receipt_paths, environment, text)) return kExitNothing;
  } else if (FileStatus read = ReadFileUpTo(statement_path, kStatementFileLimit, text);
             !read.ok()) {
    Complain("cannot read " + line.import_file + ": " + read.text);
    return kExitNothing;
  }
  const std::string source = receipts ? "tripex-receipt's lines" : line.import_file;
  const CsvTable table = ReadCsv(text);
  if (!table.ok()) {
    Complain(source + " line " + DecimalText(table.error_line) + ": not CSV: " + table.error +
             "; nothing imported");
    return kExitNothing;
  }
  if (table.rows.empty()) {
    Complain(source + " is empty: it has no header line");
    return kExitNothing;
  }
  StatementColumns columns;
  std::string error;
  if (!FindStatementColumns(table.rows[0].fields, line.column_map, columns, error)) {
    Complain(source + ": " + error);
    return kExitNothing;
  }
  StatementOptions options;
  options.allocation = line.allocation;
  options.date_format = line.date_format;
  options.decimal_comma = line.decimal_comma;
  options.negate = line.negate;
  const std::vector<StatementEntry> entries =
      ReadStatement(table, columns, options, std::string_view(header).substr(4, 6));

  const int file_column = HeaderIndex(table.rows[0].fields, "File");
  const int confidence_column = HeaderIndex(table.rows[0].fields, "Confidence");
  const auto cell = [&](const StatementEntry& entry, int column) -> std::string {
    const std::vector<std::string>& fields = table.rows[entry.row].fields;
    return column < 0 || static_cast<std::size_t>(column) >= fields.size()
               ? ""
               : fields[static_cast<std::size_t>(column)];
  };
  // A receipt's line is named by its file; a statement's by its line.
  const auto label = [&](const StatementEntry& entry) -> std::string {
    if (!receipts) return line.import_file + " line " + DecimalText(entry.line);
    const std::string file = cell(entry, file_column);
    const auto given = given_receipt.find(file);
    return given != given_receipt.end() ? given->second
           : file.empty()               ? "receipt line " + DecimalText(entry.line)
                                        : file;
  };

  // Each item of the trip stands for one transaction: a statement that lists
  // the same charge twice gets both, and the same statement again gets none.
  std::map<std::string, std::vector<std::string>> in_trip;
  for (int k = count; k >= 1; --k) in_trip[DuplicateKey(items[k])].emplace_back(items[k]);
  int imported = 0;
  int duplicates = named_twice;
  int refused = 0;
  std::vector<const StatementEntry*> added;
  for (const StatementEntry& entry : entries) {
    if (entry.item.empty()) {
      Complain(label(entry) + ": refused: " + entry.reason);
      ++refused;
      continue;
    }
    std::vector<std::string>& same = in_trip[DuplicateKey(entry.item)];
    if (!same.empty()) {
      Complain(label(entry) + ": skipped: the trip has it already (" + ItemText(same.back()) + ")");
      same.pop_back();
      ++duplicates;
      continue;
    }
    if (items.Count() >= kItemCapacity) {
      Complain(label(entry) + ": refused: item " + DecimalText(kItemCapacity + 1) +
               ": a trip holds " + DecimalText(kItemCapacity) + " items");
      ++refused;
      continue;
    }
    if (entry.missing_characters > 0) {
      Complain(label(entry) + ": " + Count(entry.missing_characters, "character") +
               " of the description shown as \"?\" (code page 437 has none such)");
    }
    // In after the items of its day and before any later ones: the trip's
    // own items keep their order, which a sort of the whole list would not.
    int at = items.Count() + 1;
    while (at > 1 && ItemDate(items[at - 1]) > ItemDate(entry.item)) --at;
    items.Insert(at, entry.item);
    added.push_back(&entry);
    ++imported;
  }
  const int new_count = items.Count();

  int status = refused > 0 ? kExitRefused : 0;
  if (!entries.empty() && imported == 0 && duplicates == 0) status = kExitNothing;
  const bool said_above = refused > 0 || duplicates > 0;
  const std::string counts = Count(imported, "item") + " into " + trip;
  if (line.dry_run) {
    for (const StatementEntry* entry : added) {
      std::printf("Would add %s\n", ItemText(entry->item).c_str());
    }
    std::printf("Would import %s, skip %s, refuse %d%s; nothing written\n", counts.c_str(),
                Count(duplicates, "duplicate").c_str(), refused, said_above ? " (see above)" : "");
    return status;
  }

  if (imported > 0) {
    SortItemsByDate(items, new_count);
    if (FileStatus saved = SaveTrip(trip, header, items); !saved.ok()) {
      Complain("Error " + saved.text + " Saving " + trip + ": nothing imported");
      return kExitNothing;
    }
  }
  if (receipts) {
    for (const StatementEntry* entry : added) {
      const std::string file = cell(*entry, file_column);
      std::string filed_as;
      if (FileStatus filed = FileReceipt(trip, file, entry->item, filed_as); !filed.ok()) {
        Complain(label(*entry) + ": not filed under " + kReceiptsFolder + "/" + trip + ": " +
                 filed.text);
        if (status == 0) status = kExitRefused;
      }
    }
    for (const StatementEntry* entry : added) {
      if (ToUpper(TrimRight(TrimLeft(cell(*entry, confidence_column)))) != "HIGH") {
        std::printf("Check %s: read from %s with low confidence\n", ItemText(entry->item).c_str(),
                    label(*entry).c_str());
      }
    }
  }
  std::printf("Imported %s, skipped %s, refused %d%s\n", counts.c_str(),
              Count(duplicates, "duplicate").c_str(), refused, said_above ? " (see above)" : "");
  std::fflush(stdout);
  return status;
}

}  // namespace tripex
