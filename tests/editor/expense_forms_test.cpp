// The currency and mileage forms' recalculations, run in the form dialog as
// the grid's dialogs run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "editor/expense_dialogs.h"
#include "platform/keys.h"
#include "platform/script_console.h"
#include "ui/form_dialog.h"
#include "ui/ui_test_support.h"

namespace tripex {
namespace {

// Labels and values are matched by position, so values[0] is the foreign amount, values[1] the
// currency and values[2] the dollars; in the mileage form, values[3] is the miles and values[4]
// the amount.
const std::vector<std::string> kCurrencyLabels{"Non US Amount", "Currency & Exchange Rate",
                                               "US Dollars"};
const std::vector<std::string> kMileageLabels{"Cents/Mile", "OD Start", "OD Stop", "Miles",
                                              "Exp Amount"};

using ui_test::TextAt;

enum class FormKind { kCurrency, kMileage };

// A form with the actions of its kind.
struct FormRun {
  // The starting values fit the currency form; MileageForm replaces them with five of its own.
  FormRun(const std::string& keys, FormKind form_kind)
      : console(ParseKeyNotation(keys)), tk(console), kind(form_kind) {
    console.SetCursor(5, 33);
    labels = kind == FormKind::kCurrency ? kCurrencyLabels : kMileageLabels;
    values = {"0000000.00", PadRight("EURO 1.1", 25), "   0.00"};
    currencies.Entries = {"EURO 1.1", "POUND 1.6", "YEN 130"};
  }

  // The actions are built here, not in the constructor, so a test can change the currencies, index
  // and values first. The dialog edits the values in place and gives true for F5, false for Esc.
  bool Run() {
    const FormActions actions = kind == FormKind::kCurrency
                                    ? CurrencyFormActions(tk, currencies, currency_index)
                                    : MileageFormActions(tk);
    return FormDialog(tk, labels, values, actions);
  }
  // For scripts without F5 or Esc: the exception ends the form in mid-use, and the values and
  // screen stay as the last key left them.
  void RunOutOfKeys() { EXPECT_THROW(Run(), ScriptEnded); }
  const VideoMemory& Video() const { return console.Video(); }

  ScriptConsole console;
  Toolkit tk;
  FormKind kind;
  std::vector<std::string> labels;
  std::vector<std::string> values;
  CurrencyList currencies;
  int currency_index = 1;
};

// A currency form on a given entry and amounts.
FormRun CurrencyForm(const std::string& keys, const std::string& entry,
                     const std::string& foreign = "0000000.00",
                     const std::string& dollars = "   0.00") {
  FormRun run(keys, FormKind::kCurrency);
  // The list is cut to this one entry, so the starting index of 1 always points at it.
  run.currencies.Entries = {entry};
  run.values = {foreign, PadRight(entry, 25), dollars};
  return run;
}

FormRun MileageForm(const std::string& keys, const std::string& rate = "275") {
  FormRun run(keys, FormKind::kMileage);
  // The odometer fields are seven blanks each and the miles four; a blank reading is different
  // from a typed 0.
  run.values = {rate, std::string(7, ' '), std::string(7, ' '), "    ", "   0.00"};
  return run;
}

TEST(ExpenseFormTest, ConvertsWithTheExactRate) {
  struct Case {
    std::string entry;
    std::string foreign;
    std::string dollars;
  };
  // Dollars are the foreign amount divided by the rate, cut to whole cents: 1000.00 / 130 is
  // 7.692, giving 7.69, and -1.00 / 20.5 is -0.0487, giving -.04 where rounding would give -.05. A
  // result wider than seven characters, a missing rate or a zero rate leaves the dollars alone.
  const std::vector<Case> cases{
      {"POUND 1.6", "    160.00", " 100.00"},
      {"EURO 1.1", "    110.00", " 100.00"},
      {"DIME .1", "      0.30", "   3.00"},
      {"X 0.7", "      7.00", "  10.00"},
      {"YEN 130", "   1000.00", "   7.69"},  // cut, not rounded
      {"LIRA 3", "     10.00", "   3.33"},   // a one-digit rate at the very end
      {"PESO 20.5", "     -1.00", "   -.04"},
      {"DOLLAR 1", "9999999.99", "   0.00"},   // too large for the field: unchanged
      {"NAME ONLY", "    160.00", "   0.00"},  // no rate: no conversion
      {"ZERO 0", "    160.00", "   0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Nothing is typed: Down and F5 alone must make the form convert the values it was opened
    // with.
    FormRun run = CurrencyForm("<Down><F5>", c.entry, c.foreign);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.values[0], c.foreign);
    EXPECT_EQ(run.values[2], c.dollars);
  }
}

TEST(ExpenseFormTest, ConvertsBackWhenTheForeignAmountIsZero) {
  struct Case {
    std::string entry;
    std::string dollars;
    std::string foreign;
  };
  // The other way multiplies by the rate and cuts: 12.34 * 1.6 is 19.744, giving 19.74. The odd
  // text ".-5" counts as -0.05, so three times that is -.15. 9999.99 * 1300 is 12999987.00, eleven
  // characters for a field of ten.
  const std::vector<Case> cases{
      {"POUND 1.6", "  12.34", "     19.74"},
      {"YEN 130", "9999.99", "1299998.70"},
      {"DIME .1", "   0.30", "       .03"},
      {"LIRA 3", " -12.34", "    -37.02"},
      {"LIRA 3", "    .-5", "      -.15"},
      {"BIG 1300", "9999.99", "0000000.00"},  // too large: unchanged
  };
  for (const Case& c : cases) {
    // LIRA 3 occurs twice, so the trace needs the dollars too.
    SCOPED_TRACE(c.entry + c.dollars);
    FormRun run = CurrencyForm("<Down><F5>", c.entry, "0000000.00", c.dollars);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.values[0], c.foreign);
    EXPECT_EQ(run.values[2], c.dollars);
  }
}

TEST(ExpenseFormTest, TypedForeignAmountIsConverted) {
  FormRun run = CurrencyForm("160.00<Enter><F5>", "POUND 1.6");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[0], "    160.00");
  EXPECT_EQ(run.values[2], " 100.00");
}

