// Reading statements. Every value is read strictly: a cell that could mean
// two things ("1,23" without --decimal-comma) is refused with its line, never
// guessed, so that an amount is never imported a hundred times too large.
#include "data/statement.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "platform/utf8_text.h"

namespace tripex {
namespace {

// Turns the rows of a CSV statement into item lines for a trip, with one entry for each row after
// the header row. FindStatementColumns first matches the header to column indexes; ReadStatement
// then uses those indexes to pass the cells through the date, amount, type and description
// readers. A row that cannot be read gets a reason in its entry instead of an item, and reading
// goes on with the next row. An index of -1 stands for a column the statement does not have, and
// Cell turns it into empty text. The functions share constant tables and keep no state between
// calls.
constexpr std::string_view kBlanks = " \t";

// Gives a view into the caller's text, so that text must outlive the result. Only spaces and tabs
// count as blanks; text of nothing else gives an empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Changes A to Z only, so the bytes of a UTF-8 character pass through whole, whatever the locale.
char Lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string LowerText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower;
}

// Case and the blanks at either end do not matter, but inner blanks do: "post date " equals "Post
// Date", and "Post  Date" with two blanks does not.
bool SameWords(std::string_view a, std::string_view b) {
  return LowerText(Trim(a)) == LowerText(Trim(b));
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}
bool IsLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Up to max_digits digits at text[at] (at least min_digits), moving at on.
std::optional<int> TakeNumber(std::string_view text, std::size_t& at, std::size_t min_digits,
                              std::size_t max_digits) {
  std::size_t end = at;
  while (end < text.size() && end - at < max_digits && IsDigit(text[end])) ++end;
  // Too few digits leave at where it was; it moves only on success. The callers ask for four
  // digits at most, so value cannot overflow.
  if (end - at < min_digits) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
  at = end;
  return value;
}

// In calendar order, since TakeMonthName gives the index plus one, and in lower case, since it
// compares them with a lowered word.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

// A month's name or its first three letters ("Mar", "March", "Sept" too).
std::optional<int> TakeMonthName(std::string_view text, std::size_t& at) {
  // Takes the whole run of letters, so the word must be a beginning of a month's name to its end:
  // "sept" matches, "marzo" does not.
  std::size_t end = at;
  while (end < text.size() && IsLetter(text[end])) ++end;
  const std::string word = LowerText(text.substr(at, end - at));
  // Three letters are enough to tell the twelve names apart. With two, "ma" would be taken for
  // March although it may be May.
  if (word.size() < 3) return std::nullopt;
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    if (kMonthNames[m].starts_with(word)) {
      at = end;
      return static_cast<int>(m) + 1;
    }
  }
  return std::nullopt;
}

// text from at in the form of format; at moves past what it read.
bool MatchDate(std::string_view text, std::string_view format, std::size_t& at,
               StatementDate& date) {
  // -1 marks a part not read yet. A form that lacks the year, the month or the day leaves its -1
  // in place and is refused by the check at the end.
  int year = -1;
  int month = -1;
  int day = -1;
  for (std::size_t f = 0; f < format.size(); ++f) {
    // A "%" that is the last character of the form has no letter after it and is compared as plain
    // text.
    if (format[f] == '%' && f + 1 < format.size()) {
      std::optional<int> value;
      switch (format[++f]) {
        case 'd':
          value = TakeNumber(text, at, 1, 2);
          day = value.value_or(-1);
          break;
        case 'm':
          value = TakeNumber(text, at, 1, 2);
          month = value.value_or(-1);
          break;
        case 'Y':
          value = TakeNumber(text, at, 4, 4);
          year = value.value_or(-1);
          break;
        case 'y':
          value = TakeNumber(text, at, 2, 2);
          if (value) year = FullYear(*value);
          break;
        case 'b':
        case 'B':
          value = TakeMonthName(text, at);
          month = value.value_or(-1);
          break;
        // An unknown letter fails the match. That includes letters for hours and minutes: a time
        // is not part of the form but is read after it by ParseStatementDate.
        default:
          return false;
      }
      if (!value) return false;
    } else if (format[f] == ' ') {
      // A blank of the form stands for any number of them.
      if (at >= text.size() || text[at] != ' ') return false;
      while (at < text.size() && text[at] == ' ') ++at;
    } else {
      if (at >= text.size() || Lower(text[at]) != Lower(format[f])) return false;
      ++at;
    }
  }
  // The month is checked before DaysInMonth is asked, so that it gets a month from 1 to 12. This
  // check also settles which form fits: "25/12/2024" fails as month/day/year because there is no
  // month 25. date is written only after it passes.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return false;
  }
  date.year = year;
  date.month = month;
  date.day = day;
  return true;
}

