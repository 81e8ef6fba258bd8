// The voucher screen: one week laid out on rows 1-24 and the key line on
// row 25. The print command copies rows 1 to the last voucher row back from
// the screen, so what is drawn here is also what is printed.
#include "voucher/voucher_screen.h"

#include <algorithm>

#include "data/text_helpers.h"

namespace tripex {

namespace {

constexpr int kLastVoucherRow = 24;
constexpr int kTotalAmountColumn = 73;
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kTotalWidth = 8;
constexpr std::string_view kDayNames = "SunMonTueWedThuFriSat";
constexpr std::string_view kKeyHelp = " N=Next Week       Esc=Exit  P=Print  ";

constexpr char kBoxVertical = '\xB3';     // │
constexpr char kBoxHorizontal = '\xC4';   // ─
constexpr char kBoxTopLeft = '\xDA';      // ┌
constexpr char kBoxTopRight = '\xBF';     // ┐
constexpr char kBoxBottomLeft = '\xC0';   // └
constexpr char kBoxBottomRight = '\xD9';  // ┘

int AmountColumn(int day) {
  return 8 * day + 9;
}

// A day's amount in its seven columns. One too wide for them (a week past
// 9999.99 a day) would run into the next day's: it shows as stars, and the
// Total column, one wider, gives the figure it adds up to.
std::string DayAmountText(std::int32_t cents) {
  std::string text = AmountText(cents);
  if (text.size() > kAmountWidth) text.assign(kAmountWidth, '*');
  return text;
}

// The total column ends the row at column 80. A total too wide for it moves
// left, as far as leaves a blank after the last day's amount: over Saturday's
// columns when Saturday has none, else columns 73-80 and no further. A total
// wider still shows as stars; the amount due box under the personal row has
// room for every figure.
void WriteTotal(Toolkit& tk, std::string text, int row, std::uint8_t attr, bool saturday_used) {
  const std::size_t room = saturday_used ? kTotalWidth : 81 - AmountColumn(7);
  if (text.size() > room) text.assign(kTotalWidth, '*');
  const int column = std::min(kTotalAmountColumn, 81 - static_cast<int>(text.size()));
  WriteText(tk, text, row, column, attr);
}

void WriteOutsideNote(Toolkit& tk, const WeekTable& table) {
  if (table.outside > 0) {
    WriteText(tk, "Outside Weeks: " + DecimalText(table.outside), 2, 1, kAdvanceAttr);
  }
}

void DrawKeyLine(Toolkit& tk, const TripState& state, int week_number, int week_count) {
  ShowStatusLine(tk, state.CurrentTripFile + ": " + DecimalText(week_number) + " of " +
                         DecimalText(week_count));
  std::string help(kKeyHelp);
  // Without a week only Esc does anything, so only Esc is offered.
  if (week_count == 0) help = std::string(19, ' ') + "Esc=Exit" + std::string(11, ' ');
  WriteText(tk, help + DateText(tk), 25, 23, tk.Colours.normal);
  for (int column : {24, 42, 43, 44, 52}) {
    if (week_count > 0 || (column >= 42 && column <= 44)) MarkHotLetter(tk, 25, column);
  }
  WriteText(tk, ClockText(tk), kClockRow, kClockColumn, tk.Colours.frame);
}

void DrawDayHeadings(Toolkit& tk, const VoucherWeek& week) {
  std::string date = week.sunday;
  for (int day = 1; day <= 7; ++day) {
    if (day > 1) date = StepDate(date, 1);
    WriteText(tk, date.substr(2, 2) + "/" + date.substr(4, 2), 1, 8 * day + 11, kVoucherAttr);
    WriteText(tk, kDayNames.substr(3 * (day - 1), 3), 2, 8 * day + 12, kVoucherAttr);
  }
  WriteText(tk, "Total", 1, 75, kVoucherAttr);
  WriteText(tk, "Personal", 2, 73, kVoucherAttr);
}

// The type rows from row 3 on; returns the row after the last one drawn.
int DrawTypeRows(Toolkit& tk, const VoucherView& view, const WeekTotals& totals) {
  int row = 3;
  for (int type = 1; type <= kTypeRows && type <= static_cast<int>(view.names.size()); ++type) {
    const auto& cells = totals.cells[type];
    const bool advance = type == kAdvanceRow;
    WriteText(tk, VoucherTypeName(view.names[type - 1]), row, 1, kVoucherAttr);
    bool used = false;
    for (int day = 1; day <= 7; ++day) {
      if (cells[day] > 0) {
        WriteText(tk, DayAmountText(cells[day]), row, AmountColumn(day), kVoucherAttr);
      } else if (cells[day] < 0) {
        WriteText(tk, DayAmountText(-cells[day]) + "c", row, AmountColumn(day),
                  advance ? kAdvanceAttr : tk.Colours.frame);
      }
      used = used || cells[day] != 0;
    }
    if (cells[kTotalColumn] != 0) {
      WriteTotal(tk, AmountText(cells[kTotalColumn]), row, advance ? kAdvanceAttr : kVoucherAttr,
                 cells[7] != 0);
    }
    if (used) {
      ++row;
    } else {
      WriteText(tk, std::string(80, ' '), row, 1, kVoucherAttr);
    }
  }
  return row;
}

// The amount due in its box, three rows from row on, ending at column 80.
void DrawAmountDue(Toolkit& tk, const WeekTotals& totals, int row) {
  const std::string label = totals.company_owed ? "Amount Due Company: " : "Amount Due Employee: ";
  const std::string middle =
      std::string(1, kBoxVertical) + label + AmountText(totals.amount_due) + kBoxVertical;
  const int width = static_cast<int>(middle.size());
  const int column = 81 - width;
  const std::string run(width - 2, kBoxHorizontal);
  WriteText(tk, kBoxTopLeft + run + kBoxTopRight, row, column, kAdvanceAttr);
  WriteText(tk, middle, row + 1, column, totals.company_owed ? kAdvanceAttr : kEmployeeAttr);
  WriteText(tk, kBoxBottomLeft + run + kBoxBottomRight, row + 2, column, kAdvanceAttr);
}

}  // namespace

std::string VoucherTypeName(const std::string& name) {
  std::string shown = name;
  if (auto bracket = shown.find('('); bracket != std::string::npos) shown.resize(bracket);
  if (auto equals = shown.find('='); equals != std::string::npos) shown.erase(0, equals + 1);
  return shown;
}

int DrawVoucherWeek(Toolkit& tk, const TripState& state, const VoucherView& view, int week_number,
                    const WeekTotals& totals) {
  const VoucherWeek& week = view.table.weeks[week_number - 1];
  ScrollUp(tk, 0, 1, 1, kLastVoucherRow, 80);
  DrawDayHeadings(tk, week);
  WriteOutsideNote(tk, view.table);

  int row = DrawTypeRows(tk, view, totals) + 1;
  WriteText(tk, "Total Pers", row, 1, kVoucherAttr);
  for (int column = 1; column <= kTotalColumn; ++column) {
    const std::int32_t sum = totals.personal[column];
    if (sum == 0) continue;
    const std::uint8_t attr = sum < 0 ? kAdvanceAttr : kVoucherAttr;
    if (column == kTotalColumn) {
      WriteTotal(tk, AmountText(sum), row, attr, totals.personal[7] != 0);
    } else {
      WriteText(tk, DayAmountText(sum), row, AmountColumn(column), attr);
    }
  }

  if (totals.residual != 0) {
    ++row;
    const std::string residual = "Residual From Prior Week: " + AmountText(totals.residual);
    WriteText(tk, residual, row, 80 - static_cast<int>(residual.size()), kAdvanceAttr);
  }

  DrawAmountDue(tk, totals, row + 1);
  row += 4;

  WriteText(tk, "Total Company", row, 1, tk.Colours.frame);
  for (int day = 1; day <= 7; ++day) {
    if (totals.company[day] != 0) {
      WriteText(tk, DayAmountText(totals.company[day]), row, AmountColumn(day), tk.Colours.frame);
    }
  }
  WriteTotal(tk, AmountText(totals.company[kTotalColumn]), row, tk.Colours.frame,
             totals.company[7] != 0);

  DrawKeyLine(tk, state, week_number, static_cast<int>(view.table.weeks.size()));
  return row;
}

void DrawEmptyVoucher(Toolkit& tk, const TripState& state, const VoucherView& view, int n) {
  ScrollUp(tk, 0, 1, 1, kLastVoucherRow, 80);
  WriteOutsideNote(tk, view.table);
  const std::string message =
      n == 0 ? "No Expense Items" : "No Expense Items In The Weeks Of " + DecimalText(view.year);
  WriteText(tk, message, 12, 41 - static_cast<int>(message.size()) / 2, kVoucherAttr);
  DrawKeyLine(tk, state, 0, 0);
}

}  // namespace tripex
