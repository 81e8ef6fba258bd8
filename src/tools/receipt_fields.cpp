// From a receipt's words to the fields of a statement line. Receipts are
// printed for people, not programs, so every rule here is about what a
// person reads: the total is what a line calls the total, the date is the
// one the receipt calls its date, and the merchant's name comes first. A
// field read from words the OCR was unsure of is kept but marked, so that a
// wrong total is never passed on as a sure one.
#include "tools/receipt_fields.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <regex>

#include "data/text_helpers.h"

namespace tripex {
namespace {

constexpr std::size_t kDescriptionLength = 33;
constexpr int kSpeckConfidence = 50;

// A line as one text, with the confidence of the word each byte came from.
struct Line {
  std::string text;
  std::string lower;
  std::vector<int> confidence;

  int ConfidenceOf(std::size_t from, std::size_t to) const {
    int lowest = 100;
    for (std::size_t i = from; i < to && i < confidence.size(); ++i) {
      lowest = std::min(lowest, confidence[i]);
    }
    return lowest;
  }
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// No date, amount or name has a word this long; a longer one (a PDF's text
// can hold anything) is cut, so that the date patterns never follow a run
// of letters deeper than the stack allows.
constexpr std::size_t kLongestWord = 64;

Line JoinWords(const ReceiptLine& words) {
  Line line;
  for (const ReceiptWord& word : words) {
    if (word.text.empty()) continue;
    if (!line.text.empty()) {
      line.text += ' ';
      line.confidence.push_back(100);
    }
    std::size_t length = std::min(word.text.size(), kLongestWord);
    // Not inside a character; bytes that are no UTF-8 are cut where they stand.
    const std::size_t cut = length;
    while (length > 0 && length < word.text.size() &&
           (static_cast<unsigned char>(word.text[length]) & 0xC0) == 0x80) {
      --length;
    }
    if (length == 0) length = cut;
    line.text.append(word.text, 0, length);
    line.confidence.insert(line.confidence.end(), length, word.confidence);
  }
  line.lower = Lower(line.text);
  return line;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// True when the lowered text holds word as a whole word (or words).
bool HasWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const bool starts = at == 0 || !IsLetter(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool ends = end == text.size() || !IsLetter(text[end]);
    if (starts && ends) return true;
  }
  return false;
}

bool HasAnyWord(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return HasWord(text, word); });
}

// ---- Amounts ----

struct Money {
  std::int64_t cents = 0;
  std::size_t from = 0;
  std::size_t to = 0;
};

// An amount of a run of digits and separators: the last separator, followed
// by exactly two digits, is the decimal point; the others group thousands.
std::optional<std::int64_t> MoneyValue(std::string_view run) {
  const std::size_t point = run.find_last_of(".,");
  if (point == std::string_view::npos || run.size() - point != 3) return std::nullopt;
  std::int64_t whole = 0;
  std::size_t group = 0;
  bool grouped = false;
  for (std::size_t i = 0; i < point; ++i) {
    if (IsDigit(run[i])) {
      if (whole > 100'000'000) return std::nullopt;
      whole = whole * 10 + (run[i] - '0');
      ++group;
    } else {
      // A thousands separator: something before it, three digits after it,
      // and never the decimal point's own character.
      if (run[i] == run[point] || (grouped ? group != 3 : group == 0 || group > 3)) {
        return std::nullopt;
      }
      grouped = true;
      group = 0;
    }
  }
  if (grouped && group != 3) return std::nullopt;
  if (point == 0 || !IsDigit(run[point + 1]) || !IsDigit(run[point + 2])) return std::nullopt;
  return whole * 100 + (run[point + 1] - '0') * 10 + (run[point + 2] - '0');
}

std::vector<Money> AmountsOf(const Line& line) {
  std::vector<Money> amounts;
  const std::string& text = line.text;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (IsDigit(text[end]) || text[end] == '.' || text[end] == ',')) {
      ++end;
    }
    std::size_t run_end = end;
    while (run_end > i && !IsDigit(text[run_end - 1])) --run_end;
    // Times, dates, rates and codes touch their neighbours: 12:45, 8.25%.
    const char before = i > 0 ? text[i - 1] : ' ';
    const char after = run_end < text.size() ? text[run_end] : ' ';
    const bool part_of_other = before == '/' || before == ':' || after == '/' || after == ':' ||
                               after == '%' || after == '-';
    if (!part_of_other) {
      if (auto cents = MoneyValue(std::string_view(text).substr(i, run_end - i))) {
        std::size_t from = i;
        if (from > 0 && text[from - 1] == '-') {
          --from;
          *cents = -*cents;
        }
        amounts.push_back({*cents, from, run_end});
      }
    }
    i = end;
  }
  return amounts;
}