// HH:MM, HH:MM:SS, with AM or PM; nothing for any other text.
std::optional<std::pair<int, int>> ParseTime(std::string_view text) {
  text = Trim(text);
  std::size_t at = 0;
  const std::optional<int> hour = TakeNumber(text, at, 1, 2);
  if (!hour || at >= text.size() || text[at] != ':') return std::nullopt;
  ++at;
  const std::optional<int> minute = TakeNumber(text, at, 2, 2);
  if (!minute || *minute > 59) return std::nullopt;
  if (at < text.size() && text[at] == ':') {
    ++at;
    const std::optional<int> second = TakeNumber(text, at, 2, 2);
    if (!second || *second > 59) return std::nullopt;
  }
  // Two digits allow an hour up to 99 here; the range is checked further down, once it is known
  // whether AM or PM follows.
  int h = *hour;
  const std::string rest = LowerText(Trim(text.substr(at)));
  if (rest == "am" || rest == "pm") {
    if (h < 1 || h > 12) return std::nullopt;
    // The remainder by 12 makes 12 count as 0 before the half day is added: 12:15 AM gives hour 0,
    // 12:15 PM gives 12 and 1:15 PM gives 13.
    h = h % 12 + (rest == "pm" ? 12 : 0);
  } else if (!rest.empty() && rest != "z") {
    return std::nullopt;
  }
  if (h > 23) return std::nullopt;
  return std::make_pair(h, *minute);
}

// Tried in this order, and the first form that fits wins. Slash dates are read month first, so
// "03/04/2024" is 4 March; "13/04/2024" fits none of these forms and needs a date format from the
// options.
constexpr std::array<std::string_view, 8> kUsualDateForms = {
    "%Y-%m-%d", "%m/%d/%Y", "%d.%m.%Y", "%Y/%m/%d", "%d %b %Y", "%d-%b-%Y", "%m/%d/%y", "%d.%m.%y"};

// Currency signs, in UTF-8, that an amount may carry.
constexpr std::array<std::string_view, 5> kCurrencySigns = {"$", "\xE2\x82\xAC", "\xC2\xA3",
                                                            "\xC2\xA5", "\xE2\x82\xB9"};

bool IsUpperWord(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

// Drops the currency signs and codes ("USD", "EUR") and the blanks at one end
// of text; true when it dropped anything.
bool DropCurrency(std::string_view& text, bool front) {
  bool dropped = false;
  // Signs, codes and blanks may come in any order, so the passes repeat until one drops nothing:
  // "USD $12.40" loses "USD" in the first pass, then the blank and "$" in the second.
  for (bool again = true; again;) {
    again = false;
    const std::string_view trimmed = Trim(text);
    if (trimmed.size() != text.size()) dropped = again = true;
    text = trimmed;
    for (std::string_view sign : kCurrencySigns) {
      if (front ? text.starts_with(sign) : text.ends_with(sign)) {
        text = front ? text.substr(sign.size()) : text.substr(0, text.size() - sign.size());
        dropped = again = true;
      }
    }
    // More than three characters are needed so that the character next to the code exists; text[3]
    // and text[text.size() - 4] rely on it.
    if (text.size() > 3) {
      const std::string_view code = front ? text.substr(0, 3) : text.substr(text.size() - 3);
      const char next = front ? text[3] : text[text.size() - 4];
      // Three capitals count as a code only when no letter adjoins them: "USD12" loses its "USD",
      // while "EURO 5" stays as it is and is refused later as an amount.
      if (IsUpperWord(code) && !IsLetter(next)) {
        text = front ? text.substr(3) : text.substr(0, text.size() - 3);
        dropped = again = true;
      }
    }
  }
  return dropped;
}

// The digits of a whole part written with thousands separators, or all
// digits; nothing when the groups are not of three.
std::optional<std::string> WholeDigits(std::string_view text, char group) {
  if (text.find_first_of(std::string{group, ' ', '\''}) == std::string_view::npos) {
    // An empty whole part passes, so that ".50" can be read; ParseStatementAmount refuses it when
    // there are no decimals either.
    if (!text.empty() && !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    return std::string(text);
  }
  const std::size_t first_separator = text.find_first_of(std::string{group, ' ', '\''});
  // The first separator found is the one the whole number must use. In "1,234 567" the comma is
  // chosen, the part "234 567" is then not all digits, and the text is refused.
  const char separator = text[first_separator];
  std::string digits;
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), IsDigit)) return std::nullopt;
    // The first group has one to three digits and each later one exactly three: "1,234" gives
    // "1234", but "1,23" is refused, which keeps a decimal comma from being read as a thousands
    // separator.
    if (first ? part.size() > 3 : part.size() != 3) return std::nullopt;
    digits += part;
    if (end == text.size()) break;
    start = end + 1;
  }
  return digits;
}

