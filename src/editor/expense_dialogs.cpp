#include "editor/expense_dialogs.h"

#include <cstdint>
#include <vector>

#include "data/item_line.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "ui/form_dialog.h"

namespace tripex {

namespace {

constexpr int kAmountColumn = 4;
constexpr int kCurrencyFieldWidth = 25;

// Item line positions, 0-based.
constexpr std::size_t kTypeAt = 9;
constexpr std::size_t kAmountAt = 11;
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kMilesAt = 19;
constexpr std::size_t kMilesWidth = 4;

// The rate as the form shows it: three digits, or its plain decimal text
// when three digits cannot hold it (so that reading it back keeps it).
std::string RateText(int cents_per_mile) {
  if (cents_per_mile >= 0 && cents_per_mile <= 999) return ThreeDigits(cents_per_mile);
  return DecimalText(cents_per_mile);
}

}  // namespace

std::string CurrencyDialog(Toolkit& tk, TripState& state, const std::string& amount) {
  // The grid puts itself on the amount column first; the form's kind depends
  // on it, so the dialog makes sure of it too.
  tk.CurrentColumn = kAmountColumn;
  const CurrencyList& currencies = state.Currencies;
  const int index = state.CurrencyIndex;
  const std::string entry =
      index >= 1 && index <= currencies.Count() ? currencies.Entries[index - 1] : std::string();
  const std::vector<std::string> labels{"Non US Amount", "Currency & Exchange Rate", "US Dollars"};
  std::vector<std::string> values{"0000000.00", PadRight(entry, kCurrencyFieldWidth), amount};
  const bool saved = FormDialog(tk, labels, values, state.Currencies, state.CurrencyIndex);
  tk.FieldChanged = saved;
  if (!saved) return amount;
  state.TripChanged = true;
  return values[2];
}

std::string MileageDialog(Toolkit& tk, TripState& state, const std::string& amount,
                          const std::string& miles) {
  // On the amount column the form would turn into the currency form.
  const int column = tk.CurrentColumn;
  if (column == kAmountColumn) tk.CurrentColumn = kAmountColumn - 1;
  const std::vector<std::string> labels{"Cents/Mile", "OD Start", "OD Stop", "Miles", "Exp Amount"};
  std::vector<std::string> values{RateText(state.CentsPerMile), std::string(7, ' '),
                                  std::string(7, ' '), miles, amount};
  const bool saved = FormDialog(tk, labels, values, state.Currencies, state.CurrencyIndex);
  tk.CurrentColumn = column;
  tk.FieldChanged = saved;
  state.CentsPerMile = IntegerValue(values[0]);
  if (!saved) return amount + miles;
  return values[4] + values[3];
}

void RecalcMileage(TripState& state) {
  state.TripChanged = true;
  const int n = ListCount(state.ItemList);
  for (int i = 1; i <= n; ++i) {
    std::string& line = state.ItemList[i];
    if (line.size() < kMilesAt + kMilesWidth || line[kTypeAt] != 'M') continue;
    const std::int32_t miles = IntegerValue(std::string_view(line).substr(kMilesAt, kMilesWidth));
    if (miles <= 0) continue;
    const std::int64_t cents = MileageCents(miles, state.CentsPerMile);
    // An amount the column cannot hold would be stored cut: keep the old one.
    if (!FitsAmount7(cents)) continue;
    line.replace(kAmountAt, kAmountWidth,
                 FormatAmount7(static_cast<std::int32_t>(cents)).substr(0, kAmountWidth));
  }
}

}  // namespace tripex
