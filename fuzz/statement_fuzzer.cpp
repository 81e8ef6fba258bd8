// Fuzzes the statement reader of --import: any bytes as a statement, read
// with and without the options that change how cells are read. Every row
// after the header must come out as one whole item line or one reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/csv_reader.h"
#include "data/item_line.h"
#include "data/statement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CsvTable table = ReadCsv(text);
  if (!table.ok() || table.rows.empty()) return 0;
  for (int variant = 0; variant < 2; ++variant) {
    StatementOptions options;
    options.decimal_comma = variant == 1;
    options.negate = variant == 1;
    options.date_format = variant == 1 ? "%d/%m/%y %b" : "";
    StatementColumns columns;
    std::string error;
    if (!FindStatementColumns(table.rows[0].fields, variant == 1 ? "date=Date" : "", columns,
                              error)) {
      continue;
    }
    const auto entries = ReadStatement(table, columns, options, "260308");
    if (entries.size() != table.rows.size() - 1) std::abort();
    for (const StatementEntry& entry : entries) {
      if (entry.item.empty() == entry.reason.empty()) std::abort();
      if (!entry.item.empty() && entry.item.size() != kItemLineLength) std::abort();
    }
  }
  return 0;
}