TEST(ExpenseFormTest, TypedDollarsAreConvertedBack) {
  // Up from the first field wraps to the last one, US Dollars. F5 pressed while still in that
  // field must convert as well: 10.00 * 3 is 30.00.
  FormRun run = CurrencyForm("<Up>  10.00<F5>", "LIRA 3");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[2], "  10.00");
  EXPECT_EQ(run.values[0], "     30.00");
}

TEST(ExpenseFormTest, ChoosingAnotherCurrencyRecomputes) {
  // The foreign amount is not zero, so it stays and the dollars follow the new rate: 160.00 / 1.6
  // is 100.00.
  FormRun run("<Down><Enter><Down><Enter><F5>", FormKind::kCurrency);
  run.values = {"    160.00", PadRight("EURO 1.1", 25), "   0.00"};
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[1], PadRight("POUND 1.6", 25));
  EXPECT_EQ(run.values[2], " 100.00");
  EXPECT_EQ(run.currency_index, 2);

  // Here the foreign amount is zero, so the dollars stay instead: Up wraps from EURO to YEN, and
  // 10.00 * 130 is 1300.00.
  FormRun back("<Down><Enter><Up><Enter><F5>", FormKind::kCurrency);
  back.values = {"0000000.00", PadRight("EURO 1.1", 25), "  10.00"};
  EXPECT_TRUE(back.Run());
  EXPECT_EQ(back.values[1], PadRight("YEN 130", 25));
  EXPECT_EQ(back.values[0], "   1300.00");
  EXPECT_EQ(back.currency_index, 3);
}