// OCR reads an O for a 0 and an l for a 1 often enough in a label word.
std::string LabelText(std::string_view lower) {
  std::string label(lower);
  for (char& c : label) {
    if (c == '0') c = 'o';
    if (c == '1' || c == '|') c = 'l';
  }
  return label;
}

constexpr std::string_view kTotalWords[] = {"total", "amount due", "balance", "charged"};

// Where the word that makes a label a total's stands in it, or npos.
std::size_t TotalWordAt(const std::string& label) {
  for (std::string_view word : kTotalWords) {
    for (std::size_t at = label.find(word); at != std::string::npos;
         at = label.find(word, at + 1)) {
      const bool starts = at == 0 || !IsLetter(label[at - 1]);
      const bool ends = at + word.size() == label.size() || !IsLetter(label[at + word.size()]);
      if (starts && ends) return at;
    }
  }
  return std::string::npos;
}

bool IsTotalLabel(const std::string& label) {
  if (TotalWordAt(label) == std::string::npos) return false;
  if (label.find("subtotal") != std::string::npos || HasWord(label, "sub total") ||
      label.find("sub-total") != std::string::npos) {
    return false;
  }
  const bool part = HasAnyWord(label, {"tax", "taxes", "vat", "tip", "tips", "gratuity", "before",
                                       "excl", "excluding", "service charge"});
  return !part || HasAnyWord(label, {"incl", "including", "with"});
}

struct Found {
  std::string value;
  int confidence = 0;
};

std::optional<Found> FindTotal(const std::vector<Line>& lines) {
  std::optional<Money> best;
  int confidence = 0;
  for (const Line& line : lines) {
    const std::vector<Money> amounts = AmountsOf(line);
    if (amounts.empty()) continue;
    const Money& last = amounts.back();
    const std::string label = LabelText(std::string_view(line.lower).substr(0, last.from));
    if (!IsTotalLabel(label) || last.cents < 0) continue;
    if (!best || last.cents > best->cents) {
      best = last;
      // The word that says total and the amount count; a speck read as a
      // word between them does not.
      const std::size_t word = TotalWordAt(label);
      confidence =
          std::min(line.ConfidenceOf(word, word + 1), line.ConfidenceOf(last.from, last.to));
    }
  }
  if (!best) return std::nullopt;
  const std::int64_t cents = best->cents;
  std::string text = DecimalText(cents / 100) + "." + TwoDigits(static_cast<int>(cents % 100));
  return Found{text, confidence};
}

// ---- Dates ----

int MonthOfName(std::string_view lower) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  if (lower.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (lower.substr(0, 3) == kMonths[m]) return m + 1;
  }
  return 0;
}

