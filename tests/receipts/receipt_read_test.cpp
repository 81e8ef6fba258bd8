// The readers and tripex-receipt on receipts drawn here: every field of a
// PDF with text as printed, nine in ten fields of the scans and never a
// wrong total on a high line, and the command's lines, messages and status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "receipts/receipt_samples.h"
#include "tools/receipt_reader.h"

namespace tripex {
namespace {

// The scans need tesseract's English data (Debian: tesseract-ocr-eng).
bool HasNoOcrData(const ReceiptReading& reading) {
  // The reading carries no separate flag for this, so the fault's wording is what tells it apart.
  // The command test looks for the same words in the error output, so a change of that message has
  // to be made in both places, or the tests fail instead of being skipped.
  return reading.fault.find("language data") != std::string::npos;
}

using samples::Comparison;
using samples::SampleReceipt;
using samples::ScanForm;

// No skip is needed here: the text comes out of the PDF itself, which the check that scanned is
// false confirms.
TEST(ReceiptReaderTest, ReadsEveryFieldOfEveryTextPdfAsPrinted) {
  const std::vector<SampleReceipt> receipts = samples::SampleReceipts();
  // Without this an empty sample list would pass, as the loop would check nothing.
  ASSERT_GE(receipts.size(), 20u);
  ReceiptReader reader;
  for (const SampleReceipt& r : receipts) {
    const ReceiptReading reading = reader.Read(samples::TextPdf(r));
    EXPECT_EQ(reading.fault, "") << r.name;
    EXPECT_FALSE(reading.scanned) << r.name;
    const ReceiptFields fields = ReadReceiptFields(reading.lines);
    const Comparison c = samples::Compare(r, fields);
    EXPECT_EQ(c.right, Comparison::kFields) << r.name << ": " << testing::PrintToString(c.wrong);
    EXPECT_TRUE(fields.Sure()) << r.name;
  }
}

// Single misread fields are allowed and only counted, but a wrong total that the reader calls sure
// fails at once, for whichever receipt it is.
TEST(ReceiptReaderTest, ReadsNineInTenFieldsOfTheScansAndNoWrongTotalAsSure) {
  const std::vector<SampleReceipt> receipts = samples::SampleReceipts();
  ReceiptReader reader;
  int right = 0;
  int fields = 0;
  for (std::size_t i = 0; i < receipts.size(); ++i) {
    const SampleReceipt& r = receipts[i];
    // Form and angle both come from the index, with periods of 4 and 5. They share no factor, so
    // the first 20 receipts meet each pairing of form and angle once.
    const ScanForm form = samples::ScanFormOf(i);
    const ReceiptReading reading =
        reader.Read(samples::Scan(r, form, samples::ScanAngleOf(i), static_cast<unsigned>(i + 1)));
    if (HasNoOcrData(reading)) GTEST_SKIP() << reading.fault;
    EXPECT_EQ(reading.fault, "") << r.name;
    EXPECT_TRUE(reading.scanned) << r.name;
    const Comparison c = samples::Compare(r, ReadReceiptFields(reading.lines));
    EXPECT_FALSE(c.wrong_total_sure)
        << r.name << " (" << samples::ExtensionOf(form) << "): " << testing::PrintToString(c.wrong);
    right += c.right;
    fields += Comparison::kFields;
  }
  // Whole numbers keep the limit exact: 22 receipts with 4 fields make 88, so 80 right passes (800
  // against 792) and 79 fails (790).
  EXPECT_GE(right * 10, fields * 9) << right << " of " << fields << " fields right";
}

// A picture of another resolution is brought to 300 dpi before it is read.
TEST(ReceiptReaderTest, ReadsScansOfAnotherResolution) {
  const std::vector<SampleReceipt> receipts = samples::SampleReceipts();
  ReceiptReader reader;
  // The counts start again for each resolution, so good results at 600 dpi can't hide poor ones at
  // 200.
  for (const int dpi : {200, 600}) {
    int right = 0;
    int fields = 0;
    // Every other receipt, so that each kind comes twice or more.
    for (std::size_t i = 0; i < receipts.size(); i += 2) {
      const SampleReceipt& r = receipts[i];
      const ReceiptReading reading =
          reader.Read(samples::Scan(r, ScanForm::kPng, 1.0, static_cast<unsigned>(i + 7), dpi));
      if (HasNoOcrData(reading)) GTEST_SKIP() << reading.fault;
      const Comparison c = samples::Compare(r, ReadReceiptFields(reading.lines));
      EXPECT_FALSE(c.wrong_total_sure)
          << r.name << " at " << dpi << " dpi: " << testing::PrintToString(c.wrong);
      right += c.right;
      fields += Comparison::kFields;
    }
    // Eleven receipts make 44 fields here, so at least 40 must be right.
    EXPECT_GE(right * 10, fields * 9) << dpi << " dpi: " << right << " of " << fields;
  }
}

TEST(ReceiptReaderTest, SaysWhyBytesAreNoReceipt) {
  ReceiptReader reader;
  EXPECT_EQ(reader.Read("Total 12.00\n").fault,
            "it is no PDF and no picture (PNG, JPEG, TIFF) that can be read");
  // The %PDF header is enough to have the bytes taken for a PDF, so the message names poppler,
  // unlike the one for plain text and empty input.
  EXPECT_EQ(reader.Read("%PDF-1.5\ncut short").fault, "it is no PDF poppler can read");
  EXPECT_EQ(reader.Read("").fault,
            "it is no PDF and no picture (PNG, JPEG, TIFF) that can be read");
}

// ---- The command ----

e2e::CommandRun RunReceipt(const e2e::Scratch& scratch, std::vector<std::string> args) {
  // The program's path goes in front, and args is a copy, so the caller's list stays as it was.
  args.insert(args.begin(), TRIPEX_RECEIPT_BINARY);
  return e2e::RunIn(scratch, args);
}

TEST(ReceiptCommandTest, WritesOneLinePerReceiptAndNamesWhatItCouldNotFind) {
  const std::vector<SampleReceipt> receipts = samples::SampleReceipts();
  e2e::Scratch scratch;
  // The samples are taken by position: 0 is folio-1, 13 is restaurant-1 and 19 is parking-2. A
  // sample inserted before them would change the lines expected below.
  scratch.Write("folio.pdf", samples::TextPdf(receipts[0]));
  scratch.Write("dinner.png", samples::Scan(receipts[13], ScanForm::kPng, -0.8, 3));
  // A receipt torn below its items: no total.
  SampleReceipt torn = receipts[19];
  // Four lines keep the garage, the title, the entry and the exit. The charge is the sixth line
  // and is lost, so date, merchant and type can still be read but no amount.
  torn.lines.resize(4);
  scratch.Write("torn.pdf", samples::TextPdf(torn));
  scratch.Write("notes.txt", "Total 12.00\n");

  const std::string header = "Date,Amount,Description,Type,File,Confidence\r\n";
  const std::string folio = "2026-03-12,697.32,Hyatt Regency Chicago,Room,folio.pdf,high\r\n";
  const std::string dinner =
      "2026-03-09,183.45,Gibson's Bar & Steakhouse,Dinner(+Tip),dinner.png,high\r\n";
  e2e::CommandRun run = RunReceipt(scratch, {"folio.pdf", "dinner.png"});
  if (run.errors.find("language data") != std::string::npos) GTEST_SKIP() << run.errors;
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, header + folio + dinner);
  EXPECT_EQ(run.errors, "");

