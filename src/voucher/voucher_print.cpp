// The voucher's printed report: a heading, the employee's header file, the
// trip description, the voucher rows copied from the screen and the item
// detail with its totals. The report is built whole in memory and handed over
// in one piece, so a failed write is always seen and never half-done.
#include "voucher/voucher_print.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "platform/utf8_text.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "voucher/print_to_file.h"

namespace tripex {

namespace {

constexpr int kFileNameWidth = 12;
constexpr int kTypeNameWidth = 20;  // columns 18-37, up to the description
const char* const kPrinterDestination = "LPT1";
constexpr char kEndOfText = '\x1A';
// A report header is a few lines for the top of the page; 64 KiB is far more
// than any page holds.
constexpr std::size_t kHeaderFileLimit = 64 * 1024;
// The report's last line: a printer control for a page printer. A print
// service pages the report itself and would turn it into blank sheets.
constexpr std::string_view kFormFeedLine = "\f\r\n";

// Appends one line of the program's own text (code page 437) as UTF-8.
void AddLine(std::string& report, std::string_view text) {
  report += Cp437ToUtf8(text);
  report += "\r\n";
}

// Puts text into the line buffer from 1-based column on, never past its end.
void Place(std::string& buffer, int column, std::string_view text) {
  const std::size_t start = static_cast<std::size_t>(column - 1);
  if (start >= buffer.size()) return;
  buffer.replace(start, std::min(text.size(), buffer.size() - start),
                 text.substr(0, buffer.size() - start));
}

std::string HeaderFileName(const TripState& state) {
  return state.EmployeeId + ".RPH";
}

// The header file's lines. A line that is valid UTF-8 was written on a
// modern editor and is taken as it is; any other is code page 437, like the
// program's own texts. A code 26 ends the text, as old editors wrote it.
// No file (or a link to none) is no header; one that is there but is no
// regular file, or is larger than a header could be, is an error.
FileStatus AddHeaderFile(std::string& report, const std::string& name) {
  if (!PathExists(name)) return {};
  std::string contents;
  FileStatus status = ReadFileUpTo(name, kHeaderFileLimit, contents);
  if (status.code == ENOENT) return {};
  if (!status.ok()) return status;
  if (const std::size_t end = contents.find(kEndOfText); end != std::string::npos) {
    contents.resize(end);
  }
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsValidUtf8(line)) {
      report.append(line);
    } else {
      report += Cp437ToUtf8(line);
    }
    report += "\r\n";
    start = end + 1;
  }
  return {};
}

void AddDescription(std::string& report, const std::string& header) {
  const std::string description =
      TrimRight(PadRight(header, kTripHeaderLength).substr(10, kDescriptionLength));
  for (std::size_t start = 0; start < description.size(); start += kReportWidth) {
    AddLine(report, description.substr(start, kReportWidth));
  }
}

struct DetailTotals {
  std::int32_t company = 0;
  std::int32_t employee = 0;
  std::int32_t meals = 0;
  std::int32_t other = 0;
};

void AddDetail(std::string& report, const ItemBlock& items, const VoucherWeek& week) {
  std::string heading(kReportWidth, ' ');
  Place(heading, 2, "Company Employee");
  Place(heading, 30, "Expense Detail:");
  AddLine(report, heading);

  DetailTotals totals;
  std::string previous_date;
  for (int index : week.items) {
    const std::string_view item = items[index];
    const std::string date(ItemDate(item));
    if (date != previous_date) {
      AddLine(report, std::string(32, ' ') + WeekdayName(date) + " " + date.substr(2, 2) + "/" +
                          date.substr(4, 2));
      previous_date = date;
    }
    const char letter = ItemType(item);
    const std::string_view amount_field = ItemAmountText(item);
    const std::int32_t amount = ParseAmount(amount_field);
    std::string line(kReportWidth, ' ');
    if (ItemAllocation(item) == 'C') {
      Place(line, 2, amount_field);
      totals.company += amount;
    } else {
      Place(line, 10, amount_field);
      totals.employee += letter == 'A' ? -amount : amount;
    }
    Place(line, 18, TypeName(letter).substr(0, kTypeNameWidth));
    Place(line, 38, ItemDescription(item));
    if (letter != '\0' && kMealLetters.find(letter) != std::string_view::npos) {
      totals.meals += amount;
    } else {
      totals.other += amount;
    }
    AddLine(report, line);
  }

  AddLine(report, PadRight(" =======  =======", kReportWidth));
  AddLine(report, PadRight(" " + AmountText(totals.company) + " " + AmountText(totals.employee),
                           kReportWidth));
  AddLine(report, "");
  AddLine(report, PadRight("Total Meals/Entertainment=" + AmountText(totals.meals) +
                               ", Total Other=" + AmountText(totals.other) +
                               ", Total Trip=" + AmountText(totals.meals + totals.other),
                           kReportWidth));
}

