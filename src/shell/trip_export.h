// A trip's items taken out for scripts: CSV for spreadsheets (RFC 4180) and
// a plain-text accounting journal that hledger and ledger read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/item_block.h"
#include "data/item_line.h"

namespace tripex {

// YYMMDD as YYYY-MM-DD (00-68 are 2000-2068); empty when it is no date.
std::string IsoDate(std::string_view yymmdd);
// One CSV field, in quotes when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

// A header line, then items 1..n: date, allocation, type letter, type name,
// amount, description (its trailing blanks cut, its leading ones kept);
// UTF-8 with CR LF line ends.
std::string ExportCsv(const ItemBlock& items, int n);

// One transaction per item: expenses:travel:<type> against
// liabilities:employee for personal items, liabilities:company-card for
// company-paid ones; advances go from assets:advances to the employee.
// An item that has no date or no allocation cannot be booked: it is left
// out, and a line saying so is added to left_out.
std::string ExportJournal(const ItemBlock& items, int n, const std::string& trip_name,
                          std::vector<std::string>& left_out);

}  // namespace tripex
