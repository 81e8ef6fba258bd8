// The PDF writer of tripex-pdf: cairo's PDF surface with a monospace font
// found through fontconfig, embedded as a subset with its Unicode map, so
// the PDF's text can be searched, copied and read back. Linked only into the
// companion: tripex itself runs it through MakePdf (pdf_document.h).
#pragma once

#include <string>

#include "platform/os/pdf_document.h"

namespace tripex {

// The font asked of fontconfig first; any monospace font with the
// box-drawing characters serves when it is missing.
constexpr const char* kPdfFontFamily = "DejaVu Sans Mono";

// Writes document as a PDF into pdf: one sheet a page, its lines in one
// monospace size, as large as fits up to 10 points; a page that would need
// a size under 6 points goes on over more sheets. False, with the reason in
// error, when no usable font is found or cairo fails.
bool WritePdf(const PdfDocument& document, std::string& pdf, std::string& error);

}  // namespace tripex
