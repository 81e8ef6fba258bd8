// The whole way of a receipt, through the real commands: tripex
// --import-receipts runs the tripex-receipt beside it on drawn receipts (PDFs
// with text and scans), the items go into the example trip, the receipts are
// copied under RECEIPTS/, and tripex-submit files them with the trip's copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "item_builder.h"
#include "receipts/receipt_samples.h"

namespace tripex {
namespace {

using samples::SampleReceipt;
using samples::ScanForm;

// Runs the two real programs one after the other in a scratch folder, with a single table of five
// receipts as both the input and the expected result. Each row holds the bytes written to the
// inbox, the name the filed copy must get and the item the trip must gain. The submit step works
// on the trip and the RECEIPTS folder the import left behind, so the two runs can't be swapped or
// split into separate tests. Rows find their sample by name, so the table doesn't depend on the
// order of the sample list.
const SampleReceipt& Named(const std::vector<SampleReceipt>& receipts, const std::string& name) {
  const auto found = std::find_if(receipts.begin(), receipts.end(),
                                  [&](const SampleReceipt& r) { return r.name == name; });
  EXPECT_NE(found, receipts.end()) << name;
  return *found;
}

TEST(ReceiptImportTest, FiveReceiptsBecomeFiveItemsFiledBesideTheTripAndSubmittedWithIt) {
  const std::vector<SampleReceipt> receipts = samples::SampleReceipts();
  e2e::Scratch scratch;
  // The import writes into the trip file, so the test works on copies and leaves the examples
  // folder as it was.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TRIPEX_SOURCE_DIR) / "examples")) {
    std::filesystem::copy(entry.path(), scratch.Path(entry.path().filename().string()));
  }
  std::filesystem::create_directory(scratch.Path("inbox"));
  // The filed name is made of the item's date, type letter and amount, then -1 and the extension
  // of the source file. It has no inbox/ in front, because the copy lies directly in the trip's
  // own folder.
  struct Receipt {
    std::string file;
    std::string bytes;
    std::string filed_as;
    std::string item;
  };
  // The amounts follow from the samples: folio-1 has 4 nights at 14900 plus 2533 tax, which gives
  // 69732 cents, and its date is the departure, 8 March plus 4 days.
  const std::vector<Receipt> five = {
      {"inbox/folio.pdf", samples::TextPdf(Named(receipts, "folio-1")), "260312-R-697.32-1.pdf",
       Item("260312", 'P', 'R', 69732, "Hyatt Regency Chicago")},
      {"inbox/dinner.png", samples::Scan(Named(receipts, "restaurant-1"), ScanForm::kPng, -0.8, 3),
       "260309-D-183.45-1.png", Item("260309", 'P', 'D', 18345, "Gibson's Bar & Steakhouse")},
      {"inbox/breakfast.pdf", samples::TextPdf(Named(receipts, "restaurant-2")),
       "260310-B-24.83-1.pdf", Item("260310", 'P', 'B', 2483, "Lou Mitchell's")},
      {"inbox/garage.tif", samples::Scan(Named(receipts, "parking-1"), ScanForm::kTiff, 0.6, 5),
       "260309-P-32.00-1.tif", Item("260309", 'P', 'P', 3200, "Millennium Park Garage")},
      {"inbox/taxi.pdf", samples::TextPdf(Named(receipts, "taxi-1")), "260308-C-44.50-1.pdf",
       Item("260308", 'P', 'C', 4450, "Checker Taxi Chicago")},
  };
  std::vector<std::string> args = {TRIPEX_BINARY, "--import-receipts"};
  for (const Receipt& r : five) {
    scratch.Write(r.file, r.bytes);
    args.push_back(r.file);
  }
  args.push_back("12340001.EXP");
  const std::size_t items_before = e2e::DecodeTripBytes(scratch.Read("12340001.EXP")).items.size();

  const e2e::CommandRun imported = e2e::RunIn(scratch, args);
  // This comes before the status checks, since two of the five are pictures and can't be read
  // where the OCR data isn't installed.
  if (imported.errors.find("language data") != std::string::npos) {
    GTEST_SKIP() << imported.errors;
  }
  EXPECT_EQ(imported.exit_status, 0) << imported.errors;
  EXPECT_EQ(imported.output,
            "Imported 5 items into 12340001.EXP, skipped 0 duplicates, refused 0\n");
  const std::vector<std::string> items = e2e::DecodeTripBytes(scratch.Read("12340001.EXP")).items;
  EXPECT_EQ(items.size(), items_before + 5);
  std::vector<std::string> filed;
  for (const Receipt& r : five) {
    EXPECT_NE(std::find(items.begin(), items.end(), r.item), items.end()) << r.file;
    // The receipts' bytes compared as a whole: a picture's are not worth printing.
    EXPECT_TRUE(scratch.Read("RECEIPTS/12340001.EXP/" + r.filed_as) == r.bytes) << r.file;
    EXPECT_TRUE(scratch.Read(r.file) == r.bytes) << r.file << " is copied, not moved";
    filed.push_back(r.filed_as);
  }
  // The vectors are compared element by element, so the table's order has to give way to name
  // order.
  std::sort(filed.begin(), filed.end());
  EXPECT_EQ(NamesIn(scratch.Path("RECEIPTS/12340001.EXP")), filed);

  const e2e::CommandRun submitted = e2e::RunIn(scratch, {TRIPEX_SUBMIT_BINARY, "12340001.EXP"});
  EXPECT_EQ(submitted.exit_status, 0) << submitted.errors;
  EXPECT_TRUE(submitted.output.ends_with("; copy+5 receipts in SUBMITTED/\n")) << submitted.output;
  const std::vector<std::string> outbox = NamesIn(scratch.Path("SUBMITTED"));
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(outbox.size(), 2u) << testing::PrintToString(outbox);
  EXPECT_EQ(outbox[1], outbox[0] + ".receipts");
  EXPECT_EQ(NamesIn(scratch.Path("SUBMITTED/" + outbox[1])), filed);
  for (const Receipt& r : five) {
    EXPECT_TRUE(scratch.Read("SUBMITTED/" + outbox[1] + "/" + r.filed_as) == r.bytes) << r.file;
  }
}

}  // namespace
}  // namespace tripex