  // One bad receipt doesn't stop the rest: each file gets its line in the order given, the
  // unreadable ones with empty fields and type Other, and the status becomes 1.
  run = RunReceipt(scratch, {"folio.pdf", "torn.pdf", "notes.txt", "gone.pdf"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, header + folio +
                            "2026-02-26,,Logan Central Parking,Parking/Tolls,torn.pdf,low\r\n" +
                            ",,,Other,notes.txt,low\r\n" + ",,,Other,gone.pdf,low\r\n");
  EXPECT_EQ(run.errors,
            "tripex-receipt: torn.pdf: no total found\n"
            "tripex-receipt: cannot read notes.txt: it is no PDF and no picture (PNG, JPEG, TIFF) "
            "that can be read\n"
            "tripex-receipt: cannot read gone.pdf: No such file or directory\n");

  // A FIFO is refused at once, not waited on; a folder the same.
  ASSERT_EQ(mkfifo(scratch.Path("pipe.pdf").c_str(), 0600), 0);
  run = RunReceipt(scratch, {"pipe.pdf"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, header + ",,,Other,pipe.pdf,low\r\n");
  EXPECT_EQ(run.errors, "tripex-receipt: cannot read pipe.pdf: Not a regular file\n");
}

TEST(ReceiptCommandTest, WritesTheOutputFileItIsGivenAndRefusesBadUse) {
  e2e::Scratch scratch;
  scratch.Write("folio.pdf", samples::TextPdf(samples::SampleReceipts()[0]));
  scratch.Write("old.csv", "old lines\n");
  // The file exists already, so this also shows that its old content is replaced and not added to.
  e2e::CommandRun run = RunReceipt(scratch, {"--output", "old.csv", "folio.pdf"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(scratch.Read("old.csv"),
            "Date,Amount,Description,Type,File,Confidence\r\n"
            "2026-03-12,697.32,Hyatt Regency Chicago,Room,folio.pdf,high\r\n");

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 stands for a wrong command line, 1 for an output file that is refused or can't be
  // written. 12340001.EXP isn't in the scratch folder, so it is refused for its name and not
  // because it exists.
  const Case cases[] = {
      {{}, 2, "usage: tripex-receipt FILE... [--output FILE.csv]\n"},
      {{"--output"}, 2, "tripex-receipt: unknown option or missing value: --output\n"},
      {{"--fast", "folio.pdf"}, 2, "tripex-receipt: unknown option or missing value: --fast\n"},
      {{"--output", "folio.pdf", "folio.pdf"},
       1,
       "tripex-receipt: will not write over folio.pdf: it is one of the receipts\n"},
      {{"--output", "12340001.EXP", "folio.pdf"},
       1,
       "tripex-receipt: will not write over 12340001.EXP: it is a file tripex keeps\n"},
      {{"--output", "missing/lines.csv", "folio.pdf"},
       1,
       "tripex-receipt: cannot write missing/lines.csv: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    // The names are taken before each run to show that a refused command leaves no new file
    // behind, not even a partial one.
    const std::vector<std::string> before = scratch.Names();
    run = RunReceipt(scratch, c.args);
    EXPECT_EQ(run.exit_status, c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(run.errors, c.message) << testing::PrintToString(c.args);
    EXPECT_EQ(run.output, "") << testing::PrintToString(c.args);
    EXPECT_EQ(scratch.Names(), before) << testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace tripex
