// The voucher's print command: the report of the week on show, to the system
// print service or to a file.
#pragma once

#include <string>
#include <vector>

#include "data/trip_state.h"
#include "platform/os/files.h"
#include "platform/os/pdf_document.h"
#include "ui/screen.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

constexpr int kReportWidth = 79;

// Rows 1..last_row of the screen as text, trailing blanks removed.
std::vector<std::string> ReadVoucherRows(Toolkit& tk, int last_row);

// The whole report of the week in UTF-8 with CR LF line ends. Fails only when
// the employee's header file exists but cannot be read.
FileStatus BuildReport(Toolkit& tk, const TripState& state, const VoucherWeek& week,
                       const std::vector<std::string>& voucher_rows, std::string& report);

// True when a Print To File name asks for a PDF: it ends in ".pdf", in any case.
bool IsPdfName(const std::string& name);

// The report as a PDF document: a page for each week (each form feed line
// ends one), titled by the trip file and weeks ("week 2", "weeks 1-3"), with
// the employee id as its author.
PdfDocument ReportDocument(const TripState& state, const std::string& weeks,
                           const std::string& report, PaperSize paper);

// Asks where to print, then prints the week with voucher rows 1..last_row
// as they stand on the screen; a file named *.pdf gets the report as a PDF.
// Every outcome is shown in a message box.
void PrintWeek(Toolkit& tk, const TripState& state, const VoucherWeek& week, int last_row);

}  // namespace tripex
