// EXP.SET and TALMIR.EXC: CR LF text files, read leniently (LF alone, a
// trailing code 26) and written through WriteFileAtomically.
#include "data/settings_file.h"

#include <algorithm>

#include "data/text_helpers.h"

namespace tripex {

namespace {

constexpr char kEndOfText = '\x1A';
constexpr const char* kLineEnd = "\r\n";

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

// A file that cannot be read leaves the caller's values alone.
bool ReadLines(const char* name, std::vector<std::string>& lines) {
  if (!FileExists(name)) return false;
  std::string text;
  if (!ReadWholeFile(name, text).ok()) return false;
  lines = SplitLines(std::move(text));
  return true;
}

}  // namespace

bool ReadSettings(Settings& settings) {
  std::vector<std::string> lines;
  if (!ReadLines(kSettingsFileName, lines)) return false;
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
  return WriteFileAtomically(kSettingsFileName, text);
}

CurrencyList ReadCurrencyList() {
  CurrencyList list;
  // An unreadable file counts as absent, so that it is never written over
  // with an empty list at exit.
  list.FileExisted = ReadLines(kCurrencyFileName, list.Entries);
  std::sort(list.Entries.begin(), list.Entries.end());
  list.Capacity = std::max(list.Capacity, list.Count());
  return list;
}

FileStatus WriteCurrencyList(const CurrencyList& list) {
  // Kept only while the file is there: one removed during the run (from the
  // shell) stays removed, and one that appeared is not written over with a
  // list that never came from it.
  if (!list.FileExisted || !PathExists(kCurrencyFileName)) return {};
  std::string text;
  for (const std::string& entry : list.Entries) text += entry + kLineEnd;
  return WriteFileAtomically(kCurrencyFileName, text);
}

}  // namespace tripex