// Word characters of a description: letters, digits and anything not ASCII.
bool IsWordCharacter(char ch) {
  // Counting the bytes past ASCII as word characters keeps a UTF-8 word such as "café" in one
  // piece.
  return IsLetter(ch) || IsDigit(ch) || static_cast<unsigned char>(ch) >= 0x80;
}

struct TypeWord {
  std::string_view word;
  char letter;  // 'm': a meal, chosen by the hour
};
// The order matters: GuessTypeLetter goes through this table first and the text second, so "Hotel
// Bar" is lodging type 'R' from "hotel" and not a meal from "bar".
constexpr std::array<TypeWord, 17> kTypeWords = {{{"hotel", 'R'},
                                                  {"inn", 'R'},
                                                  {"resort", 'R'},
                                                  {"airline", 'F'},
                                                  {"air", 'F'},
                                                  {"rail", 'F'},
                                                  {"taxi", 'C'},
                                                  {"cab", 'C'},
                                                  {"ride", 'C'},
                                                  {"parking", 'P'},
                                                  {"toll", 'P'},
                                                  {"restaurant", 'm'},
                                                  {"cafe", 'm'},
                                                  {"caf\xC3\xA9", 'm'},
                                                  {"bar", 'm'},
                                                  {"telephone", 'N'},
                                                  {"mobile", 'N'}}};

std::string Cell(const CsvRow& row, int column) {
  // A row may be shorter than the header, so a column past its end reads as empty, just as an
  // absent column does.
  if (column < 0 || static_cast<std::size_t>(column) >= row.fields.size()) return "";
  return row.fields[static_cast<std::size_t>(column)];
}

// A cell's text for a message: control characters shown as "?".
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& ch : shown) {
    // The cast keeps the bytes of UTF-8 characters, which are negative where char is signed, from
    // being taken for control characters.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
  }
  return shown;
}

