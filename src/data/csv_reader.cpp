// The CSV reader, on libcsv in its strict mode. libcsv gives no positions,
// so the text is handed over a line at a time and the line a row starts on is
// the first line fed after the row before it ended that holds more than a
// line end.
#include "data/csv_reader.h"

#include <csv.h>

namespace tripex {
namespace {

struct Reading {
  CsvTable table;
  CsvRow row;
  int line = 0;              // the line being fed
  bool row_started = false;  // the row in hand has begun on row.line
};

void EndField(void* data, std::size_t length, void* reading_pointer) {
  auto& reading = *static_cast<Reading*>(reading_pointer);
  reading.row.fields.emplace_back(static_cast<const char*>(data), length);
}

void EndRow(int, void* reading_pointer) {
  auto& reading = *static_cast<Reading*>(reading_pointer);
  bool blank = true;
  for (const std::string& field : reading.row.fields) {
    blank = blank && field.find_first_not_of(" \t") == std::string::npos;
  }
  if (!blank) reading.table.rows.push_back(std::move(reading.row));
  reading.row = CsvRow{};
  reading.row_started = false;
}

// Blanks stay in the fields: libcsv would cut them from unquoted ones.
int NoSpace(unsigned char) {
  return 0;
}

}  // namespace

CsvTable ReadCsv(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  csv_parser parser;
  Reading reading;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    reading.table.error = "out of memory";
    return reading.table;
  }
  csv_set_space_func(&parser, NoSpace);
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view chunk = text.substr(from, end - from);
    ++reading.line;
    if (!reading.row_started && chunk.find_first_not_of("\r\n") != std::string_view::npos) {
      reading.row.line = reading.line;
      reading.row_started = true;
    }
    if (csv_parse(&parser, chunk.data(), chunk.size(), EndField, EndRow, &reading) !=
        chunk.size()) {
      reading.table.error = csv_error(&parser) == CSV_EPARSE ? "a quote out of its place"
                                                             : csv_strerror(csv_error(&parser));
      reading.table.error_line = reading.line;
      csv_free(&parser);
      return reading.table;
    }
    from = end;
  }
  if (csv_fini(&parser, EndField, EndRow, &reading) != 0) {
    reading.table.error = "a quoted field that never ends";
    reading.table.error_line = reading.row.line;
  }
  csv_free(&parser);
  return reading.table;
}

}  // namespace tripex
