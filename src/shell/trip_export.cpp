// Exports of a trip's items. Amounts come from the item's amount field as
// the voucher reads it, so the exported totals are the voucher's.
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

struct ItemFields {
  std::string date;  // YYMMDD as stored
  char allocation = ' ';
  char letter = ' ';
  std::int32_t cents = 0;
  std::string description;  // UTF-8, trimmed
};

ItemFields FieldsOf(std::string_view item) {
  ItemFields fields;
  fields.date = ItemDate(item);
  fields.allocation = ItemAllocation(item);
  fields.letter = ItemType(item);
  fields.cents = ItemAmount(item);
  fields.description = Cp437ToUtf8(TrimLeft(TrimRight(ItemDescription(item))));
  return fields;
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

void AddPosting(std::string& journal, const std::string& account, long long cents) {
  journal += "    " + PadRight(account, kAccountWidth) + "  " + DecimalAmount(cents) + "\n";
}

}  // namespace

std::string IsoDate(std::string_view yymmdd) {
  if (yymmdd.size() != 6 || !AllDigits(yymmdd)) return "";
  const int month = IntegerValue(yymmdd.substr(2, 2));
  const int day = IntegerValue(yymmdd.substr(4, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  return DecimalText(FullYear(IntegerValue(yymmdd.substr(0, 2)))) + "-" +
         std::string(yymmdd.substr(2, 2)) + "-" + std::string(yymmdd.substr(4, 2));
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + "\"";
}

std::string ExportCsv(const ItemBlock& items, int n) {
  std::string csv = "date,allocation,type,type_name,amount,description\r\n";
  for (int k = 1; k <= n; ++k) {
    const ItemFields item = FieldsOf(items[k]);
    const std::string date = IsoDate(item.date);
    const std::vector<std::string> fields = {
        date.empty() ? Cp437ToUtf8(TrimLeft(TrimRight(item.date))) : date,
        Cp437ToUtf8(std::string(1, item.allocation)),
        Cp437ToUtf8(std::string(1, item.letter)),
        TypeName(item.letter),
        DecimalAmount(item.cents),
        // Leading blanks stay: a mileage item's miles stand right-aligned.
        Cp437ToUtf8(TrimRight(ItemDescription(items[k])))};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      csv += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    csv += "\r\n";
  }
  return csv;
}

std::string ExportJournal(const ItemBlock& items, int n, const std::string& trip_name,
                          std::vector<std::string>& left_out) {
  std::string journal = "; travel expenses of " + Cp437ToUtf8(trip_name) + "\n";
  for (int k = 1; k <= n; ++k) {
    const ItemFields item = FieldsOf(items[k]);
    const std::string date = IsoDate(item.date);
    const bool advance = item.letter == 'A';
    const bool booked = advance || item.allocation == 'P' || item.allocation == 'C';
    if (date.empty() || !booked) {
      left_out.push_back(
          "item " + DecimalText(k) + " has no " + (date.empty() ? "date" : "allocation") + ": " +
          Cp437ToUtf8(PadRight(items[k], FieldStart(kItemAmount) + FieldWidth(kItemAmount))));
      continue;
    }
    // An item without a description is named by its type.
    std::string payee = item.description.empty() ? TypeName(item.letter) : item.description;
    if (payee.empty()) payee = "item " + DecimalText(k);
    journal += "\n" + date + " " + payee + "\n";
    if (advance) {
      AddPosting(journal, "liabilities:employee", item.cents);
      AddPosting(journal, "assets:advances", -static_cast<long long>(item.cents));
    } else {
      AddPosting(journal, "expenses:travel:" + TypeAccount(item.letter), item.cents);
      AddPosting(journal,
                 item.allocation == 'C' ? "liabilities:company-card" : "liabilities:employee",
                 -static_cast<long long>(item.cents));
    }
  }
  return journal;
}

}  // namespace tripex
