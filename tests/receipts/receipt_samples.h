// Receipts drawn at run time for the tests and the benchmark of
// tripex-receipt: hotel folios, airline e-tickets, taxi, restaurant and
// parking receipts, with US and day-first dates and totals of four digits,
// each known by what it prints. A receipt comes as a PDF with a text layer
// and as a scan: drawn at 300 dpi, turned a little, with noise, as a PNG,
// JPEG or TIFF picture or a PDF that holds only the picture.
#pragma once

#include <string>
#include <vector>

#include "tools/receipt_fields.h"

namespace tripex::samples {

// A printed line: text on the left, and maybe an amount flush right.
struct PrintedLine {
  std::string left;
  std::string right;
};

struct SampleReceipt {
  std::string name;  // "folio-1"
  std::string kind;  // "folio", "e-ticket", "taxi", "restaurant", "parking"
  std::vector<PrintedLine> lines;
  double width_inches = 3.2;
  // What it prints, as tripex-receipt should give it.
  std::string date;         // YYYY-MM-DD
  std::string amount;       // 1234.56
  std::string description;  // the merchant as printed
  std::string type;         // the expense type's name
};

enum class ScanForm { kPng, kJpeg, kTiff, kPdf };

std::vector<SampleReceipt> SampleReceipts();

// The receipt as a PDF with its text.
std::string TextPdf(const SampleReceipt& receipt);
// The receipt scanned: 300 dpi (or dpi), turned by degrees, with noise.
std::string Scan(const SampleReceipt& receipt, ScanForm form, double degrees, unsigned seed,
                 int dpi = 300);
// How many of the four fields (date, total, merchant, type) were read as
// printed, the wrong ones in words, and whether a wrong total came on a line
// of high confidence.
struct Comparison {
  int right = 0;
  static constexpr int kFields = 4;
  std::vector<std::string> wrong;
  bool wrong_total_sure = false;
};
Comparison Compare(const SampleReceipt& receipt, const ReceiptFields& read);

// The scan form and angle the tests give the receipt at index i.
ScanForm ScanFormOf(std::size_t i);
double ScanAngleOf(std::size_t i);
const char* ExtensionOf(ScanForm form);

}  // namespace tripex::samples
