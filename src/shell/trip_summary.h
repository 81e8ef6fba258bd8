// The summary of the trips of the current directory, one line per trip
// file, for scripts: as aligned columns or as CSV.
#pragma once

#include <string>
#include <vector>

#include "voucher/voucher_weeks.h"

namespace tripex {

struct TripSummary {
  std::string name;
  std::string start_date;  // YYYY-MM-DD, or the header's text when it is no date
  int items = 0;
  TripTotals totals;                     // the voucher's figures, in cents
  std::vector<std::string> submissions;  // MM-DD of each filled slot
  std::string description;               // its start, UTF-8
};

// The summary of one trip file: its header, its n items and the voucher's
// figures of them.
TripSummary SummarizeTrip(const std::string& name, const std::string& header, int n,
                          const TripTotals& totals);

// A header line, one line per trip and a total line: name, start date,
// items, personal expenses, advances, due to the employee, due to the
// company, company-paid expenses, submissions ("-" for none) and the
// description's start.
std::string SummaryText(const std::vector<TripSummary>& trips);
// The same as CSV (RFC 4180), submissions separated by blanks; the total
// line's name is "total".
std::string SummaryCsv(const std::vector<TripSummary>& trips);

}  // namespace tripex
