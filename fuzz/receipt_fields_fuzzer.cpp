// Fuzzes the reading of a receipt's fields: any bytes as the text layer of
// a PDF, read into the date, the total, the merchant and the type, and
// written as a statement line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/receipt_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tripex::ReceiptFields fields = tripex::ReadReceiptFields(tripex::PlainReceiptLines(text));
  const std::string line = tripex::StatementCsvLine(fields, "receipt.pdf");
  if (line.empty() || fields.description.size() > 4 * 33) __builtin_trap();
  return 0;
}
