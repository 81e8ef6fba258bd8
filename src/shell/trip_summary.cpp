// Trip summaries. The columns of the text form are blank-separated and the
// description comes last, so a script can split a line on white space.
#include "shell/trip_summary.h"

#include "data/money.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "shell/trip_export.h"

namespace tripex {
namespace {

constexpr std::size_t kSlotsStart = 320;
constexpr int kSlots = 5;
constexpr std::size_t kDescriptionShown = 40;

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string Column(const std::string& text, int width, bool right) {
  const int pad = width - static_cast<int>(text.size());
  if (pad <= 0) return text;
  return right ? std::string(static_cast<std::size_t>(pad), ' ') + text
               : text + std::string(static_cast<std::size_t>(pad), ' ');
}

}  // namespace

TripSummary SummarizeTrip(const std::string& name, const std::string& header,
                          const ItemBlock& items, int n) {
  const std::string padded = PadRight(header, kTripHeaderLength);
  TripSummary trip;
  trip.name = Cp437ToUtf8(name);
  trip.start_date = IsoDate(padded.substr(4, 6));
  if (trip.start_date.empty()) trip.start_date = Cp437ToUtf8(TrimRight(padded.substr(4, 6)));
  trip.items = n;
  for (int k = 1; k <= n; ++k) {
    const std::string_view item = items[k];
    if (ItemType(item) == 'A') continue;
    const std::int32_t cents = ItemAmount(item);
    if (ItemAllocation(item) == 'P') trip.personal += cents;
    if (ItemAllocation(item) == 'C') trip.company += cents;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::size_t at = kSlotsStart + 2 * static_cast<std::size_t>(slot);
    if (padded[at] == ' ') continue;
    trip.submissions.push_back(TwoDigits(static_cast<unsigned char>(padded[at])) + "-" +
                               TwoDigits(static_cast<unsigned char>(padded[at + 1])));
  }
  trip.description = Cp437ToUtf8(
      TrimRight(TrimLeft(padded.substr(10, kDescriptionLength)).substr(0, kDescriptionShown)));
  return trip;
}

std::string SummaryText(const std::vector<TripSummary>& trips) {
  auto line = [](const std::string& name, const std::string& start, const std::string& items,
                 const std::string& personal, const std::string& company,
                 const std::string& submissions, const std::string& description) {
    std::string text = Column(name, 12, false) + "  " + Column(start, 10, false) + "  " +
                       Column(items, 5, true) + "  " + Column(personal, 9, true) + "  " +
                       Column(company, 9, true) + "  " + Column(submissions, 29, false) + "  " +
                       description;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  std::string text =
      line("name", "start", "items", "personal", "company", "submissions", "description");
  for (const TripSummary& trip : trips) {
    text += line(trip.name, trip.start_date, DecimalText(trip.items), DecimalAmount(trip.personal),
                 DecimalAmount(trip.company),
                 trip.submissions.empty() ? "-" : Joined(trip.submissions, ","), trip.description);
  }
  return text;
}

std::string SummaryCsv(const std::vector<TripSummary>& trips) {
  std::string csv = "name,start_date,items,personal,company,submissions,description\r\n";
  for (const TripSummary& trip : trips) {
    csv += CsvField(trip.name) + "," + CsvField(trip.start_date) + "," + DecimalText(trip.items) +
           "," + DecimalAmount(trip.personal) + "," + DecimalAmount(trip.company) + "," +
           CsvField(Joined(trip.submissions, " ")) + "," + CsvField(trip.description) + "\r\n";
  }
  return csv;
}

}  // namespace tripex