std::string IsoText(int year, int month, int day) {
  return DecimalText(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

struct ColumnName {
  // A pointer to the member, so that one loop can fill whichever index the entry stands for.
  int StatementColumns::*column;
  std::string_view field;                 // the name --map gives it
  std::vector<std::string_view> headers;  // in the order they are preferred
};

// The table lives as long as the program and its texts are literals, so callers may keep views of
// the field names.
const std::vector<ColumnName>& ColumnNames() {
  static const std::vector<ColumnName> kNames = {
      {&StatementColumns::date,
       "date",
       {"Transaction Date", "Trans. Date", "Trans Date", "Date", "Booking Date", "Posted Date",
        "Posting Date", "Post Date", "Value Date"}},
      {&StatementColumns::time, "time", {"Time", "Transaction Time"}},
      {&StatementColumns::amount, "amount", {"Amount", "Transaction Amount", "Value"}},
      {&StatementColumns::debit, "debit", {"Debit", "Debit Amount"}},
      {&StatementColumns::credit, "credit", {"Credit", "Credit Amount"}},
      {&StatementColumns::description,
       "description",
       {"Description", "Transaction Description", "Merchant", "Payee", "Details", "Memo"}},
      {&StatementColumns::type, "type", {"Category", "Type"}},
      {&StatementColumns::allocation, "allocation", {"Allocation"}},
  };
  return kNames;
}

std::string HeaderList(const std::vector<std::string>& header) {
  std::string list;
  for (const std::string& name : header) {
    if (!list.empty()) list += ", ";
    list += "\"" + Shown(name) + "\"";
  }
  return list.empty() ? "none" : list;
}

}  // namespace

int HeaderIndex(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    std::string_view text = header[i];
    // A UTF-8 byte order mark at the start of the file ends up in the first header; left there, it
    // would keep "Date" from matching. When two headers are the same, the first one is taken.
    if (i == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (SameWords(text, name)) return static_cast<int>(i);
  }
  return -1;
}

bool FindStatementColumns(const std::vector<std::string>& header, const std::string& map,
                          StatementColumns& columns, std::string& error) {
  // Starts from the defaults, so that no index from an earlier statement stays behind.
  columns = StatementColumns{};
  std::vector<std::string_view> mapped;
  std::string_view rest = map;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    const std::string_view field = Trim(pair.substr(0, equals));
    const ColumnName* named = nullptr;
    for (const ColumnName& name : ColumnNames()) {
      // A pair without "=" names no field and so ends in the same error as an unknown field. Past
      // that error equals is a real position, which the column name below depends on.
      if (equals != std::string_view::npos && SameWords(field, name.field)) named = &name;
    }
    if (named == nullptr) {
      error =
          "--map wants FIELD=COLUMN with FIELD one of date, time, amount, debit, credit, "
          "description, type, allocation, not \"" +
          Shown(pair) + "\"";
      return false;
    }
    const std::string_view column = Trim(pair.substr(equals + 1));
    const int index = HeaderIndex(header, column);
    if (index < 0) {
      error = "no column \"" + Shown(column) + "\" for --map " + std::string(named->field) +
              "; the statement's headers are " + HeaderList(header);
      return false;
    }
    // The same field mapped twice keeps the later column.
    columns.*(named->column) = index;
    mapped.push_back(named->field);
  }
  const auto is_mapped = [&](std::string_view field) {
    return std::find(mapped.begin(), mapped.end(), field) != mapped.end();
  };
  // Mapping one of the three amount fields turns off the search for the other two. Otherwise, with
  // --map debit=Out and a header that also has "Amount", the search would find Amount, and the
  // mapped debit column would then be dropped in its favour.
  const bool amount_mapped = is_mapped("amount") || is_mapped("debit") || is_mapped("credit");
  for (const ColumnName& name : ColumnNames()) {
    if (is_mapped(name.field)) continue;
    const bool amount_field =
        name.field == "amount" || name.field == "debit" || name.field == "credit";
    if (amount_field && amount_mapped) continue;
    // The preferred names are the outer loop, so preference outweighs the order of the columns:
    // with "Posting Date" first and "Transaction Date" second, the second column is used.
    for (std::string_view candidate : name.headers) {
      const int index = HeaderIndex(header, candidate);
      if (index >= 0) {
        columns.*(name.column) = index;
        break;
      }
    }
  }
  // An amount column says it all; Debit and Credit are read only without one.
  if (columns.amount >= 0) columns.debit = columns.credit = -1;

  // Date, amount and description must be found; time, type and allocation may be missing, and
  // ReadStatement does without them.
  std::vector<std::string> missing;
  if (columns.date < 0) missing.push_back("date");
  if (columns.amount < 0 && columns.debit < 0 && columns.credit < 0) missing.push_back("amount");
  if (columns.description < 0) missing.push_back("description");
  if (missing.empty()) return true;
  std::string fields;
  std::string example;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // Joins the names as a sentence would, "date, amount and description", while the example
    // beside it becomes "date=COLUMN,amount=COLUMN,description=COLUMN".
    fields += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    example += (i == 0 ? "" : ",") + missing[i] + "=COLUMN";
  }
  error = "cannot find the " + fields + " column" + (missing.size() > 1 ? "s" : "") +
          "; the statement's headers are " + HeaderList(header) + " (name them with --map " +
          example + ")";
  return false;
}

