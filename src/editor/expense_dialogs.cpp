#include "editor/expense_dialogs.h"

#include <cstdint>
#include <vector>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "ui/form_dialog.h"

namespace tripex {

namespace {

constexpr int kAmountColumn = 4;
constexpr int kCurrencyFieldWidth = 25;

constexpr std::int64_t kLowestAmount7 = -99999;   // "-999.99"
constexpr std::int64_t kHighestAmount7 = 999999;  // "9999.99"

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
    if (ItemMiles(line).size() < kMilesWidth || ItemType(line) != 'M') continue;
    const std::int64_t miles = IntegerValue(ItemMiles(line));
    if (miles <= 0) continue;
    const std::int64_t cents = miles * state.CentsPerMile / 10;
    // An amount the column cannot hold would be stored cut: keep the old one.
    if (cents < kLowestAmount7 || cents > kHighestAmount7) continue;
    SetItemAmount(line, static_cast<std::int32_t>(cents));
  }
}

}  // namespace tripex