void ShowError(Toolkit& tk, const std::string& message) {
  MessageBox(tk, message, 2);
}

// What the print service said when it failed, or its error number.
std::string PrintServiceError(const CommandResult& result) {
  if (!result.started) {
    return OpeningErrorText(result.error_code, result.error_text, kPrinterDestination);
  }
  std::string said = LastLineOf(result.error_output);
  if (said.empty()) said = LastLineOf(result.output);
  if (!said.empty()) return said;
  return "Error " + DecimalText(result.exit_status) + " Opening " + kPrinterDestination;
}

}  // namespace

bool IsPdfName(const std::string& name) {
  const std::string trimmed = TrimRight(name);
  constexpr std::string_view kSuffix = ".pdf";
  if (trimmed.size() < kSuffix.size()) return false;
  return std::equal(
      kSuffix.begin(), kSuffix.end(), trimmed.end() - kSuffix.size(),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

PdfDocument ReportDocument(const TripState& state, const std::string& weeks,
                           const std::string& report, PaperSize paper) {
  PdfDocument document;
  document.title = Cp437ToUtf8(state.CurrentTripFile) + ", " + weeks;
  document.author = Cp437ToUtf8(state.EmployeeId);
  document.paper = paper;
  document.pages = DecodePdfPages(report);
  return document;
}

std::vector<std::string> ReadVoucherRows(Toolkit& tk, int last_row) {
  std::vector<std::string> rows;
  for (int row = 1; row <= last_row && row <= VideoMemory::kRows; ++row) {
    rows.push_back(ReadScreenRow(tk, row));
  }
  return rows;
}

FileStatus BuildReport(Toolkit& tk, const TripState& state, const VoucherWeek& week,
                       const std::vector<std::string>& voucher_rows, std::string& report) {
  report.clear();
  AddLine(report, DateText(tk) + " " + ClockText(tk) + " " + state.CurrentTripFile);
  if (FileStatus status = AddHeaderFile(report, HeaderFileName(state)); !status.ok()) {
    report.clear();
    return status;
  }
  AddDescription(report, state.TripHeader);
  AddLine(report, "");
  for (const std::string& row : voucher_rows) AddLine(report, row);
  AddLine(report, "");
  AddDetail(report, state.ItemList, week);
  // The form feed is a printer control, not a character to translate.
  report += kFormFeedLine;
  return {};
}

void PrintWeek(Toolkit& tk, const TripState& state, const VoucherWeek& week, int last_row) {
  const std::vector<std::string> rows = ReadVoucherRows(tk, last_row);
  tk.console.SetCursor(11, 35);
  const int choice = PopupMenu(tk, "Printer,File", "Send To:").choice;

  const bool to_printer = choice == 1;
  std::string destination;
  if (to_printer) {
    if (const PrinterCheck check = tk.console.PrinterReadiness(); !check.ready) {
      ShowError(tk, "Printer Not Ready: " + check.reason);
      return;
    }
    destination = kPrinterDestination;
  } else if (choice == 2) {
    // Esc leaves the blanks, so it fails to open like any empty name.
    destination = InputBox(tk, std::string(kFileNameWidth, ' '), "Print To File:", 12, 35,
                           {.mode = EditMode::Text});
  } else {
    return;
  }

  std::string report;
  if (FileStatus status = BuildReport(tk, state, week, rows, report); !status.ok()) {
    ShowError(tk, "Error " + status.text + " Reading " + HeaderFileName(state));
    return;
  }
  if (to_printer) {
    report.resize(report.size() - kFormFeedLine.size());
    const CommandResult result =
        tk.console.Print(report, state.CurrentTripFile + " week " + DecimalText(week.number));
    if (!result.started || result.exit_status != 0) {
      ShowError(tk, PrintServiceError(result));
      return;
    }
  } else if (IsPdfName(destination)) {
    const PdfResult pdf = MakePdf(ReportDocument(state, "week " + DecimalText(week.number), report,
                                                 LocalePaper(tk.console.Env())),
                                  tk.console.Env());
    if (!pdf.ok) {
      ShowError(tk, "Not Printed: " + pdf.error);
      return;
    }
    if (!PrintToFile(tk, destination, pdf.pdf)) return;
  } else if (!PrintToFile(tk, destination, report)) {
    return;
  }
  MessageBox(tk, "Printed", 1);
}

}  // namespace tripex
