#include "ui/form_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "platform/keys.h"
#include "platform/script_console.h"

namespace tripex {
namespace {

const std::vector<std::string> kCurrencyLabels{"Non US Amount", "Currency & Exchange Rate",
                                               "US Dollars"};
const std::vector<std::string> kMileageLabels{"Cents/Mile", "OD Start", "OD Stop", "Miles",
                                              "Exp Amount"};

std::string TextAt(const VideoMemory& video, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(video.Char(row, column + i)));
  return text;
}

struct FormRun {
  explicit FormRun(const std::string& keys, int current_column = 1, int cursor_row = 5)
      : console(ParseKeyNotation(keys)), tk(console) {
    tk.CurrentColumn = current_column;
    console.SetCursor(cursor_row, 33);
    currencies.Entries = {"EURO 1.1", "POUND 1.6", "YEN 130"};
  }

  bool Run() { return FormDialog(tk, labels, values, currencies, currency_index); }
  void RunOutOfKeys() { EXPECT_THROW(Run(), ScriptEnded); }
  const VideoMemory& Video() const { return console.Video(); }

  ScriptConsole console;
  Toolkit tk;
  std::vector<std::string> labels{"One", "Two", "Six"};
  std::vector<std::string> values{"aaa", "bbb", "ccc"};
  CurrencyList currencies;
  int currency_index = 1;
};

// A currency form on a given entry and amounts.
FormRun CurrencyForm(const std::string& keys, const std::string& entry,
                     const std::string& foreign = "0000000.00",
                     const std::string& dollars = "   0.00") {
  FormRun run(keys, 4);
  run.labels = kCurrencyLabels;
  run.currencies.Entries = {entry};
  run.values = {foreign, PadRight(entry, 25), dollars};
  return run;
}

FormRun MileageForm(const std::string& keys, const std::string& rate = "275") {
  FormRun run(keys, 3);
  run.labels = kMileageLabels;
  run.values = {rate, std::string(7, ' '), std::string(7, ' '), "    ", "   0.00"};
  return run;
}

TEST(FormDialogTest, PlacedBelowOrAboveTheCursorRow) {
  struct Case {
    int cursor_row;
    int fields;
    int top;
  };
  const std::vector<Case> cases{{5, 3, 6},   {18, 3, 19}, {21, 3, 16},
                                {22, 3, 17}, {14, 10, 2}, {13, 11, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor_row);
    FormRun run("", 1, c.cursor_row);
    run.labels.assign(c.fields, "Lab");
    run.values.assign(c.fields, "val");
    run.RunOutOfKeys();
    const int bottom = c.top + c.fields + 1;
    // Labels and values of three characters: the frame spans columns 35 to 45.
    EXPECT_EQ(run.Video().Char(c.top, 35), 214);
    EXPECT_EQ(run.Video().Char(c.top, 45), 183);
    // A title wider than the box is cut at its border.
    EXPECT_EQ(TextAt(run.Video(), c.top, 37, 8), "F5=Save ");
    EXPECT_EQ(run.Video().Char(c.top, 46), ' ');
    EXPECT_EQ(run.Video().Char(bottom, 35), 211);
    EXPECT_EQ(run.Video().Char(c.top + 1, 35), 186);
    EXPECT_EQ(run.Video().Char(c.top - 1, 35), ' ');
    EXPECT_EQ(run.Video().Char(bottom + 1, 35), ' ');
    EXPECT_EQ(TextAt(run.Video(), c.top + 1, 36, 5), "Lab: ");
    EXPECT_EQ(TextAt(run.Video(), bottom - 1, 36, 8), "Lab: val");
    EXPECT_EQ(run.console.CursorRow(), c.top + 1);
    EXPECT_EQ(run.console.CursorColumn(), 41);
  }
}

TEST(FormDialogTest, CurrencyFormLayout) {
  FormRun run = CurrencyForm("", "POUND 1.6");
  run.console.SetCursor(5, 70);
  run.RunOutOfKeys();
  const VideoMemory& video = run.Video();
  EXPECT_EQ(video.Char(6, 14), 214);
  EXPECT_EQ(video.Char(6, 67), 183);
  EXPECT_EQ(video.Char(10, 67), 189);
  EXPECT_EQ(video.Char(6, 13), ' ');
  EXPECT_EQ(TextAt(video, 6, 16, 14), "F5=Save or Esc");
  EXPECT_EQ(video.Attr(6, 16), run.tk.Colours.normal);
  EXPECT_EQ(TextAt(video, 7, 26, 15), "Non US Amount: ");
  EXPECT_EQ(TextAt(video, 8, 15, 26), "Currency & Exchange Rate: ");
  EXPECT_EQ(TextAt(video, 9, 29, 12), "US Dollars: ");
  EXPECT_EQ(video.Attr(8, 38), run.tk.Colours.normal);
  EXPECT_EQ(TextAt(video, 8, 41, 25), PadRight("POUND 1.6", 25));
  EXPECT_EQ(video.Attr(8, 41), run.tk.Colours.highlight);
  EXPECT_EQ(TextAt(video, 9, 41, 7), "   0.00");
  // The first field is being edited, in the normal attribute.
  EXPECT_EQ(TextAt(video, 7, 41, 10), "0000000.00");
  EXPECT_EQ(video.Attr(7, 41), run.tk.Colours.normal);
}

TEST(FormDialogTest, MileageFormLayout) {
  FormRun run = MileageForm("");
  run.RunOutOfKeys();
  const VideoMemory& video = run.Video();
  EXPECT_EQ(video.Char(6, 30), 214);
  EXPECT_EQ(video.Char(6, 51), 183);
  EXPECT_EQ(video.Char(12, 30), 211);
  EXPECT_EQ(TextAt(video, 7, 31, 12), "Cents/Mile: ");
  EXPECT_EQ(TextAt(video, 11, 31, 12), "Exp Amount: ");
  EXPECT_EQ(TextAt(video, 10, 36, 7), "Miles: ");
  EXPECT_EQ(TextAt(video, 11, 43, 7), "   0.00");
  EXPECT_EQ(video.Attr(11, 43), run.tk.Colours.highlight);
}

TEST(FormDialogTest, PutsTheScreenBack) {
  FormRun run("<Esc>");
  for (int column = 1; column <= 80; ++column) run.console.Video().Char(7, column) = 'x';
  const VideoMemory before = run.console.Video();
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(
      std::equal(before.Bytes(), before.Bytes() + VideoMemory::kBytes, run.Video().Bytes()));
  EXPECT_TRUE(run.tk.ScreenSave.empty());
}

TEST(FormDialogTest, FieldMovesAndEndings) {
  struct Case {
    std::string keys;
    bool saved;
    std::vector<std::string> values;
  };
  const std::vector<Case> cases{
      {"X<F5>", true, {"Xaa", "bbb", "ccc"}},
      {"<Enter><Enter><Enter>X<F5>", true, {"Xaa", "bbb", "ccc"}},
      {"<Down><Down><Down>X<F5>", true, {"Xaa", "bbb", "ccc"}},
      {"<Up>X<F5>", true, {"aaa", "bbb", "Xcc"}},
      {"<Down>X<Up>Y<F5>", true, {"Yaa", "Xbb", "ccc"}},
      {"<F10>X<F5>", true, {"Xaa", "bbb", "ccc"}},  // F10 stays on the field
      {"X<Enter>Y<F5>", true, {"Xaa", "Ybb", "ccc"}},
      {"X<Enter>Y<Esc>", false, {"Xaa", "bbb", "ccc"}},
      {"<Esc>", false, {"aaa", "bbb", "ccc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FormRun run(c.keys);
    run.tk.KeyCode = 72;  // a stale key must not move the form
    EXPECT_EQ(run.Run(), c.saved);
    EXPECT_EQ(run.values, c.values);
    EXPECT_EQ(run.tk.KeyCode, c.saved ? 63 : 27);
    EXPECT_TRUE(run.console.ScriptDone());
  }
}

TEST(FormDialogTest, ConvertsWithTheExactRate) {
  struct Case {
    std::string entry;
    std::string foreign;
    std::string dollars;
  };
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
    FormRun run = CurrencyForm("<Down><F5>", c.entry, c.foreign);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.values[0], c.foreign);
    EXPECT_EQ(run.values[2], c.dollars);
  }
}

TEST(FormDialogTest, ConvertsBackWhenTheForeignAmountIsZero) {
  struct Case {
    std::string entry;
    std::string dollars;
    std::string foreign;
  };
  const std::vector<Case> cases{
      {"POUND 1.6", "  12.34", "     19.74"},
      {"YEN 130", "9999.99", "1299998.70"},
      {"DIME .1", "   0.30", "       .03"},
      {"LIRA 3", " -12.34", "    -37.02"},
      {"LIRA 3", "    .-5", "      -.15"},
      {"BIG 1300", "9999.99", "0000000.00"},  // too large: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry + c.dollars);
    FormRun run = CurrencyForm("<Down><F5>", c.entry, "0000000.00", c.dollars);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.values[0], c.foreign);
    EXPECT_EQ(run.values[2], c.dollars);
  }
}

