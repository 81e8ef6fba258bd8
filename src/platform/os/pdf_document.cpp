// The PDF document's pages on their way to tripex-pdf and back, the paper of
// the locale, and the run of the companion itself.
#include "platform/os/pdf_document.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/os/process.h"
#include "platform/utf8_text.h"

namespace tripex {
namespace {

// Turns a report's pages into one text and back, picks a paper size, and runs the command that
// makes the PDF. EncodePdfPages and DecodePdfPages share one form, with the form feed as page
// mark, so a change to one needs the same change in the other. MakePdf finds the command, feeds it
// the encoded pages and returns either its output or a one-line error.
constexpr char kFormFeed = '\f';
constexpr const char* kPdfCommand = "tripex-pdf";

// The territories whose locales use US Letter (216 x 279 mm) in the C
// library's locale data; the rest of the world uses A4.
constexpr std::array<std::string_view, 13> kLetterTerritories = {
    "US", "CA", "MX", "PR", "PH", "CL", "CO", "CR", "GT", "NI", "PA", "SV", "VE"};

// The territory of a locale name: "CA" of "fr_CA.UTF-8@euro", or empty.
std::string_view Territory(std::string_view locale) {
  // The result is a view into the caller's string, which must outlive it. A name without an
  // underscore, such as "C.UTF-8", has no territory.
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view rest = locale.substr(underscore + 1);
  return rest.substr(0, rest.find_first_of(".@"));
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

void AddLine(std::string& text, std::string_view line) {
  for (const char ch : line) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters; the cast keeps them as they are.
    const auto byte = static_cast<unsigned char>(ch);
    text += byte < 0x20 || byte == 0x7F ? ' ' : ch;
  }
  text += '\n';
}

}  // namespace

PaperSize LocalePaper(const Environment& environment) {
  // The first of these that is set decides, as the C library's setlocale does.
  std::string locale = environment.Get("LC_ALL");
  // An empty value counts as unset: with LC_ALL empty, LC_PAPER "de_DE" and LANG "en_US", the
  // territory is DE and the paper A4.
  if (locale.empty()) locale = environment.Get("LC_PAPER");
  if (locale.empty()) locale = environment.Get("LANG");
  const std::string_view territory = Territory(locale);
  const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(), territory) !=
                      kLetterTerritories.end();
  return letter ? PaperSize::kLetter : PaperSize::kA4;
}

const char* PaperName(PaperSize paper) {
  return paper == PaperSize::kLetter ? "letter" : "a4";
}

bool ParsePaperName(const std::string& name, PaperSize& paper) {
  // On any other name paper keeps the value it had.
  const std::string lower = Lower(name);
  if (lower == "a4") {
    paper = PaperSize::kA4;
  } else if (lower == "letter") {
    paper = PaperSize::kLetter;
  } else {
    return false;
  }
  return true;
}

std::string EncodePdfPages(const std::vector<std::vector<std::string>>& pages) {
  std::string text;
  for (const std::vector<std::string>& page : pages) {
    // A page without lines still gets its form feed, so it survives the round trip: {"a"} and {}
    // become "a\n\f\n\f\n".
    for (const std::string& line : page) AddLine(text, line);
    text += kFormFeed;
    text += '\n';
  }
  return text;
}

std::vector<std::vector<std::string>> DecodePdfPages(std::string_view text) {
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> page;
  std::string line;
  // Set by any character since the last form feed, so a last page holding one blank line counts
  // while an empty rest does not.
  bool page_open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == kFormFeed) {
      // Only a line not yet ended is added here: "a\f" and "a\n\f" both give the one line "a".
      if (!line.empty()) page.push_back(line);
      line.clear();
      pages.push_back(std::move(page));
      // A moved-from vector has no guaranteed contents, so it is emptied before the next page.
      page.clear();
      page_open = false;
      // The form feed's own line end.
      if (i + 1 < text.size() && text[i + 1] == '\r') ++i;
      // Left in place, this line feed would start the next page with a blank line.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    page_open = true;
    if (ch == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      page.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  if (page_open) {
    if (!line.empty()) page.push_back(line);
    pages.push_back(std::move(page));
  }
  return pages;
}

PdfResult MakePdf(const PdfDocument& document, const Environment& environment) {
  PdfResult result;
  std::string command;
  // An empty folder is skipped, as it would make the path "/tripex-pdf".
  if (const std::string& folder = environment.ProgramFolder(); !folder.empty()) {
    command = FindOnPath(folder + "/" + kPdfCommand, "");
  }
  if (command.empty()) command = FindOnPath(kPdfCommand, SearchPath(environment));
  if (command.empty()) {
    result.error = std::string(kPdfCommand) + " is not installed (beside tripex or on PATH)";
    return result;
  }
  ProcessOptions options;
  options.input = ProcessOptions::Input::kText;
  options.input_text = EncodePdfPages(document.pages);
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kCapture;
  options.environment = &environment;
  const CommandResult run = RunProcess({command, "--title", document.title, "--author",
                                        document.author, "--paper", PaperName(document.paper)},
                                       options);
  if (!run.started) {
    result.error = "Error " + run.error_text + " Running " + kPdfCommand;
    return result;
  }
  if (run.exit_status != 0) {
    // The last line of the error output becomes the message; a silent failure gets its exit status
    // instead.
    result.error = LastLineOf(run.error_output);
    if (result.error.empty()) {
      result.error =
          std::string(kPdfCommand) + " Failed: status " + std::to_string(run.exit_status);
    }
    return result;
  }
  // Set only here, so every earlier return leaves ok false and pdf empty.
  result.ok = true;
  result.pdf = run.output;
  return result;
}

}  // namespace tripex
