// A report as a PDF document: pages of text lines, a title and an author.
// The PDF itself is made by tripex-pdf, a companion command beside tripex
// that links the font and PDF libraries, so that tripex stays a small static
// program that starts fast; tripex hands it the pages on its standard input
// and takes the PDF back from its standard output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/environment.h"

namespace tripex {

enum class PaperSize { kA4, kLetter };

struct PdfDocument {
  std::string title;
  std::string author;
  PaperSize paper = PaperSize::kA4;
  std::vector<std::vector<std::string>> pages;  // the lines of each page, UTF-8
};

// The paper of the locale's territory, as LC_ALL, else LC_PAPER, else LANG
// names it: US Letter in the countries that use it (US, CA, MX, ...), A4
// everywhere else, the C and POSIX locales included.
PaperSize LocalePaper(const Environment& environment);

// "a4" or "letter"; ParsePaperName takes either, in any case.
const char* PaperName(PaperSize paper);
bool ParsePaperName(const std::string& name, PaperSize& paper);

// The pages as tripex-pdf reads them: each line ends in a line feed, each
// page in a form feed line. A control character within a line becomes a
// blank, so a line can never break the page.
std::string EncodePdfPages(const std::vector<std::vector<std::string>>& pages);
// Text back into pages: a form feed ends a page (with the rest of its line
// when that is empty), CR LF ends a line as LF does, and nothing after the
// last form feed makes no page.
std::vector<std::vector<std::string>> DecodePdfPages(std::string_view text);

struct PdfResult {
  bool ok = false;
  std::string pdf;    // the PDF's bytes
  std::string error;  // why there is none, in a line that fits a message box
};

// The document as a PDF, made by tripex-pdf beside the program (else on
// PATH). Never touches the terminal: what the companion says is kept.
PdfResult MakePdf(const PdfDocument& document, const Environment& environment);

}  // namespace tripex