TEST(FormDialogTest, TypedForeignAmountIsConverted) {
  FormRun run = CurrencyForm("160.00<Enter><F5>", "POUND 1.6");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[0], "    160.00");
  EXPECT_EQ(run.values[2], " 100.00");
}

TEST(FormDialogTest, TypedDollarsAreConvertedBack) {
  FormRun run = CurrencyForm("<Up>  10.00<F5>", "LIRA 3");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[2], "  10.00");
  EXPECT_EQ(run.values[0], "     30.00");
}

TEST(FormDialogTest, ChoosingAnotherCurrencyRecomputes) {
  FormRun run("<Down><Enter><Down><Enter><F5>", 4);
  run.labels = kCurrencyLabels;
  run.values = {"    160.00", PadRight("EURO 1.1", 25), "   0.00"};
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[1], PadRight("POUND 1.6", 25));
  EXPECT_EQ(run.values[2], " 100.00");
  EXPECT_EQ(run.currency_index, 2);

  FormRun back("<Down><Enter><Up><Enter><F5>", 4);
  back.labels = kCurrencyLabels;
  back.values = {"0000000.00", PadRight("EURO 1.1", 25), "  10.00"};
  EXPECT_TRUE(back.Run());
  EXPECT_EQ(back.values[1], PadRight("YEN 130", 25));
  EXPECT_EQ(back.values[0], "   1300.00");
  EXPECT_EQ(back.currency_index, 3);
}

