// tripex-receipt on the drawn sample receipts: how many fields it reads as
// printed, for each kind of receipt, from the PDFs with text and from the
// scans, and how long a receipt takes. Drawing the receipts is not timed.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "receipts/receipt_samples.h"
#include "tools/receipt_reader.h"

namespace tripex {
namespace {

// Holds only sums, so one receipt can be added to a kind's tally and to the overall one alike; the
// averages are worked out when printing.
struct Tally {
  int right = 0;
  int fields = 0;
  int receipts = 0;
  int wrong_sure_totals = 0;
  double seconds = 0;

  void Add(const samples::Comparison& c, double took) {
    right += c.right;
    // Grows by the same fixed number for each receipt, however many fields were read right.
    fields += samples::Comparison::kFields;
    ++receipts;
    wrong_sure_totals += c.wrong_total_sure ? 1 : 0;
    seconds += took;
  }
};

// Divides by both fields and receipts, so the tally needs at least one Add. With 45 of 50 fields
// right it shows 90.0 %; the 100.0 keeps that division from being an integer one.
void Print(const std::string& what, const Tally& t) {
  std::printf(
      "%-22s %3d receipts  %5.1f %% fields right (%d of %d)  %7.1f ms a receipt  %d wrong "
      "totals marked high\n",
      what.c_str(), t.receipts, 100.0 * t.right / t.fields, t.right, t.fields,
      1000 * t.seconds / t.receipts, t.wrong_sure_totals);
}

int Main() {
  const std::vector<samples::SampleReceipt> receipts = samples::SampleReceipts();
  ReceiptReader reader;
  std::map<std::string, Tally> text;
  std::map<std::string, Tally> scans;
  Tally all_text;
  Tally all_scans;
  for (std::size_t i = 0; i < receipts.size(); ++i) {
    const samples::SampleReceipt& r = receipts[i];
    const std::string pdf = samples::TextPdf(r);
    // Form and angle follow from the index alone, and the last argument counts from 1.
    const std::string scan = samples::Scan(r, samples::ScanFormOf(i), samples::ScanAngleOf(i),
                                           static_cast<unsigned>(i + 1));
    for (const bool scanned : {false, true}) {
      const auto start = std::chrono::steady_clock::now();
      // The clock covers both the reading and the picking out of fields; the comparison below
      // stays outside it.
      const ReceiptFields fields = ReadReceiptFields(reader.Read(scanned ? scan : pdf).lines);
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Counted twice, under its kind and in the total; a kind's first receipt creates its zeroed
      // tally in the map.
      const samples::Comparison c = samples::Compare(r, fields);
      (scanned ? scans : text)[r.kind].Add(c, took);
      (scanned ? all_scans : all_text).Add(c, took);
      for (const std::string& wrong : c.wrong) {
        std::printf("  %s (%s): %s\n", r.name.c_str(),
                    scanned ? samples::ExtensionOf(samples::ScanFormOf(i)) : "text pdf",
                    wrong.c_str());
      }
    }
  }
  // The map is ordered, so kinds print sorted by name.
  for (const auto& [kind, tally] : text) Print(kind + ", text PDF", tally);
  for (const auto& [kind, tally] : scans) Print(kind + ", scan", tally);
  Print("all, text PDF", all_text);
  Print("all, scan", all_scans);
  return 0;
}

}  // namespace
}  // namespace tripex

int main() {
  return tripex::Main();
}
