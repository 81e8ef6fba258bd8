// The summary of the trips of the current directory, one line per trip
// file, for scripts: as aligned columns or as CSV.
#pragma once

#include <string>
#include <vector>

#include "data/item_block.h"
#include "data/item_line.h"

namespace tripex {

struct TripSummary {
  std::string name;
  std::string start_date;  // YYYY-MM-DD, or the header's text when it is no date
  int items = 0;
  long long personal = 0;                // cents of personal items, advances not counted
  long long company = 0;                 // cents of company-paid items, advances not counted
  std::vector<std::string> submissions;  // MM-DD of each filled slot
  std::string description;               // its start, UTF-8
};

// The summary of one trip file's header and items 1..n.
TripSummary SummarizeTrip(const std::string& name, const std::string& header,
                          const ItemBlock& items, int n);

// A header line, then one line per trip: name, start date, items, personal,
// company, submissions ("-" for none) and the description's start.
std::string SummaryText(const std::vector<TripSummary>& trips);
// The same as CSV (RFC 4180), submissions separated by blanks.
std::string SummaryCsv(const std::vector<TripSummary>& trips);

}  // namespace tripex
