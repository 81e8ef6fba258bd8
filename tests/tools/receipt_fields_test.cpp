// The fields of a statement line from a receipt's words, on receipts of a
// few lines written here: which line is the total, which date is the
// receipt's, what type and merchant the words give, and when a field is
// doubtful or missing.
#include "tools/receipt_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/text_helpers.h"

namespace tripex {
namespace {

ReceiptFields Read(const std::string& text) {
  return ReadReceiptFields(PlainReceiptLines(text));
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ReceiptTotalTest, ShouldTakeTheLargestLabelledTotalAndNeverAPartOfIt) {
  struct Case {
    const char* text;
    const char* amount;  // empty: no total
  };
  const Case cases[] = {
      {"Total 54.00", "54.00"},
      {"Subtotal 50.00\nTax 4.00\nTip 9.00\nTotal 63.00", "63.00"},
      {"TOTAL    $1,234.56", "1234.56"},
      {"Amount due: EUR 1.234,56", "1234.56"},
      {"Total EUR 12,50", "12.50"},
      {"Balance due 2,016.13 USD", "2016.13"},
      {"Amount charged 48.00", "48.00"},
      {"Total charges 745.50\nPayment -745.50\nBalance 0.00", "745.50"},
      {"Total fare 356.00\nTotal amount 412.80", "412.80"},
      {"Total (incl. tax) 20.00", "20.00"},
      // OCR reads an O for a zero in a word.
      {"T0TAL 12.00", "12.00"},
      // The last amount of the line: the rate before it is no total.
      {"Total 2 x 10.00 20.00", "20.00"},
      {"Subtotal 50.00", ""},
      {"Sub-total 50.00\nSub total 50.00", ""},
      {"Tax total 4.00\nTip 9.00\nTotal tax 4.00", ""},
      {"Fare 38.50\nCash 40.00", ""},
      // A rate, a time and a date are not amounts.
      {"Total 8.25%", ""},
      {"Total 12:45", ""},
      {"Total 09.03.26", ""},
      {"Total 1,23.45", ""},
      {"Total 12.5", ""},
  };
  for (const Case& c : cases) {
    const ReceiptFields fields = Read(std::string("Corner Cafe\n") + c.text);
    EXPECT_EQ(fields.amount, c.amount) << c.text;
    EXPECT_EQ(Has(fields.missing, "total"), std::string(c.amount).empty()) << c.text;
  }
}

TEST(ReceiptDateTest, ShouldReadEveryFormAndPreferTheLabelledDate) {
  struct Case {
    const char* text;
    const char* date;  // empty: none
  };
  const Case cases[] = {
      {"03/09/2026", "2026-03-09"},
      {"2026-03-09", "2026-03-09"},
      {"9 Mar 2026", "2026-03-09"},
      {"09-MAR-2026", "2026-03-09"},
      {"9 March 2026", "2026-03-09"},
      {"March 9, 2026", "2026-03-09"},
      {"Mar 9 2026", "2026-03-09"},
      {"Sept. 30, 2026", "2026-09-30"},
      // Dotted dates are day first; slashed ones only when the day shows it.
      {"09.03.2026", "2026-03-09"},
      {"23/03/2026", "2026-03-23"},
      {"03/23/2026", "2026-03-23"},
      {"3/9/26", "2026-03-09"},
      {"09.03.99", "1999-03-09"},
      // No such day: the next date is the receipt's.
      {"02/30/2026 02/28/2026", "2026-02-28"},
      {"29.02.2026 2028-02-29", "2028-02-29"},
      // The date a label names comes before the first one printed.
      {"Arrival: 03/08/2026\nDeparture: 03/12/2026", "2026-03-12"},
      {"Flight 03/20/2026\nDate of issue: 02/20/2026", "2026-02-20"},
      {"Arrival 03/08/2026 Departure 03/12/2026", "2026-03-12"},
      {"Check-in 03/08/2026", "2026-03-08"},
      {"Ticket 2026-13-01", ""},
      {"Phone 312/555/0199", ""},
      {"Order 1234567", ""},
  };
  for (const Case& c : cases) {
    const ReceiptFields fields = Read(std::string("Corner Cafe\nTotal 5.00\n") + c.text);
    EXPECT_EQ(fields.date, c.date) << c.text;
    EXPECT_EQ(Has(fields.missing, "date"), std::string(c.date).empty()) << c.text;
  }
}

TEST(ReceiptTypeTest, ShouldTakeTheTypeFromTheReceiptsWordsAndAMealFromItsTime) {
  struct Case {
    const char* text;
    const char* type;
  };
  const Case cases[] = {
      {"GUEST FOLIO\nBreakfast 12.00\nParking 20.00", "Room"},
      {"Grand Hotel\nRoom charge 149.00", "Room"},
      {"Yellow Cab\nFare 38.50\nTolls 2.00", "Cab(+Tip)"},
      {"Ride with Sam\nTrip 12.00", "Cab(+Tip)"},
      {"Loop Garage\nParking 32.00", "Parking/Tolls"},
      {"ELECTRONIC TICKET RECEIPT\nFlight SK 943\nFare 356.00", "Fares(Air etc)"},
      {"Boarding pass", "Fares(Air etc)"},
      {"Business lunch 2 covers", "Lunch(+Tip)"},
      {"Room service breakfast", "Breakfast(+Tip)"},
      {"Corner Cafe\n7:45 AM\nTip 2.00", "Breakfast(+Tip)"},
      {"Corner Cafe\n12:30\nTip 2.00", "Lunch(+Tip)"},
      {"Corner Cafe\n3:59 PM", "Lunch(+Tip)"},
      {"Corner Cafe\n4:00 PM", "Dinner(+Tip)"},
      {"Corner Cafe\n19:48:10", "Dinner(+Tip)"},
      {"Corner Cafe\n12:15 AM", "Dinner(+Tip)"},
      {"Table 4 Server Ann", "Dinner(+Tip)"},
      {"Office Depot\nPaper 12.00", "Other"},
      // A word inside another word is no word of the receipt's.
      {"Cabinet maker\nScabbard", "Other"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeName(Read(c.text).type), c.type) << c.text;
  }
}

TEST(ReceiptMerchantTest, ShouldTakeTheFirstLineThatIsANameCutTo33Characters) {
  struct Case {
    const char* text;
    const char* merchant;  // empty: none
  };
  const Case cases[] = {
      {"Hyatt Regency Chicago\n151 E Wacker Dr", "Hyatt Regency Chicago"},
      {"GUEST FOLIO\nHyatt Regency", "Hyatt Regency"},
      {"*** RECEIPT ***\n03/09/2026\n151 E Wacker Dr\nGibson's Bar & Steakhouse",
       "Gibson's Bar & Steakhouse"},
      {"www.example.com\nE-TICKET RECEIPT\nNordic   Skyways", "Nordic Skyways"},
      {"The Langham London, Portland Place W1B", "The Langham London, Portland Plac"},
      {"Café Élysée Champs-Élysées de Paris", "Café Élysée Champs-Élysées de Par"},
      {"12.00\n03/09/2026\n****4821", ""},
  };
  for (const Case& c : cases) {
    const ReceiptFields fields = Read(c.text);
    EXPECT_EQ(fields.description, c.merchant) << c.text;
    EXPECT_EQ(Has(fields.missing, "merchant"), std::string(c.merchant).empty()) << c.text;
  }
}

TEST(ReceiptConfidenceTest, ShouldDoubtAFieldReadFromUnsureWordsOnly) {
  auto line = [](std::vector<std::pair<std::string, int>> words) {
    ReceiptLine line;
    for (auto& [text, confidence] : words) line.push_back({text, confidence});
    return line;
  };
  const std::vector<ReceiptLine> sure = {
      line({{"Corner", 95}, {"Cafe", 96}}), line({{"03/09/2026", 91}}),
      line({{"Tax", 30}, {"3:30", 20}}), line({{"Total", 90}, {"54.00", 88}})};
  EXPECT_TRUE(ReadReceiptFields(sure).Sure());

  std::vector<ReceiptLine> doubtful_total = sure;
  doubtful_total[3][1].confidence = kSureWordConfidence - 1;
  const ReceiptFields fields = ReadReceiptFields(doubtful_total);
  EXPECT_EQ(fields.amount, "54.00");
  EXPECT_EQ(fields.doubtful, std::vector<std::string>{"total"});
  EXPECT_TRUE(fields.missing.empty());
  EXPECT_FALSE(fields.Sure());

  std::vector<ReceiptLine> doubtful_date = sure;
  doubtful_date[1][0].confidence = 40;
  EXPECT_EQ(ReadReceiptFields(doubtful_date).doubtful, std::vector<std::string>{"date"});
}

// A PDF's text can hold a word of any length; the patterns still read the
// lines around it.
TEST(ReceiptFieldsTest, ShouldReadAroundAWordOfAnyLength) {
  const std::string endless(200'000, 'a');
  const ReceiptFields fields =
      Read("Corner Cafe " + endless + "\n1 mar" + endless + "\n12:" + std::string(200'000, '0') +
           "\nTotal 5.00 " + endless + "\n03/09/2026");
  EXPECT_EQ(fields.amount, "5.00");
  EXPECT_EQ(fields.date, "2026-03-09");
  EXPECT_EQ(fields.description, "Corner Cafe " + endless.substr(0, 21));

  // Bytes that are no UTF-8 are cut like the rest: the word at 64 bytes.
  const std::string stray(300, '\xa7');
  EXPECT_EQ(Read("Bar " + stray + "\nTotal 1.00").description, "Bar " + stray.substr(0, 64));
  EXPECT_EQ(Read(std::string("Bar") + std::string(200, ' ') + "\x80").description, "Bar \x80");
}

TEST(StatementCsvTest, ShouldWriteTheImportsColumnsQuotedWhereNeeded) {
  EXPECT_EQ(StatementCsvHeader(), "Date,Amount,Description,Type,File,Confidence\r\n");
  ReceiptFields fields =
      Read("Bar \"Zum Anker\", Hamburg\n09.03.2026 20:15\nTip 3.00\nTotal 45.10");
  EXPECT_EQ(StatementCsvLine(fields, "scans/anker, 2.jpg"),
            "2026-03-09,45.10,\"Bar \"\"Zum Anker\"\", Hamburg\",Dinner(+Tip),"
            "\"scans/anker, 2.jpg\",high\r\n");
  fields = Read("Loop Garage\nParking");
  EXPECT_EQ(StatementCsvLine(fields, "garage.png"),
            ",,Loop Garage,Parking/Tolls,garage.png,low\r\n");
}

}  // namespace
}  // namespace tripex
