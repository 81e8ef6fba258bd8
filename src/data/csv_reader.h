// Comma-separated text as RFC 4180 has it (quoted fields that hold commas,
// quotes and line ends; CR LF or LF line ends), read strictly: a quote out of
// its place stops the reading at that line instead of shifting every field
// after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tripex {

struct CsvRow {
  int line = 0;  // the line of the file the row starts on, 1-based
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<CsvRow> rows;  // rows of blanks only are left out
  // Empty when the whole text was read; else what is wrong and where.
  std::string error;
  int error_line = 0;
  bool ok() const { return error.empty(); }
};

// Reads text; a UTF-8 byte order mark at its start is dropped. Fields keep
// their blanks: a leading blank is part of a description.
CsvTable ReadCsv(std::string_view text);

}  // namespace tripex
