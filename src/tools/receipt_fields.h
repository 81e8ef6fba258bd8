// The fields of a statement line read from a receipt's text: the date, the
// total, the merchant and the expense type, each with whether it was found
// and whether the words it came from were read with certainty. Pure: the
// text comes from the PDF or OCR readers, and nothing here reads a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tripex {

// A word of a receipt as a reader saw it, with how sure the reader was of it
// (0-100; a PDF's text layer is always 100).
struct ReceiptWord {
  std::string text;  // UTF-8
  int confidence = 100;
};
using ReceiptLine = std::vector<ReceiptWord>;

// Words below this confidence make the field they give low confidence.
constexpr int kSureWordConfidence = 80;

// A text layer's text made into lines of sure words.
std::vector<ReceiptLine> PlainReceiptLines(std::string_view text);

struct ReceiptFields {
  std::string date;         // YYYY-MM-DD; empty when none was found
  std::string amount;       // "1234.56"; empty when no total was found
  std::string description;  // the merchant, at most 33 characters
  char type = 'O';          // the expense type's letter: R F C P B L D O
  // The fields not found ("date", "total", "merchant"), and those found in
  // words the reader was unsure of.
  std::vector<std::string> missing;
  std::vector<std::string> doubtful;
  bool Sure() const { return missing.empty() && doubtful.empty(); }
};

// Reads the fields from a receipt's lines.
//
// Total: the last amount (two decimals; "1,234.56", "1.234,56" and
// "1234.56" alike) on a line labelled total, amount due, balance or charged,
// the largest of them when several; a subtotal, tax, tip or gratuity line is
// no total unless its label also says "incl".
// Date: the first date after a label of date, issue, departure or check-out,
// else the first date of the receipt. Forms: 03/09/2026, 2026-03-09,
// 9 Mar 2026, 09.03.2026, March 9, 2026, also with two-digit years (00-68
// are 2000-2068). A slashed date is month first unless its first number is
// over 12; a dotted one is day first.
// Type: folio, hotel, room night -> Room; taxi, cab, ride -> Cab; parking,
// garage -> Parking; boarding, e-ticket, fare, flight -> Fares; breakfast,
// lunch, dinner -> that meal; a restaurant bill (restaurant, cafe, server,
// table, tip, ...) -> the meal of its time (before 11:00 breakfast, before
// 16:00 lunch, from 5:00), else Dinner; otherwise Other.
// Merchant: the first line that is a name: it starts with a letter, is
// mostly letters, and is more than the document's own title.
ReceiptFields ReadReceiptFields(const std::vector<ReceiptLine>& lines);

// The statement form that tripex --import reads, RFC 4180.
std::string StatementCsvHeader();
std::string StatementCsvLine(const ReceiptFields& fields, const std::string& file);

}  // namespace tripex