TEST(FormDialogTest, CurrencyFieldKeys) {
  struct Case {
    std::string keys;
    bool saved;
    std::string currency;
    int count;
    bool f5_waiting;
  };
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
    FormRun run(c.keys, 4);
    run.labels = kCurrencyLabels;
    run.values = {"0000000.00", PadRight("EURO 1.1", 25), "   0.00"};
    EXPECT_EQ(run.Run(), c.saved);
    EXPECT_EQ(run.values[1], PadRight(c.currency, 25));
    EXPECT_EQ(run.currencies.Count(), c.count);
    EXPECT_EQ(run.console.KeyWaiting(), c.f5_waiting);
    EXPECT_TRUE(run.console.ScriptDone());
  }
}

TEST(FormDialogTest, RateOfALongEntryComesFromTheWholeEntry) {
  const std::string entry = "A RATHER LONG CURRENCY NAME 2.5";
  FormRun run = CurrencyForm("<Down><Enter><F5>", entry, "     25.00");
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.values[1], entry.substr(0, 25));
  EXPECT_EQ(run.values[2], "  10.00");
}

TEST(FormDialogTest, MileageFromOdometerReadings) {
  FormRun run = MileageForm("<Down>100<Enter>140<Enter>");
  run.RunOutOfKeys();
  EXPECT_EQ(run.values[3], "  40");
  EXPECT_EQ(run.values[4], "  11.00");
  EXPECT_EQ(run.console.CursorRow(), 11);  // on "Exp Amount"
  EXPECT_EQ(run.console.CursorColumn(), 43);
  EXPECT_EQ(TextAt(run.Video(), 10, 43, 4), "  40");

  FormRun saved = MileageForm("<Down>100<Enter>140<Enter><F5>");
  EXPECT_TRUE(saved.Run());
  EXPECT_EQ(saved.values[3], "  40");
  EXPECT_EQ(saved.values[4], "  11.00");
}

TEST(FormDialogTest, MileageRecalculation) {
  struct Case {
    std::string rate;
    std::string keys;
    std::string miles;
    std::string amount;
    int beeps;
  };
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

TEST(FormDialogTest, CurrencyRateOfAnEntry) {
  struct Case {
    std::string entry;
    double rate;
  };
  const std::vector<Case> cases{
      {"POUND 1.6", 1.6},    {"YEN 130", 130}, {"LIRA 3", 3}, {"PESO .5", 0.5},
      {"  X 1.25   ", 1.25}, {"NAME ONLY", 0}, {"", 0},       {"A12 B 3", 12},
      {"RATE 2.5X", 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_DOUBLE_EQ(CurrencyRate(c.entry), c.rate);
  }
}

}  // namespace
}  // namespace tripex
