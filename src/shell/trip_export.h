// A trip's items taken out for scripts: CSV for spreadsheets (RFC 4180) and
// a plain-text accounting journal that hledger and ledger read. Both are
// made from the trip file's records, so they hold what the grid cannot:
// every item however many, and every amount in full.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/trip_file.h"

namespace tripex {

// YYMMDD as YYYY-MM-DD (00-68 are 2000-2068); empty when it names no day
// that exists.
std::string IsoDate(std::string_view yymmdd);
// One CSV text cell, in quotes when it holds a comma, a quote or a line end.
// A text beginning with "=", "+", "-", "@", a tab or a carriage return gets
// a "'" before it, so that no spreadsheet takes the cell for a formula.
std::string CsvField(std::string_view text);

// A header line, then one line per record: date, allocation, type letter,
// type name, amount and description (its trailing blanks cut, its leading
// ones kept: a mileage item's miles stand right-aligned); UTF-8 with CR LF line ends.
// A date whose bytes no date text can show (a year byte above 99) leaves
// its cell empty, and a line saying so is added to changed.
std::string ExportCsv(const std::vector<TripRecord>& records, std::vector<std::string>& changed);

// One transaction per record: expenses:travel:<type> against
// liabilities:employee for personal items, liabilities:company-card for
// company-paid ones; advances go from assets:advances to the employee.
// An item that has no date that exists or no allocation cannot be booked: it
// is left out, and a line saying so is added to left_out.
std::string ExportJournal(const std::vector<TripRecord>& records, const std::string& trip_name,
                          std::vector<std::string>& left_out);

}  // namespace tripex
