// EXP.SET and TALMIR.EXC: CR LF text files, read leniently (LF alone, a
// trailing code 26) and written through WriteFileAtomically.
#include "data/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "data/text_helpers.h"

namespace tripex {

namespace {

constexpr char kEndOfText = '\x1A';
constexpr const char* kLineEnd = "\r\n";
// EXP.SET is four short lines, the longest a file name (255 bytes at most);
// 4 KiB leaves room for what an editor may have added.
constexpr std::size_t kSettingsFileLimit = 4 * 1024;
// The currency list: 100 entries typed into a 25-character field, or longer
// lines of a list kept by hand; 64 KiB holds hundreds of them.
constexpr std::size_t kCurrencyFileLimit = 64 * 1024;

// The lines of a text file, ended by CR LF or LF. The text stops at a
// code-26 character, which old editors put after the last line; a final line
// end does not start another line.
std::vector<std::string> SplitLines(std::string text) {
  if (std::size_t end = text.find(kEndOfText); end != std::string::npos) text.resize(end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t newline = text.find('\n', start);
    std::size_t stop = newline == std::string::npos ? text.size() : newline;
    std::string line = text.substr(start, stop - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = stop + 1;
  }
  return lines;
}

// False when the file is not there, or cannot be read (the error in status);
// either leaves the caller's values alone. Anything of that name counts as
// there: a folder or a dangling link is not a first run. A FIFO or a device
// is refused without waiting, and a file larger than limit is refused whole.
bool ReadLines(const char* name, std::size_t limit, std::vector<std::string>& lines,
               FileStatus& status) {
  std::string text;
  status = ReadFileUpTo(name, limit, text);
  if (!status.ok()) {
    // No file at all is no error; a link that leads nowhere is one.
    if (status.code == ENOENT && !PathExists(name)) status = {};
    return false;
  }
  lines = SplitLines(std::move(text));
  return true;
}

// Leaving costs nothing for a file that did not change: no fsync, no new
// modification time.
FileStatus WriteIfChanged(const char* name, const std::string& text) {
  std::string old;
  if (ReadFileUpTo(name, text.size(), old).ok() && old == text) return {};
  return WriteFileAtomically(name, text);
}

}  // namespace

bool ReadSettings(Settings& settings, FileStatus& status) {
  std::vector<std::string> lines;
  if (!ReadLines(kSettingsFileName, kSettingsFileLimit, lines, status)) return false;
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  settings.EmployeeId = lines[0];
  settings.CurrentTripFile = lines[1];
  settings.CentsPerMile = IntegerValue(lines[2]);
  settings.CurrentYear = IntegerValue(lines[3]);
  return true;
}

FileStatus WriteSettings(const Settings& settings) {
  std::string text = settings.EmployeeId + kLineEnd + settings.CurrentTripFile + kLineEnd +
                     DecimalText(settings.CentsPerMile) + kLineEnd +
                     DecimalText(settings.CurrentYear) + kLineEnd;
  return WriteIfChanged(kSettingsFileName, text);
}

bool CurrencyListFull(const CurrencyList& list) {
  return list.Count() >= list.Capacity;
}

int AddCurrency(CurrencyList& list, const std::string& entry) {
  const std::string key = entry.substr(0, 4);
  auto& entries = list.Entries;
  auto place = std::find_if(entries.begin(), entries.end(),
                            [&](const std::string& e) { return e.substr(0, 4) > key; });
  place = entries.insert(place, entry);
  list.Changed = true;
  return static_cast<int>(place - entries.begin()) + 1;
}

int ChangeCurrency(CurrencyList& list, int index, const std::string& entry) {
  auto& entries = list.Entries;
  int i = index;
  entries[i - 1] = entry;
  list.Changed = true;
  while (i < list.Count() && entries[i] < entries[i - 1]) {
    std::swap(entries[i], entries[i - 1]);
    ++i;
  }
  while (i > 1 && entries[i - 2] > entries[i - 1]) {
    std::swap(entries[i - 2], entries[i - 1]);
    --i;
  }
  return i;
}

void RemoveCurrency(CurrencyList& list, int index) {
  list.Entries.erase(list.Entries.begin() + (index - 1));
  list.Changed = true;
}

CurrencyList ReadCurrencyList() {
  CurrencyList list;
  // An unreadable file is never written over with an empty list at exit.
  list.FileExisted = ReadLines(kCurrencyFileName, kCurrencyFileLimit, list.Entries, list.ReadError);
  std::sort(list.Entries.begin(), list.Entries.end());
  list.Capacity = std::max(list.Capacity, list.Count());
  return list;
}

FileStatus WriteCurrencyList(const CurrencyList& list) {
  // Kept only while the file is there: one removed during the run (from the
  // shell) stays removed, and one that appeared is not written over with a
  // list that never came from it.
  if (!list.Changed || !list.FileExisted || !PathExists(kCurrencyFileName)) return {};
  std::string text;
  for (const std::string& entry : list.Entries) text += entry + kLineEnd;
  return WriteIfChanged(kCurrencyFileName, text);
}

}  // namespace tripex
