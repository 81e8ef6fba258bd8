// What the shell owns for the whole run: the trip in memory, the working
// year and its calendar, the currencies, and the values the screens share.
#pragma once

#include <string>

#include "data/calendar.h"
#include "data/item_block.h"
#include "data/item_line.h"
#include "data/settings_file.h"
#include "data/trip_file.h"
#include "platform/os/trip_lock.h"

namespace tripex {

struct TripState {
  ItemBlock ItemList;
  // The trip list screen's lines, made when the list is first shown.
  TextList TripList;
  std::string TripHeader = BlankTripHeader();
  Calendar Dates;
  CurrencyList Currencies;
  // EXP.SET is there but could not be read: it is never written over.
  bool SettingsFileUnreadable = false;
  int CurrencyIndex = 1;

  std::string EmployeeId;
  std::string CurrentTripFile;
  int CurrentYear = 0;
  std::string YearText;
  int CentsPerMile = 0;
  int PickedSunday = 0;

  bool TripChanged = false;
  // The open trip: its lock; when it was opened to look only, why (who else
  // holds it, or what keeps it from being saved); what its files held that
  // the grid cannot; the .SAV taken, if any.
  TripLock Lock;
  bool TripReadOnly = false;
  std::string ReadOnlyReason;
  TripFit OpenTripFit;
  std::string SavedWorkTaken;
  bool AmountTouched = false;
  int GridStartLine = 0;
};

}  // namespace tripex