int FullYear(int year) {
  if (year >= 100) return year;
  return year <= 68 ? 2000 + year : 1900 + year;
}

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::string DateText(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1969 || year > 2068 || month < 1 || month > 12 || day < 1) return "";
  const int length = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  if (day > length) return "";
  return DecimalText(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

struct DateAt {
  std::string date;
  std::size_t from = 0;
  std::size_t to = 0;
};

// The patterns of the date forms, made once for a receipt.
class DateScanner {
 public:
  std::vector<DateAt> DatesOf(const Line& line) const {
    std::vector<DateAt> dates;
    const std::string& text = line.lower;
    for (const std::regex* pattern : {&numeric_, &day_month_, &month_day_}) {
      for (auto it = std::sregex_iterator(text.begin(), text.end(), *pattern);
           it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string date =
            pattern == &numeric_ ? Numeric(m)
            : pattern == &day_month_
                ? DateText(FullYear(std::stoi(m[3])), MonthOfName(m.str(2)), std::stoi(m[1]))
                : DateText(FullYear(std::stoi(m[3])), MonthOfName(m.str(1)), std::stoi(m[2]));
        if (date.empty()) continue;
        const auto from = static_cast<std::size_t>(m.position(0)) + m.str(0).find_first_not_of(' ');
        dates.push_back({date, from, static_cast<std::size_t>(m.position(0) + m.length(0))});
      }
    }
    std::sort(dates.begin(), dates.end(),
              [](const DateAt& a, const DateAt& b) { return a.from < b.from; });
    return dates;
  }

 private:
  static std::string Numeric(const std::smatch& m) {
    const std::string first = m.str(1);
    const char separator = m.str(2)[0];
    const int a = std::stoi(first);
    const int b = std::stoi(m.str(3));
    const int c = std::stoi(m.str(4));
    if (first.size() == 4) return m.str(4).size() <= 2 ? DateText(a, b, c) : "";
    if (m.str(4).size() == 3) return "";
    const bool day_first = separator == '.' || a > 12;
    return day_first ? DateText(FullYear(c), b, a) : DateText(FullYear(c), a, b);
  }

  // The same separator twice; no digit around the whole.
  std::regex numeric_{R"((?:^|[^0-9])(\d{1,4})([/.\-])(\d{1,2})\2(\d{2,4})(?![0-9]))"};
  std::regex day_month_{R"((?:^|[^0-9a-z])(\d{1,2})[ \-]?)"
                        R"((jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\.?)"
                        R"([ \-,]*(\d{4}|\d{2})(?![0-9]))"};
  std::regex month_day_{R"((?:^|[^a-z])(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*)"
                        R"(\.? ?(\d{1,2})(?:st|nd|rd|th)?,? ?(\d{4})(?![0-9]))"};
};

bool IsDateLabel(std::string_view label) {
  if (HasAnyWord(label, {"arrival", "arrive", "arrived", "check in", "check-in", "checkin"})) {
    return false;
  }
  return HasAnyWord(label, {"date", "dated", "issued", "issue", "departure", "depart", "check out",
                            "check-out", "checkout"});
}

std::optional<Found> FindDate(const std::vector<Line>& lines) {
  const DateScanner scanner;
  std::optional<Found> first;
  for (const Line& line : lines) {
    std::size_t label_from = 0;
    for (const DateAt& at : scanner.DatesOf(line)) {
      const Found found{at.date, line.ConfidenceOf(at.from, at.to)};
      // The label is what stands between the previous date and this one.
      const std::string_view label =
          std::string_view(line.lower).substr(label_from, at.from - std::min(at.from, label_from));
      if (IsDateLabel(label)) return found;
      if (!first) first = found;
      label_from = at.to;
    }
  }
  return first;
}

// ---- Meal times ----

// The hour (0-23) of the first time of day the receipt prints.
std::optional<int> HourOf(const std::vector<Line>& lines) {
  const std::regex time(R"((?:^|[^0-9:])(\d{1,2}):(\d{2})(?::\d{2})?\s?(am|pm|a\.m\.|p\.m\.)?)");
  for (const Line& line : lines) {
    std::smatch m;
    if (!std::regex_search(line.lower, m, time)) continue;
    int hour = std::stoi(m[1]);
    const int minute = std::stoi(m[2]);
    if (hour > 23 || minute > 59) continue;
    if (m[3].matched) {
      if (hour == 0 || hour > 12) continue;
      const bool pm = m.str(3)[0] == 'p';
      hour = hour % 12 + (pm ? 12 : 0);
    }
    return hour;
  }
  return std::nullopt;
}

char MealOf(const std::vector<Line>& lines) {
  const std::optional<int> hour = HourOf(lines);
  if (!hour || *hour < 5) return 'D';
  if (*hour < 11) return 'B';
  if (*hour < 16) return 'L';
  return 'D';
}

char TypeOf(const std::vector<Line>& lines) {
  std::string all;
  for (const Line& line : lines) all += line.lower + "\n";
  if (HasAnyWord(all, {"folio", "hotel", "motel", "room night", "room nights", "room rate",
                       "room charge", "nightly", "lodging"})) {
    return 'R';
  }
  if (HasAnyWord(all, {"taxi", "taxicab", "cab", "ride", "rideshare", "limousine"})) return 'C';
  if (HasAnyWord(all, {"parking", "garage"})) return 'P';
  if (HasAnyWord(all, {"boarding", "e-ticket", "eticket", "e ticket", "fare", "fares", "airline",
                       "airlines", "airways", "flight"})) {
    return 'F';
  }
  if (HasWord(all, "breakfast")) return 'B';
  if (HasWord(all, "lunch")) return 'L';
  if (HasWord(all, "dinner")) return 'D';
  if (HasAnyWord(all, {"restaurant", "cafe", "café", "bistro", "grill", "diner", "tavern",
                       "brasserie", "trattoria", "pizzeria", "kitchen", "server", "table", "guests",
                       "covers", "tip", "gratuity"})) {
    return MealOf(lines);
  }
  return 'O';
}

// ---- The merchant ----

// The first characters of a UTF-8 text; bytes that are no UTF-8 count one
// each, so that the cut never takes more than four bytes a character.
std::string CutUtf8(std::string_view text, std::size_t characters) {
  std::size_t count = 0;
  std::size_t run = 0;  // continuation bytes since the last character began
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool continues = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && run < 3;
    run = continues ? run + 1 : 0;
    if (!continues && count++ == characters) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

// Words that title a document rather than name who issued it.
bool IsTitleWord(std::string_view word) {
  static constexpr std::string_view kTitleWords[] = {
      "receipt",  "invoice",   "folio",     "guest",    "tax",        "copy",    "customer",
      "e-ticket", "eticket",   "itinerary", "boarding", "pass",       "welcome", "duplicate",
      "original", "statement", "order",     "ticket",   "electronic", "bill",    "your",
      "to",       "the",       "of",        "and",      "#",          "no"};
  return std::find(std::begin(kTitleWords), std::end(kTitleWords), word) != std::end(kTitleWords);
}

bool IsName(const Line& line) {
  const std::string& text = line.text;
  if (text.empty() || !IsLetter(text[0])) return false;
  std::size_t letters = 0;
  std::size_t others = 0;
  for (char c : text) {
    if (IsLetter(c) || (static_cast<unsigned char>(c) & 0x80) != 0) {
      ++letters;
    } else if (c != ' ') {
      ++others;
    }
  }
  if (letters < 3 || letters < 2 * others) return false;
  if (line.lower.find("www.") != std::string::npos || line.lower.find('@') != std::string::npos) {
    return false;
  }
  std::size_t from = 0;
  while (from < line.lower.size()) {
    std::size_t end = line.lower.find(' ', from);
    if (end == std::string::npos) end = line.lower.size();
    std::string word = line.lower.substr(from, end - from);
    while (!word.empty() && (word.back() == ':' || word.back() == '.')) word.pop_back();
    if (!word.empty() && !IsTitleWord(word)) return true;
    from = end + 1;
  }
  return false;
}

std::optional<Found> FindMerchant(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!IsName(line)) continue;
    const std::string name = CutUtf8(line.text, kDescriptionLength);
    return Found{TrimRight(name), line.ConfidenceOf(0, name.size())};
  }
  return std::nullopt;
}

