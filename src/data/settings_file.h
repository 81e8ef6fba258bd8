// The settings file EXP.SET and the currency list file TALMIR.EXC.
#pragma once

#include <string>
#include <vector>

#include "platform/os/files.h"

namespace tripex {

inline constexpr const char* kSettingsFileName = "EXP.SET";
inline constexpr const char* kCurrencyFileName = "TALMIR.EXC";

struct Settings {
  std::string EmployeeId;
  std::string CurrentTripFile;
  int CentsPerMile = 0;
  int CurrentYear = 0;
};

// False when the settings were not read: no EXP.SET at all (the first run,
// status ok), or one that is there but cannot be read (the error in status;
// such a file must never be written over).
bool ReadSettings(Settings& settings, FileStatus& status);
// Writes EXP.SET only when its bytes would change.
FileStatus WriteSettings(const Settings& settings);

// The user's currencies, a name and a rate each, kept sorted by character
// codes. Entry i (1-based) is Entries[i - 1].
struct CurrencyList {
  std::vector<std::string> Entries;
  int Capacity = 100;        // raised to hold every line of a longer file
  bool FileExisted = false;  // read from the file, so written back at the end
  FileStatus ReadError;      // the file is there but could not be read
  // Set by the edits below: only a list the user changed is written back, so
  // a file kept by hand in its own order or form stays as it is.
  bool Changed = false;
  int Count() const { return static_cast<int>(Entries.size()); }
};

// Edits that keep the list in its order; index is 1-based, and each gives
// the position the entry took. A new entry goes before the first whose first
// four characters sort after its own; a changed one moves to its place.
bool CurrencyListFull(const CurrencyList& list);
int AddCurrency(CurrencyList& list, const std::string& entry);
int ChangeCurrency(CurrencyList& list, int index, const std::string& entry);
void RemoveCurrency(CurrencyList& list, int index);

CurrencyList ReadCurrencyList();
// Writes the list back, sorted, only when the user changed it, the file
// existed at start and still does, and its bytes would change.
FileStatus WriteCurrencyList(const CurrencyList& list);

}  // namespace tripex
