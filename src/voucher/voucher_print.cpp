// The voucher's printed report: a heading, the employee's header file, the
// trip description, the voucher rows copied from the screen and the item
// detail with its totals. The report is built whole in memory and handed over
// in one piece, so a failed write is always seen and never half-done.
#include "voucher/voucher_print.h"

#include <algorithm>
#include <cerrno>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "platform/system.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

constexpr int kFileNameWidth = 12;
constexpr int kMessageWidth = 76;
constexpr int kTypeNameWidth = 20;  // columns 18-37, up to the description
const char* const kPrinterDestination = "LPT1";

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

// The header file's lines, copied as they are; CR LF and LF ends both work.
FileStatus AddHeaderFile(std::string& report, const std::string& name) {
  if (!FileExists(name)) return {};
  std::string contents;
  FileStatus status = ReadWholeFile(name, contents);
  if (!status.ok()) return status;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    report.append(line);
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

void AddDetail(std::string& report, const TextList& items, const VoucherWeek& week) {
  std::string heading(kReportWidth, ' ');
  Place(heading, 2, "Company Employee");
  Place(heading, 30, "Expense Detail:");
  AddLine(report, heading);

  DetailTotals totals;
  std::string previous_date;
  for (int index : week.items) {
    const std::string item = PadRight(items[index], kItemLineLength);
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
  MessageBox(tk, message.substr(0, kMessageWidth), 2);
}

// Failures while the report's bytes go out; any other failure means the file
// could not be opened at all (no such folder, no permission, a bad name).
bool IsWriteError(int code) {
  return code == ENOSPC || code == EDQUOT || code == EFBIG || code == EIO;
}

// A file that could not be opened is reported by its error number and the
// name as typed; a failed write by the system's text.
void ShowFileError(Toolkit& tk, const FileStatus& status, const std::string& destination) {
  if (IsWriteError(status.code)) {
    ShowError(tk, "Error " + status.text + " Printing " + destination);
  } else {
    ShowError(tk, "Error " + DecimalText(status.code) + " Opening " + destination);
  }
}

}  // namespace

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
  report += "\f\r\n";
  return {};
}

void PrintWeek(Toolkit& tk, const TripState& state, const VoucherWeek& week, int last_row) {
  const std::vector<std::string> rows = ReadVoucherRows(tk, last_row);
  tk.console.SetCursor(11, 35);
  tk.MenuItems = "Printer,File";
  tk.MenuTitle = "Send To:";
  PopupMenu(tk);

  const bool to_printer = tk.MenuChoice == 1;
  std::string destination;
  if (to_printer) {
    if (!PrinterReady()) {
      MessageBox(tk, "Printer Not Ready", 2);
      return;
    }
    destination = kPrinterDestination;
  } else if (tk.MenuChoice == 2) {
    // Esc leaves the blanks, so it fails to open like any empty name.
    destination = InputBox(tk, std::string(kFileNameWidth, ' '), "Print To File:", 12, 35);
    if (TrimRight(destination).empty()) {
      ShowFileError(tk, FileStatus::FromErrno(ENOENT), destination);
      return;
    }
  } else {
    return;
  }

  std::string report;
  if (FileStatus status = BuildReport(tk, state, week, rows, report); !status.ok()) {
    ShowError(tk, "Error " + status.text + " Reading " + HeaderFileName(state));
    return;
  }
  if (to_printer) {
    const CommandResult result = tk.console.Print(report);
    if (!result.started || result.exit_status != 0) {
      const int code = result.started ? result.exit_status : result.error_code;
      ShowError(tk, "Error " + DecimalText(code) + " Opening " + destination);
      return;
    }
  } else if (FileStatus status = WriteFileAtomically(TrimRight(destination), report);
             !status.ok()) {
    ShowFileError(tk, status, destination);
    return;
  }
  MessageBox(tk, "Printed", 1);
}

}  // namespace tripex