void Note(ReceiptFields& fields, const char* name, const std::optional<Found>& found,
          std::string& value) {
  if (!found) {
    fields.missing.push_back(name);
    return;
  }
  value = found->value;
  if (found->confidence < kSureWordConfidence) fields.doubtful.push_back(name);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::vector<ReceiptLine> PlainReceiptLines(std::string_view text) {
  std::vector<ReceiptLine> lines;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    ReceiptLine line;
    std::size_t i = from;
    while (i < end) {
      while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      std::size_t word_end = i;
      while (word_end < end && !std::isspace(static_cast<unsigned char>(text[word_end]))) {
        ++word_end;
      }
      if (word_end > i) line.push_back({std::string(text.substr(i, word_end - i)), 100});
      i = word_end;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

ReceiptFields ReadReceiptFields(const std::vector<ReceiptLine>& words) {
  std::vector<Line> lines;
  // A speck or a smudge beside a name is read as a word that tesseract
  // itself doubts, and the name is better without it. Numbers keep every
  // word: a doubted digit must make its field doubtful, not vanish.
  std::vector<Line> names;
  for (ReceiptLine line : words) {
    Line joined = JoinWords(line);
    if (joined.text.empty()) continue;
    lines.push_back(std::move(joined));
    while (!line.empty() && line.back().confidence < kSpeckConfidence) line.pop_back();
    while (!line.empty() && line.front().confidence < kSpeckConfidence) line.erase(line.begin());
    names.push_back(JoinWords(line));
  }
  ReceiptFields fields;
  Note(fields, "date", FindDate(lines), fields.date);
  Note(fields, "total", FindTotal(lines), fields.amount);
  Note(fields, "merchant", FindMerchant(names), fields.description);
  fields.type = TypeOf(lines);
  return fields;
}

std::string StatementCsvHeader() {
  return "Date,Amount,Description,Type,File,Confidence\r\n";
}

std::string StatementCsvLine(const ReceiptFields& fields, const std::string& file) {
  return CsvField(fields.date) + "," + CsvField(fields.amount) + "," +
         CsvField(fields.description) + "," + CsvField(TypeName(fields.type)) + "," +
         CsvField(file) + "," + (fields.Sure() ? "high" : "low") + "\r\n";
}

}  // namespace tripex