std::optional<StatementDate> ParseStatementDate(std::string_view text, const std::string& format) {
  text = Trim(text);
  // The form must account for the whole text, apart from a time set off by a blank or "T". In
  // "2024-03-05T14:30" the form reads ten characters, and ParseTime gets "14:30". Without this,
  // "03/04/2024" could pass as a two-digit year 20 with "24" left over.
  const auto try_form = [&](std::string_view form) -> std::optional<StatementDate> {
    StatementDate date;
    std::size_t at = 0;
    if (!MatchDate(text, form, at, date)) return std::nullopt;
    std::string_view rest = text.substr(at);
    if (rest.empty()) return date;
    if (rest.front() != ' ' && rest.front() != 'T') return std::nullopt;
    const auto time = ParseTime(rest.substr(1));
    if (!time) return std::nullopt;
    date.hour = time->first;
    date.minute = time->second;
    return date;
  };
  // A format given by the user is the only one tried; a date that does not fit it is refused
  // rather than read in one of the usual forms.
  if (!format.empty()) return try_form(format);
  for (std::string_view form : kUsualDateForms) {
    if (auto date = try_form(form)) return date;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ParseStatementAmount(std::string_view text, bool decimal_comma) {
  text = Trim(text);
  bool negative = false;
  // Parentheses are the bookkeeping way to write a negative amount: "(12.40)" gives -1240.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = text.substr(1, text.size() - 2);
  }
  bool signed_already = negative;
  // Only one mark of sign is accepted. Parentheses, a leading sign, CR or DR and a trailing sign
  // all count, so "(-12.40)" and "-12.40 CR" are refused instead of being negated once or twice.
  const auto take_sign = [&](char sign) {
    if (signed_already) return false;
    signed_already = true;
    negative = sign == '-';
    return true;
  };
  // A sign may stand before or after a currency sign ("-$12.40", "$-12.40"),
  // or at the end ("12.40-"); a credit may be marked CR.
  DropCurrency(text, true);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (!take_sign(text.front())) return std::nullopt;
    text.remove_prefix(1);
    DropCurrency(text, true);
  }
  // Looked for before the currency at the end is dropped, so that "12.40 USD CR" loses "CR" first
  // and "USD" after it. CR makes the amount negative and DR leaves it positive.
  if (text.ends_with("CR") || text.ends_with("DR")) {
    if (!take_sign(text.ends_with("CR") ? '-' : '+')) return std::nullopt;
    text.remove_suffix(2);
  }
  DropCurrency(text, false);
  if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
    if (!take_sign(text.back())) return std::nullopt;
    text.remove_suffix(1);
    DropCurrency(text, false);
  }
  const char point = decimal_comma ? ',' : '.';
  const char group = decimal_comma ? '.' : ',';
  // With decimal_comma, "1.234,56" splits into "1.234" and "56" and gives 123456. When there is no
  // point, at is npos and the whole text is the whole part.
  const std::size_t at = text.rfind(point);
  const std::string_view whole = text.substr(0, at);
  const std::string_view fraction =
      at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  // Three digits after the point are refused: "1.234" may be 1234 written with the other
  // separator.
  if (fraction.size() > 2 || !std::all_of(fraction.begin(), fraction.end(), IsDigit)) {
    return std::nullopt;
  }
  const std::optional<std::string> digits = WholeDigits(whole, group);
  // Fifteen digits times 100 stay below 10^17, so the sum in cents fits 64 bits. Text without a
  // digit on either side of the point is refused as well.
  if (!digits || (digits->empty() && fraction.empty()) || digits->size() > 15) {
    return std::nullopt;
  }
  std::int64_t cents = 0;
  for (char ch : *digits) cents = cents * 10 + (ch - '0');
  cents *= 100;
  // The first decimal is tenths, so "12.5" gives 1250 and not 1205.
  if (!fraction.empty()) cents += (fraction[0] - '0') * 10;
  if (fraction.size() == 2) cents += fraction[1] - '0';
  return negative ? -cents : cents;
}

char TypeLetterOf(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  // A single character is taken as a type letter in either case, and gives 0 when TypeName knows
  // no such type.
  if (text.size() == 1) {
    const char letter = static_cast<char>(ToUpper(text)[0]);
    return TypeName(letter).empty() ? 0 : letter;
  }
  std::string_view types = kExpenseTypes;
  while (!types.empty()) {
    const std::size_t comma = types.find(',');
    const std::string_view name = types.substr(0, comma);
    types = comma == std::string_view::npos ? std::string_view() : types.substr(comma + 1);
    std::size_t word_end = 0;
    while (word_end < name.size() && IsLetter(name[word_end])) ++word_end;
    // "N=Telephone" is called by the word after its letter.
    const std::size_t equals = name.find('=');
    const std::string_view word =
        equals == std::string_view::npos ? name.substr(0, word_end) : name.substr(equals + 1);
    // text is not empty here, so a match means that name is not empty either and has a first
    // character to return.
    if (SameWords(text, name) || SameWords(text, word)) return name.front();
  }
  return 0;
}

