// tripex-pdf: text pages on standard input, a PDF on standard output. tripex
// runs it for a voucher printed to a ".pdf" file and for --report --pdf; it
// also serves a script: tripex --report 12340001 | tripex-pdf > trip.pdf.
// A form feed ends a page; the paper is the locale's unless --paper says.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/environment.h"
#include "platform/os/pdf_document.h"
#include "platform/os/pdf_writer.h"

namespace tripex {
namespace {

// Reads text pages from standard input and writes them as one PDF to standard output. Main settles
// the options first, then reads all input, decodes it into pages, builds the PDF in memory and
// writes it last. Messages go to standard error, so they never mix with the PDF bytes.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Hands the status back so that a caller can report and return in one statement.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "tripex-pdf: %s\n", message.c_str());
  return status;
}

const char* const kUsage =
    "Usage: tripex-pdf [--title TEXT] [--author TEXT] [--paper a4|letter] < TEXT > PDF\n"
    "       tripex-pdf --help | --version\n"
    "\n"
    "Text pages (UTF-8; a form feed ends a page) as a PDF in a monospace font.\n"
    "The paper is the locale's (the first of LC_ALL, LC_PAPER and LANG that is set)\n"
    "unless --paper names one.\n";

// A read of 0 bytes means either the end or an error, and only ferror tells them apart. On failure
// text keeps what was read so far.
bool ReadAll(std::FILE* stream, std::string& text) {
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  return std::ferror(stream) == 0;
}

int Main(const std::vector<std::string>& args) {
  PdfDocument document;
  // Set before the options are read, so that --paper replaces it.
  document.paper = LocalePaper(Environment::OfThisProcess());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--version") {
      std::printf("tripex-pdf %s\n", TRIPEX_VERSION);
      return 0;
    }
    // Checked before the value is looked for, so a misspelt last option is reported as unknown,
    // not as lacking a value.
    if (option != "--title" && option != "--author" && option != "--paper") {
      return Fail("unknown option " + option + " (try tripex-pdf --help)", kExitUsage);
    }
    if (i + 1 >= args.size()) return Fail("option " + option + " needs a value", kExitUsage);
    // The next argument is taken whatever it looks like: "--title --help" sets the title to
    // "--help".
    const std::string& value = args[++i];
    if (option == "--title") {
      document.title = value;
    } else if (option == "--author") {
      document.author = value;
    } else if (!ParsePaperName(value, document.paper)) {
      return Fail("--paper wants a4 or letter, not '" + value + "'", kExitUsage);
    }
  }
  // Tested before any input is read, so the refusal comes at once.
  if (isatty(STDOUT_FILENO)) {
    return Fail("will not write a PDF to a terminal: send it to a file or a pipe", kExitUsage);
  }
  std::string text;
  if (!ReadAll(stdin, text)) return Fail("cannot read standard input", kExitFailure);
  document.pages = DecodePdfPages(text);
  std::string pdf;
  std::string error;
  // Nothing has been written yet, so a failure here leaves the output empty.
  if (!WritePdf(document, pdf, error)) return Fail(error, kExitFailure);
  const bool written = std::fwrite(pdf.data(), 1, pdf.size(), stdout) == pdf.size();
  // fwrite may leave bytes in the buffer; the flush brings out an error such as a full disk while
  // the exit status can still tell of it.
  if (!written || std::fflush(stdout) != 0) {
    return Fail("cannot write standard output", kExitFailure);
  }
  return 0;
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  return tripex::Main(std::vector<std::string>(argv + 1, argv + argc));
}