TEST(ExpenseFormTest, CurrencyFieldKeys) {
  struct Case {
    std::string keys;
    bool saved;
    std::string currency;
    int count;
    bool f5_waiting;
  };
  // The letter y opens the list but does not jump to YEN: the bar is still on EURO, so Down
  // reaches POUND. In the F2 case "aud" overwrites "EUR" and five Dels remove the remaining "O
  // 1.1"; the first Enter accepts the text and the second picks it, with the count still 3 because
  // an entry was changed, not added.
  const std::vector<Case> cases{
      {"<Down><Esc>", false, "EURO 1.1", 3, false},              // Esc without the list
      {"<Down><Down><F5>", true, "EURO 1.1", 3, false},          // Down passes the field
      {"<Down><Left><F5>", true, "EURO 1.1", 3, false},          // stays on the field
      {"<Down>y<Down><F5>", true, "POUND 1.6", 3, true},         // a letter opens the list
      {"<Down><Ins>zar 9<Enter><F5>", true, "ZAR 9", 4, false},  // Ins adds at once
      {"<Down><F2>aud<Del><Del><Del><Del><Del><Enter><Enter><F5>", true, "AUD", 3, false},
      {"<Down><Right><Down><Enter><F5>", true, "POUND 1.6", 3, false},
      {"<Down><Enter><Down><Esc>", false, "EURO 1.1", 3, false},  // Esc in the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FormRun run(c.keys, FormKind::kCurrency);
    run.values = {"0000000.00", PadRight("EURO 1.1", 25), "   0.00"};
    EXPECT_EQ(run.Run(), c.saved);
    EXPECT_EQ(run.values[1], PadRight(c.currency, 25));
    EXPECT_EQ(run.currencies.Count(), c.count);
    EXPECT_TRUE(run.console.ScriptDone());
    // The F5 left for the grid, or none: the script has no key left to give.
    if (c.f5_waiting) {
      EXPECT_EQ(run.console.PollKey(), kKeyF5);
    } else {
      EXPECT_THROW(run.console.PollKey(), ScriptEnded);
    }
  }
}

TEST(ExpenseFormTest, RateOfALongEntryComesFromTheWholeEntry) {
  // The field holds 25 characters and cuts the entry after "NA", losing the 2.5. The rate must
  // come from the list: 25.00 / 2.5 is 10.00.
  const std::string entry = "A RATHER LONG CURRENCY NAME 2.5";
  FormRun run = CurrencyForm("<Down><Enter><F5>", entry, "     25.00");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[1], entry.substr(0, 25));
  EXPECT_EQ(run.values[2], "  10.00");
}

TEST(ExpenseFormTest, MileageFromOdometerReadings) {
  FormRun run = MileageForm("<Down>100<Enter>140<Enter>");
  run.RunOutOfKeys();
  EXPECT_EQ(run.values[3], "  40");
  EXPECT_EQ(run.values[4], "  11.00");
  // Enter on "OD Stop" passes over the Miles field, on row 10, because the readings have just
  // filled it.
  EXPECT_EQ(run.console.CursorRow(), 11);  // on "Exp Amount"
  EXPECT_EQ(run.console.CursorColumn(), 43);
  EXPECT_EQ(TextAt(run.Video(), 10, 43, 4), "  40");

  FormRun saved = MileageForm("<Down>100<Enter>140<Enter><F5>");
  EXPECT_TRUE(saved.Run());
  EXPECT_EQ(saved.values[3], "  40");
  EXPECT_EQ(saved.values[4], "  11.00");
}

TEST(ExpenseFormTest, MileageRecalculation) {
  struct Case {
    std::string rate;
    std::string keys;
    std::string miles;
    std::string amount;
    int beeps;
  };
  // Miles times rate, cut to cents: 9999 * 999 tenths of a cent is 9989.001, giving 9989.00.
  // Readings 1 and 20000 make 19999 miles, too many for four characters, so the form beeps and
  // fills nothing. At rate 12345 the typed miles stay and just the amount is refused. Up twice
  // from the first field wraps to Exp Amount and then Miles, where F5 or a further Up both bring
  // the amount up to date.
  const std::vector<Case> cases{
      {"275", "<Down>140<Enter>100<Enter><F5>", "    ", "   0.00", 0},   // stop not past start
      {"275", "<Down><Down><Down>50<Enter><F5>", "50  ", "  13.75", 0},  // miles by hand
      {"275", "<Down>1<Enter>20000<Enter><F5>", "    ", "   0.00", 1},   // miles too many
      {"999", "<Down><Down><Down>9999<Enter><F5>", "9999", "9989.00", 0},
      {"12345", "<Down><Down><Down>9999<Enter><F5>", "9999", "   0.00", 1},  // too large
      {"300", "<Up><Up>25<F5>", "25  ", "   7.50", 0},
      {"300", "<Up><Up>25<Up><F5>", "25  ", "   7.50", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate + " " + c.keys);
    FormRun run = MileageForm(c.keys, c.rate);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.values[3], c.miles);
    EXPECT_EQ(run.values[4], c.amount);
    EXPECT_EQ(run.console.Beeps(), c.beeps);
  }
}

}  // namespace
}  // namespace tripex