char GuessTypeLetter(std::string_view words, int hour) {
  const std::string lower = LowerText(words);
  // These are views into lower, which must neither change nor go away while they are in use.
  std::vector<std::string_view> found;
  for (std::size_t at = 0; at < lower.size();) {
    while (at < lower.size() && !IsWordCharacter(lower[at])) ++at;
    std::size_t end = at;
    while (end < lower.size() && IsWordCharacter(lower[end])) ++end;
    if (end > at) found.push_back(std::string_view(lower).substr(at, end - at));
    at = end;
  }
  for (const TypeWord& type_word : kTypeWords) {
    for (std::string_view word : found) {
      // Whole words are compared, with one "s" allowed at the end: "taxis" counts as "taxi", but
      // "repair" does not count as "air", nor "barber" as "bar".
      const bool plural = word.size() == type_word.word.size() + 1 && word.back() == 's' &&
                          word.starts_with(type_word.word);
      if (word != type_word.word && !plural) continue;
      if (type_word.letter != 'm') return type_word.letter;
      // Without an hour the meal cannot be told, so it becomes 'O'. Otherwise hours 0 to 10 give
      // 'B', 11 to 15 give 'L' and 16 to 23 give 'D'.
      if (hour < 0) return 'O';
      return hour < 11 ? 'B' : hour < 16 ? 'L' : 'D';
    }
  }
  return 0;
}

std::string StatementDescription(std::string_view text, int& missing) {
  // A spreadsheet export puts a quote before a text that would be a formula.
  if (text.size() > 1 && text[0] == '\'' &&
      std::string_view("=+-@\t\r").find(text[1]) != std::string_view::npos) {
    // Only a quote before one of these characters is dropped; a name such as "'Round Midnight"
    // keeps its own.
    text.remove_prefix(1);
  }
  // The first 33 characters: a character starts at every byte that is no
  // UTF-8 continuation byte.
  std::size_t characters = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    // Stops at the first byte of the character after the last one that fits, so the cut never
    // falls inside a UTF-8 character. What lies past it does not reach the conversion and cannot
    // add to missing.
    if (characters == static_cast<std::size_t>(FieldWidth(kItemDescription))) break;
    ++characters;
  }
  std::string description = Utf8ToCp437(text.substr(0, end), &missing);
  // Holds the converted text to the field's width in bytes too, whatever length the conversion
  // gave. It only shortens and never pads.
  description.resize(std::min<std::size_t>(description.size(), FieldWidth(kItemDescription)));
  return TrimRight(description);
}

