// Trip summaries. The columns of the text form are blank-separated and the
// description comes last, so a script can split a line on white space.
#include "shell/trip_summary.h"

#include "data/item_line.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "shell/trip_export.h"

namespace tripex {
namespace {

// Turns a trip file's header and its computed totals into a TripSummary, then writes a list of
// them as aligned columns or as CSV. SummarizeTrip does the decoding of header bytes, so the two
// writers only lay out finished UTF-8 text. Both take their numbers from Figures and end with the
// line of FolderTotal, which keeps the two forms equal in figures and order.
constexpr std::size_t kSlotsStart = 320;
constexpr int kSlots = 5;
constexpr std::size_t kDescriptionShown = 40;

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// A text as wide as the column or wider comes back whole, so a long name pushes the rest of its
// line right and loses nothing.
std::string Column(const std::string& text, int width, bool right) {
  const int pad = width - static_cast<int>(text.size());
  if (pad <= 0) return text;
  return right ? std::string(static_cast<std::size_t>(pad), ' ') + text
               : text + std::string(static_cast<std::size_t>(pad), ' ');
}

}  // namespace

TripSummary SummarizeTrip(const std::string& name, const std::string& header, int n,
                          const TripTotals& totals) {
  // Filled out with blanks first, so that a short header reads as blank fields at the fixed
  // positions below.
  const std::string padded = PadRight(header, kTripHeaderLength);
  TripSummary trip;
  trip.name = Cp437ToUtf8(name);
  trip.start_date = IsoDate(padded.substr(4, 6));
  // Six characters that name no day, such as "231345", are shown as they stand; "230314" became
  // "2023-03-14" above.
  if (trip.start_date.empty()) trip.start_date = Cp437ToUtf8(TrimRight(padded.substr(4, 6)));
  trip.items = n;
  trip.totals = totals;
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::size_t at = kSlotsStart + 2 * static_cast<std::size_t>(slot);
    // A blank first byte marks an empty slot. A filled one holds month and day as byte values, not
    // digits: bytes 3 and 14 give "03-14".
    if (padded[at] == ' ') continue;
    trip.submissions.push_back(TwoDigits(static_cast<unsigned char>(padded[at])) + "-" +
                               TwoDigits(static_cast<unsigned char>(padded[at + 1])));
  }
  // Cut while each character is still one byte; after the conversion the cut could split a UTF-8
  // sequence. The outer trim removes blanks the cut leaves at the end.
  trip.description = Cp437ToUtf8(
      TrimRight(TrimLeft(padded.substr(10, kDescriptionLength)).substr(0, kDescriptionShown)));
  return trip;
}

namespace {

// The folder's line: the items and the figures added up.
TripSummary FolderTotal(const std::vector<TripSummary>& trips) {
  TripSummary total;
  total.name = "total";
  for (const TripSummary& trip : trips) {
    total.items += trip.items;
    total.totals.personal += trip.totals.personal;
    total.totals.advances += trip.totals.advances;
    total.totals.due_employee += trip.totals.due_employee;
    total.totals.due_company += trip.totals.due_company;
    total.totals.company += trip.totals.company;
  }
  return total;
}

// The order must match the headings of both writers and kFigureWidths.
std::vector<std::string> Figures(const TripSummary& trip) {
  const TripTotals& totals = trip.totals;
  return {DecimalText(trip.items),           DecimalAmount(totals.personal),
          DecimalAmount(totals.advances),    DecimalAmount(totals.due_employee),
          DecimalAmount(totals.due_company), DecimalAmount(totals.company)};
}

}  // namespace

std::string SummaryText(const std::vector<TripSummary>& trips) {
  // One width per figure, indexed in step with Figures: a figure added there needs a width here,
  // or the loop reads past the end.
  constexpr int kFigureWidths[] = {5, 10, 10, 12, 11, 10};
  auto line = [&](const std::string& name, const std::string& start,
                  const std::vector<std::string>& figures, const std::string& submissions,
                  const std::string& description) {
    std::string text = Column(name, 12, false) + "  " + Column(start, 10, false);
    for (std::size_t i = 0; i < figures.size(); ++i) {
      text += "  " + Column(figures[i], kFigureWidths[i], true);
    }
    // Five submissions fill the column: 5 times "MM-DD" and 4 commas are 29.
    text += "  " + Column(submissions, 29, false) + "  " + description;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  std::string text = line(
      "name", "start", {"items", "personal", "advances", "due_employee", "due_company", "company"},
      "submissions", "description");
  for (const TripSummary& trip : trips) {
    // The "-" keeps a field in place for a trip without submissions, so its description does not
    // move up when a script splits the line.
    text += line(trip.name, trip.start_date, Figures(trip),
                 trip.submissions.empty() ? "-" : Joined(trip.submissions, ","), trip.description);
  }
  const TripSummary total = FolderTotal(trips);
  return text + line(total.name, "", Figures(total), "", "");
}

std::string SummaryCsv(const std::vector<TripSummary>& trips) {
  std::string csv =
      "name,start_date,items,personal,advances,due_employee,due_company,company,submissions,"
      "description\r\n";
  // Figures skip CsvField because it would put a "'" before a negative amount.
  auto row = [&csv](const TripSummary& trip) {
    csv += CsvField(trip.name) + "," + CsvField(trip.start_date);
    // The figures are numbers, never text cells.
    for (const std::string& figure : Figures(trip)) csv += "," + figure;
    csv +=
        "," + CsvField(Joined(trip.submissions, " ")) + "," + CsvField(trip.description) + "\r\n";
  };
  for (const TripSummary& trip : trips) row(trip);
  row(FolderTotal(trips));
  return csv;
}

}  // namespace tripex
