// Reading a receipt's words: the text layer of a PDF through poppler, and a
// scanned page or a picture (PNG, JPEG, TIFF) through tesseract after the
// clean-up a scan needs (grey, straightened, at 300 dpi). Only
// tripex-receipt links these libraries; the file itself is read by the
// caller, so that the OS stays behind the platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/receipt_fields.h"

namespace tripex {

struct ReceiptReading {
  std::vector<ReceiptLine> lines;
  bool scanned = false;  // some of it came through OCR
  std::string fault;     // why the bytes could not be read; empty when they were
};

class ReceiptReader {
 public:
  ReceiptReader();
  ~ReceiptReader();
  ReceiptReader(const ReceiptReader&) = delete;
  ReceiptReader& operator=(const ReceiptReader&) = delete;

  // The words of a receipt from the bytes of its file.
  ReceiptReading Read(const std::string& bytes);

 private:
  class Ocr;
  // Made at the first scan: loading the language data takes a moment.
  std::unique_ptr<Ocr> ocr_;
  Ocr& TheOcr();
};

}  // namespace tripex