std::vector<StatementEntry> ReadStatement(const CsvTable& table, const StatementColumns& columns,
                                          const StatementOptions& options,
                                          std::string_view trip_start) {
  std::vector<StatementEntry> entries;
  std::optional<StatementDate> start;
  // Any trip_start that is not a six-digit calendar date, year first, leaves start empty, and the
  // check against the trip's start is then skipped.
  if (trip_start.size() == 6 && IsCalendarDate(std::string(trip_start))) {
    start =
        StatementDate{FullYear(IntegerValue(trip_start.substr(0, 2))),
                      IntegerValue(trip_start.substr(2, 2)), IntegerValue(trip_start.substr(4, 2))};
  }
  // Row 0 is the header, so a table with only that row, or with none, gives no entries.
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    const CsvRow& row = table.rows[r];
    StatementEntry entry;
    entry.line = row.line;
    entry.row = r;
    // Records the row as refused but does not leave the loop body: each call must be followed by
    // continue, or the row would be entered a second time.
    const auto refuse = [&](const std::string& reason) {
      entry.reason = reason;
      entries.push_back(entry);
    };

    const std::string date_text = Cell(row, columns.date);
    if (Trim(date_text).empty()) {
      refuse("no date");
      continue;
    }
    std::optional<StatementDate> date = ParseStatementDate(date_text, options.date_format);
    if (!date) {
      refuse("bad date \"" + Shown(date_text) + "\"" +
             (options.date_format.empty() ? "" : " (not " + options.date_format + ")"));
      continue;
    }
    // The item gets only the last two digits of the year. Without this limit 1968 and 2068 would
    // both be written as 68.
    if (date->year < 1969 || date->year > 2068) {
      refuse("date " + IsoText(date->year, date->month, date->day) +
             " is outside the years 1969-2068 a trip file holds");
      continue;
    }
    // Puts a date into one number that sorts by day, 5 March 2024 as 20240305. A date equal to the
    // trip's start is accepted.
    const auto key = [](const StatementDate& d) { return d.year * 10000 + d.month * 100 + d.day; };
    if (start && key(*date) < key(*start)) {
      refuse("date " + IsoText(date->year, date->month, date->day) +
             " is before the trip's start " + IsoText(start->year, start->month, start->day));
      continue;
    }
    // A time within the date cell comes before the Time column. A time that cannot be read does
    // not refuse the row, since the hour only helps to choose a meal.
    if (columns.time >= 0 && date->hour < 0) {
      if (const auto time = ParseTime(Cell(row, columns.time))) date->hour = time->first;
    }

    std::int64_t cents = 0;
    if (columns.amount >= 0) {
      std::string text = Cell(row, columns.amount);
      // A spreadsheet export may guard a negative number as text too.
      if (text.size() > 1 && text[0] == '\'' && (text[1] == '-' || text[1] == '+')) {
        text.erase(0, 1);
      }
      if (Trim(text).empty()) {
        refuse("no amount");
        continue;
      }
      const auto amount = ParseStatementAmount(text, options.decimal_comma);
      if (!amount) {
        refuse("bad amount \"" + Shown(text) + "\"");
        continue;
      }
      cents = *amount;
    } else {
      const std::string debit = Cell(row, columns.debit);
      const std::string credit = Cell(row, columns.credit);
      if (Trim(debit).empty() && Trim(credit).empty()) {
        refuse("no amount");
        continue;
      }
      // An empty cell counts as 0, as banks often fill only one of the two columns.
      const auto debit_cents = Trim(debit).empty()
                                   ? std::optional<std::int64_t>(0)
                                   : ParseStatementAmount(debit, options.decimal_comma);
      const auto credit_cents = Trim(credit).empty()
                                    ? std::optional<std::int64_t>(0)
                                    : ParseStatementAmount(credit, options.decimal_comma);
      if (!debit_cents || !credit_cents) {
        refuse("bad amount \"" + Shown(debit_cents ? credit : debit) + "\"");
        continue;
      }
      // A written zero is no conflict: a debit of 12.40 beside a credit of 0.00 gives 1240.
      if (*debit_cents != 0 && *credit_cents != 0) {
        refuse("both Debit and Credit hold an amount");
        continue;
      }
      // A credit, however the bank signs it, is money back.
      cents = std::llabs(*debit_cents) - std::llabs(*credit_cents);
    }
    // Comes before the limit check because the limits are not symmetric: 1500.00 fits an item, but
    // negated to -1500.00 it is refused.
    if (options.negate) cents = -cents;
    if (!FitsAmount7(cents)) {
      refuse("amount " + DecimalAmount(cents) + " is more than an item holds (-999.99 to 9999.99)");
      continue;
    }

    const std::string description_text = Cell(row, columns.description);
    const std::string type_text = Cell(row, columns.type);
    // The type cell alone is tried first, then single words of that cell and the description, and
    // last 'O', so each accepted item has a type.
    char letter = TypeLetterOf(type_text);
    if (letter == 0) letter = GuessTypeLetter(type_text + " " + description_text, date->hour);
    if (letter == 0) letter = 'O';
    char allocation = options.allocation;
    const std::string allocation_text = ToUpper(Trim(Cell(row, columns.allocation)));
    // Only the first letter counts, so "Personal" gives 'P'. Any other text leaves the allocation
    // from the options.
    if (!allocation_text.empty() && (allocation_text[0] == 'C' || allocation_text[0] == 'P')) {
      allocation = allocation_text[0];
    }

    std::string item = ItemTemplate();
    SetItemDate(item, TwoDigits(date->year % 100) + TwoDigits(date->month) + TwoDigits(date->day));
    SetItemAllocation(item, allocation);
    SetItemType(item, letter);
    // A zero amount keeps the template's text, as a loaded item has it.
    if (cents != 0) SetItemAmount(item, static_cast<std::int32_t>(cents));
    SetItemDescription(item, StatementDescription(description_text, entry.missing_characters));
    entry.item = std::move(item);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace tripex
