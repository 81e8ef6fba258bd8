// The grid's currency and mileage forms: what they show, their
// recalculations after each field, and the repricing of mileage items.
#include "editor/expense_dialogs.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "data/item_line.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "editor/list_browser.h"
#include "ui/pick_list.h"

namespace tripex {

namespace {

constexpr int kCurrencyFieldWidth = 25;
constexpr int kCurrencyField = 2;
constexpr int kMilesField = 4;

// The rate as the form shows it: three digits, or its plain decimal text
// when three digits cannot hold it (so that reading it back keeps it).
std::string RateText(int cents_per_mile) {
  if (cents_per_mile >= 0 && cents_per_mile <= 999) return ThreeDigits(cents_per_mile);
  return DecimalText(cents_per_mile);
}

// A result that does not fit its field leaves the field as it was.
void Store(Toolkit& tk, std::string& field, std::optional<std::int64_t> cents) {
  if (auto text = cents ? FitCents(*cents, field.size()) : std::nullopt) {
    field = *text;
  } else {
    tk.console.Beep();
  }
}

// The pick list's edits of the currency list, in the list's own order.
PickListActions CurrencyEdits(CurrencyList& list) {
  PickListActions actions;
  actions.can_add = [&list] { return !CurrencyListFull(list); };
  actions.add = [&list](const std::string& entry) { return AddCurrency(list, entry); };
  actions.change = [&list](int index, const std::string& entry) {
    return ChangeCurrency(list, index, entry);
  };
  actions.remove = [&list](int index) { RemoveCurrency(list, index); };
  return actions;
}

// The rate of the chosen currency. When the field shows a list entry cut to
// its width, the rate is read from the whole entry.
Decimal ChosenRate(const std::string& field, const CurrencyList& currencies, int index) {
  if (index >= 1 && index <= currencies.Count()) {
    const std::string& entry = currencies.Entries[index - 1];
    if (entry.size() > field.size() && entry.compare(0, field.size(), field) == 0) {
      return ReadRate(entry);
    }
  }
  return ReadRate(field);
}

// A typed foreign amount gives the dollars, typed dollars the foreign amount;
// a newly chosen currency converts whichever of the two is not zero.
void RecalcCurrencyForm(Toolkit& tk, std::vector<std::string>& values, int f,
                        const CurrencyList& currencies, int currency_index) {
  if (values.size() < 3) return;
  const Decimal rate = ChosenRate(values[kCurrencyField - 1], currencies, currency_index);
  if (rate.too_large || rate.units <= 0) return;
  std::string& foreign = values[0];
  std::string& dollars = values[2];
  const Decimal foreign_amount = ReadDecimal(foreign);
  const Decimal dollar_amount = ReadDecimal(dollars);
  if (foreign_amount.too_large || dollar_amount.too_large) return;
  const bool changed = tk.FieldChanged;
  if ((f == 1 && changed) || (f == kCurrencyField && foreign_amount.units != 0)) {
    Store(tk, dollars, DivideToCents(foreign_amount, rate));
  } else if ((f == kCurrencyField && dollar_amount.units != 0) || (f > 2 && changed)) {
    Store(tk, foreign, MultiplyToCents(dollar_amount, rate));
  }
}

// Odometer readings give the miles (and move on to them), miles and the rate
// give the amount.
void RecalcMileageForm(Toolkit& tk, std::vector<std::string>& values, int& f) {
  if (values.size() < 5) return;
  if (f >= 1 && f <= 3 && tk.FieldChanged) {
    const std::int64_t start = IntegerValue(values[1]);
    const std::int64_t stop = IntegerValue(values[2]);
    if (start > 0 && stop > 0 && stop > start) {
      const std::string miles = DecimalText(stop - start);
      std::string& field = values[kMilesField - 1];
      if (miles.size() <= field.size()) {
        field = std::string(field.size() - miles.size(), ' ') + miles;
        f = kMilesField;
        tk.FieldChanged = true;
      } else {
        tk.console.Beep();
      }
    }
  }
  if (f == kMilesField && tk.FieldChanged) {
    const std::int64_t cents = MileageCents(IntegerValue(values[3]), IntegerValue(values[0]));
    if (FitsAmount7(cents)) {
      const std::string amount = FormatAmount7(static_cast<std::int32_t>(cents));
      values[4] = amount.substr(0, 4) + "." + amount.substr(amount.size() - 2);
    } else {
      tk.console.Beep();
    }
  }
}

}  // namespace

FormActions CurrencyFormActions(Toolkit& tk, CurrencyList& currencies, int& currency_index) {
  FormActions actions;
  actions.recalc = [&tk, &currencies, &currency_index](std::vector<std::string>& values, int& f) {
    RecalcCurrencyForm(tk, values, f, currencies, currency_index);
  };
  // Its numbers are the amount column's.
  actions.rules = [](const std::string& value) { return GridFieldRules(value, kItemAmount); };
  actions.picked_field = kCurrencyField;
  actions.pick = [&tk, &currencies, &currency_index](const std::string& value, int row, int column,
                                                     int opening_key) {
    return PickList(tk, value, currencies.Entries, CurrencyEdits(currencies), row, column,
                    currency_index, opening_key);
  };
  return actions;
}

FormActions MileageFormActions(Toolkit& tk) {
  FormActions actions;
  actions.recalc = [&tk](std::vector<std::string>& values, int& f) {
    RecalcMileageForm(tk, values, f);
  };
  return actions;
}

std::string CurrencyDialog(Toolkit& tk, TripState& state, const std::string& amount) {
  const CurrencyList& currencies = state.Currencies;
  const int index = state.CurrencyIndex;
  const std::string entry =
      index >= 1 && index <= currencies.Count() ? currencies.Entries[index - 1] : std::string();
  const std::vector<std::string> labels{"Non US Amount", "Currency & Exchange Rate", "US Dollars"};
  std::vector<std::string> values{"0000000.00", PadRight(entry, kCurrencyFieldWidth), amount};
  const bool saved = FormDialog(tk, labels, values,
                                CurrencyFormActions(tk, state.Currencies, state.CurrencyIndex));
  tk.FieldChanged = saved;
  if (!saved) return amount;
  state.TripChanged = true;
  return values[2];
}

std::string MileageDialog(Toolkit& tk, TripState& state, const std::string& amount,
                          const std::string& miles) {
  const std::vector<std::string> labels{"Cents/Mile", "OD Start", "OD Stop", "Miles", "Exp Amount"};
  std::vector<std::string> values{RateText(state.CentsPerMile), std::string(7, ' '),
                                  std::string(7, ' '), miles, amount};
  const bool saved = FormDialog(tk, labels, values, MileageFormActions(tk));
  tk.FieldChanged = saved;
  state.CentsPerMile = IntegerValue(values[0]);
  if (!saved) return amount + miles;
  return values[4] + values[3];
}

void RecalcMileage(TripState& state) {
  state.TripChanged = true;
  const int n = ListCount(state.ItemList);
  for (int i = 1; i <= n; ++i) {
    const std::string_view line = state.ItemList[i];
    if (ItemType(line) != 'M') continue;
    const std::int32_t miles = IntegerValue(ItemMiles(line));
    if (miles <= 0) continue;
    const std::int64_t cents = MileageCents(miles, state.CentsPerMile);
    // An amount the column cannot hold would be stored cut: keep the old one.
    if (!FitsAmount7(cents)) continue;
    SetItemAmount(state.ItemList.Line(i), static_cast<std::int32_t>(cents));
  }
}

}  // namespace tripex
