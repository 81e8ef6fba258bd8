// Exports of a trip's records. The amounts are the records' own, so the
// exported totals are the voucher's wherever the voucher can hold them.
#include "shell/trip_export.h"

#include <cctype>
#include <cstdint>

#include "data/calendar.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "voucher/voucher_screen.h"

namespace tripex {
namespace {

constexpr int kAccountWidth = 30;
// What makes a spreadsheet read a cell as a formula (OWASP's list).
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

std::string DescriptionOf(const TripRecord& record) {
  return Cp437ToUtf8(TrimLeft(TrimRight(record.description)));
}

// The last part of an expense account: the type as the voucher names it,
// in lower case, words joined by "-" ("kar-rentals", "parking-tolls").
std::string TypeAccount(char letter) {
  const std::string name = TypeName(letter);
  if (name.empty()) return "unknown";
  std::string account;
  for (char ch : VoucherTypeName(name)) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      account += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    } else if (!account.empty() && account.back() != '-') {
      account += '-';
    }
  }
  while (!account.empty() && account.back() == '-') account.pop_back();
  return account.empty() ? "unknown" : account;
}

// A description as hledger and ledger read it back: a ";" would begin a
// comment there, so it is written as ","; and a leading "*", "!" or "("
// would be taken for a status or a code, so an empty code "()" stands
// before it.
std::string JournalDescription(std::string text) {
  for (char& ch : text) {
    if (ch == ';') ch = ',';
  }
  if (!text.empty() && (text[0] == '*' || text[0] == '!' || text[0] == '(')) text = "() " + text;
  return text;
}

void AddPosting(std::string& journal, const std::string& account, long long cents) {
  journal += "    " + PadRight(account, kAccountWidth) + "  " + DecimalAmount(cents) + "\n";
}

}  // namespace

std::string IsoDate(std::string_view yymmdd) {
  const std::string date(yymmdd);
  if (!IsCalendarDate(date)) return "";
  return DecimalText(FullYear(IntegerValue(date.substr(0, 2)))) + "-" + date.substr(2, 2) + "-" +
         date.substr(4, 2);
}

std::string CsvField(std::string_view text) {
  std::string cell;
  if (!text.empty() && kFormulaStarts.find(text[0]) != std::string_view::npos) cell = "'";
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char ch : cell) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + "\"";
}

std::string ExportCsv(const std::vector<TripRecord>& records, std::vector<std::string>& changed) {
  std::string csv = "date,allocation,type,type_name,amount,description\r\n";
  int k = 0;
  for (const TripRecord& record : records) {
    ++k;
    const std::string digits = RecordDate(record);
    const std::string date = IsoDate(digits);
    if (digits.empty()) {
      changed.push_back("item " + DecimalText(k) + " has date bytes no date text can show (" +
                        RecordText(record) + "): its date is left empty");
    }
    csv += CsvField(date.empty() ? digits : date) + "," +
           CsvField(Cp437ToUtf8(std::string(1, record.allocation))) + "," +
           CsvField(Cp437ToUtf8(std::string(1, record.type))) + "," +
           CsvField(TypeName(record.type)) + "," + DecimalAmount(record.cents) + "," +
           CsvField(Cp437ToUtf8(TrimRight(record.description))) + "\r\n";
  }
  return csv;
}

std::string ExportJournal(const std::vector<TripRecord>& records, const std::string& trip_name,
                          std::vector<std::string>& left_out) {
  std::string journal = "; travel expenses of " + Cp437ToUtf8(trip_name) + "\n";
  int k = 0;
  for (const TripRecord& record : records) {
    ++k;
    const std::string date = IsoDate(RecordDate(record));
    const bool advance = record.type == 'A';
    const bool booked = advance || record.allocation == 'P' || record.allocation == 'C';
    if (date.empty() || !booked) {
      left_out.push_back("item " + DecimalText(k) + " has no " +
                         (date.empty() ? "date" : "allocation") + ": " + RecordText(record));
      continue;
    }
    // An item without a description is named by its type.
    std::string payee = DescriptionOf(record);
    if (payee.empty()) payee = TypeName(record.type);
    if (payee.empty()) payee = "item " + DecimalText(k);
    journal += "\n" + date + " " + JournalDescription(payee) + "\n";
    const long long cents = record.cents;
    if (advance) {
      AddPosting(journal, "liabilities:employee", cents);
      AddPosting(journal, "assets:advances", -cents);
    } else {
      AddPosting(journal, "expenses:travel:" + TypeAccount(record.type), cents);
      AddPosting(journal,
                 record.allocation == 'C' ? "liabilities:company-card" : "liabilities:employee",
                 -cents);
    }
  }
  return journal;
}

}  // namespace tripex
