// The trip file: the 330-byte header, then 11-byte item records, each followed
// by three 11-byte description records when its flag says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/item_block.h"
#include "data/item_line.h"
#include "platform/os/files.h"

namespace tripex {

// The most of a trip file that is read. A trip of 800 items, each with a
// description, is 35,530 bytes; a file written elsewhere may hold items past
// the 800, which are counted and named (TripFit), so the limit leaves room
// for many more. A larger file is refused with EFBIG ("File too large").
constexpr std::size_t kTripFileLimit = std::size_t{1} << 20;

// What a trip file holds that the items in memory cannot: records past the
// list's 800 lines, and items whose date or amount would be written back as
// something else (a date byte above 99, an amount beyond the seven
// characters of the line, 10000.00 or -1000.00 say).
struct TripFit {
  int items_past_capacity = 0;
  int items_changed = 0;
  bool Whole() const { return items_past_capacity == 0 && items_changed == 0; }
  bool operator==(const TripFit&) const = default;
};
// What a fit lacks, for the messages: "200 Items Past 800, 2 Amounts Or Dates".
std::string TripFitText(const TripFit& fit);

// Turns the bytes of a trip file into the header and items 1..count (date
// order). A cut file gives what it holds; missing bytes read as blanks. fit,
// when given, gets what the items could not hold.
int DecodeTrip(const std::string& bytes, std::string& header, ItemBlock& items,
               TripFit* fit = nullptr);
// One item record of a trip file as it stands, for the exports, which can
// show what an item line cannot: the date bytes and the amount's full value.
struct TripRecord {
  std::uint8_t year = 0;  // the date's bytes: 0-99 for a two-digit year
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  char allocation = ' ';
  char type = ' ';
  std::int32_t cents = 0;
  std::string description;  // code page 437, blank-padded; blanks when none
};
// Every item record of a trip file, however many, in file order.
std::vector<TripRecord> DecodeTripRecords(const std::string& bytes);
// Records in date order as DecodeTrip's dates compare; records of one date
// keep their order.
void SortRecordsByDate(std::vector<TripRecord>& records);
// The record's date as YYMMDD, or empty when a byte is above 99.
std::string RecordDate(const TripRecord& record);
// The item line DecodeTrip makes of the record.
std::string RecordLine(const TripRecord& record);
// A record as a message names it: date (its bytes when they are no date
// text, "255/12/31"), allocation, type and the full amount, UTF-8.
std::string RecordText(const TripRecord& record);
// An item line named the same way, by what it holds.
std::string LineText(std::string_view line);

// The bytes of a trip file for the header and the items 1..n. Sets header
// positions 5-10 to item 1's date.
std::string EncodeTrip(std::string& header, const ItemBlock& items);

// Reads the file into header and items; count is the number of items. On an
// error nothing is changed: a FIFO, a folder or a file larger than
// kTripFileLimit is refused (ReadFileUpTo).
FileStatus LoadTrip(const std::string& name, std::string& header, ItemBlock& items, int& count,
                    TripFit* fit = nullptr);
// Writes header and items through WriteFileAtomically. On success the items
// are emptied; on failure they are left as they were.
FileStatus SaveTrip(const std::string& name, std::string& header, ItemBlock& items);

// The files beside a trip that keep its unsaved work after a hang-up: number
// 1 is <name>.SAV; a hang-up while that one is kept for later writes number
// 2, <name>-2.SAV, and so on, so that no hang-up's work replaces another's.
std::string SavedWorkName(const std::string& trip_name, int number = 1);

}  // namespace tripex
