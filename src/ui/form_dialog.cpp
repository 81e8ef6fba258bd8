// The form dialog and its recalculations: currency conversions on exact
// decimals, and the mileage form's miles and amount.
#include "ui/form_dialog.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/text_helpers.h"
#include "platform/keys.h"
#include "ui/line_editor.h"
#include "ui/pick_list.h"

namespace tripex {

namespace {

constexpr int kCurrencyFormColumn = 4;  // the grid's amount column
constexpr int kCurrencyField = 2;
constexpr std::string_view kFormTitle = "F5=Save or Esc";

// Conversions are done on exact decimals, so that a rate of 1.6 is 16/10 and
// not the nearest binary fraction: 160.00 at 1.6 must give 100.00.
__extension__ using Wide = __int128;

// A decimal number as units / 10^scale. Digits past the precision kept are
// dropped (cut, as the fields cut their results).
struct Decimal {
  Wide units = 0;
  int scale = 0;
  bool too_large = false;
};

constexpr int kMaxDigits = 17;

Wide PowerOfTen(int exponent) {
  Wide result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal number text begins with: leading blanks, an optional sign,
// digits, an optional point and digits. No digits read as 0.
Decimal ReadDecimal(std::string_view text) {
  Decimal number;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int significant = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (significant == 0 && text[i] == '0') continue;
    if (++significant > kMaxDigits) {
      number.too_large = true;
      continue;
    }
    number.units = number.units * 10 + (text[i] - '0');
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    // An item line shows minus five cents as "    .-5": the sign stands in
    // the place of the tens of cents.
    if (significant == 0 && !negative && i < text.size() && text[i] == '-') {
      negative = true;
      ++number.scale;
      ++i;
    }
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (significant == 0 && text[i] == '0') {
        if (number.scale < kMaxDigits) ++number.scale;
        continue;
      }
      if (significant >= kMaxDigits || number.scale >= kMaxDigits) continue;
      ++significant;
      ++number.scale;
      number.units = number.units * 10 + (text[i] - '0');
    }
  }
  if (number.too_large) number.units = 0;
  if (negative) number.units = -number.units;
  return number;
}

// The rate part of a currency entry: from its first digit or point on.
Decimal ReadRate(const std::string& entry) {
  const std::string text = TrimRight(entry);
  const std::size_t start = text.find_first_of("0123456789.");
  return ReadDecimal(start == std::string::npos ? std::string_view(text)
                                                : std::string_view(text).substr(start));
}

// The cents right-aligned in the field's width with two decimals, written
// like every number the program shows (".50", not "0.50"), or nothing when
// they do not fit: a cut amount would be a wrong amount.
std::optional<std::string> FitCents(Wide cents, std::size_t width) {
  // Anything this large cannot fit a field.
  if (cents > PowerOfTen(kMaxDigits) || cents < -PowerOfTen(kMaxDigits)) return std::nullopt;
  const std::string wider =
      PadDecimals(DecimalText(static_cast<long long>(cents), 2), static_cast<int>(width) + 1);
  if (wider.empty() || wider.front() != ' ') return std::nullopt;
  return wider.substr(1);
}

// amount / rate in cents, cut toward zero.
Wide DivideToCents(const Decimal& amount, const Decimal& rate) {
  // amount.units / 10^p / (rate.units / 10^q) * 100
  const int exponent = 2 + rate.scale - amount.scale;
  Wide numerator = amount.units;
  Wide denominator = rate.units;
  if (exponent >= 0) {
    numerator *= PowerOfTen(exponent);
  } else {
    denominator *= PowerOfTen(-exponent);
  }
  return numerator / denominator;
}

// amount * rate in cents, cut toward zero.
Wide MultiplyToCents(const Decimal& amount, const Decimal& rate) {
  const int exponent = amount.scale + rate.scale - 2;
  Wide product = amount.units * rate.units;
  if (exponent >= 0) return product / PowerOfTen(exponent);
  return product * PowerOfTen(-exponent);
}

struct FormLayout {
  int top = 0, bottom = 0, left = 0, right = 0;
  int label_end = 0;  // the column L where ": " starts
};

FormLayout LayOut(int cursor_row, const std::vector<std::string>& labels,
                  const std::vector<std::string>& values, int n) {
  std::size_t label_width = 0, value_width = 0;
  for (int i = 0; i < n; ++i) {
    label_width = std::max(label_width, labels[i].size());
    value_width = std::max(value_width, values[i].size());
  }
  const int lw = static_cast<int>(label_width);
  const int b = lw + static_cast<int>(value_width) + 2;
  FormLayout form;
  if (cursor_row + n + 3 < 25) {
    form.top = cursor_row + 1;
  } else if (cursor_row - n - 2 > 1) {
    form.top = cursor_row - n - 2;
  } else {
    form.top = 11 - n / 2;
  }
  form.bottom = form.top + n + 1;
  form.left = 40 - b / 2;
  form.right = form.left + b;
  form.label_end = form.left + lw;
  return form;
}

class Form {
 public:
  Form(Toolkit& tk, const std::vector<std::string>& labels, std::vector<std::string>& values,
       CurrencyList& currencies, int& currency_index, int n)
      : tk_(tk),
        labels_(labels),
        values_(values),
        currencies_(currencies),
        currency_index_(currency_index),
        n_(n),
        currency_form_(tk.CurrentColumn == kCurrencyFormColumn),
        layout_(LayOut(tk.console.CursorRow(), labels, values, n)) {}

  bool Run() {
    Draw();
    tk_.KeyCode = 0;
    int f = 1;
    while (tk_.KeyCode != KeyCodeOf(kKeyF5) && tk_.KeyCode != kKeyEsc) {
      tk_.console.SetCursor(layout_.top + f, ValueColumn());
      if (currency_form_ && f == kCurrencyField) {
        ChooseCurrency();
      } else {
        int cursor = 1;
        values_[f - 1] = LineEditor(tk_, values_[f - 1], cursor);
      }
      if (currency_form_) {
        RecalcCurrency(f);
      } else {
        RecalcMileage(f);
      }
      DrawValues();
      switch (tk_.KeyCode) {
        case KeyCodeOf(kKeyUp):
          --f;
          break;
        case KeyCodeOf(kKeyDown):
        case kKeyEnter:
          ++f;
          break;
        default:
          break;
      }
      if (f < 1) f = n_;
      if (f > n_) f = 1;
    }
    RestoreRect(tk_);
    return tk_.KeyCode == KeyCodeOf(kKeyF5);
  }

 private:
  int ValueColumn() const { return layout_.label_end + 2; }

  void Draw() {
    const FormLayout& form = layout_;
    SaveRect(tk_, form.top, form.left - 1, form.bottom, form.right + 1);
    DrawBox(tk_, form.top + 1, form.left - 1, form.bottom - 1, form.right);
    // Kept inside the top border, so that the saved rectangle covers it.
    const auto room = static_cast<std::size_t>(std::max(0, form.right - form.left));
    WriteText(tk_, kFormTitle.substr(0, room), form.top, form.left + 1, tk_.Colours.normal);
    for (int i = 1; i <= n_; ++i) {
      const std::string& label = labels_[i - 1];
      WriteText(tk_, label + ": ", form.top + i, form.label_end - static_cast<int>(label.size()),
                tk_.Colours.normal);
    }
    DrawValues();
  }

  void DrawValues() {
    for (int i = 1; i <= n_; ++i) {
      WriteText(tk_, values_[i - 1], layout_.top + i, ValueColumn(), tk_.Colours.highlight);
    }
  }

  // The currency is picked, not typed: the first key decides whether the pick
  // list opens at all.
  void ChooseCurrency() {
    Console& console = tk_.console;
    console.SetCursorShape(6, 7);
    console.ShowCursor(true);
    int key = 0;
    do key = PollKey(tk_);
    while (key == 0);
    if ((key >= 48 && key <= 122) || key == kKeyEnter) {
      tk_.KeyCode = key;
    } else if (key == kKeyRight || key == kKeyF2 || key == kKeyIns) {
      tk_.KeyCode = kKeyEnter;
      console.PushKey(key);
    } else {
      tk_.KeyCode = KeyCodeOf(key);
      console.ShowCursor(false);
      return;
    }
    const int row = layout_.top + kCurrencyField;
    values_[kCurrencyField - 1] = PickList(tk_, values_[kCurrencyField - 1], currencies_, row,
                                           ValueColumn(), currency_index_);
    console.ShowCursor(false);
  }

  // The rate of the chosen currency. When the field shows a list entry cut to
  // its width, the rate is read from the whole entry.
  Decimal ChosenRate() const {
    const std::string& field = values_[kCurrencyField - 1];
    const int index = currency_index_;
    if (index >= 1 && index <= currencies_.Count()) {
      const std::string& entry = currencies_.Entries[index - 1];
      if (entry.size() > field.size() && entry.compare(0, field.size(), field) == 0) {
        return ReadRate(entry);
      }
    }
    return ReadRate(field);
  }

  void RecalcCurrency(int f) {
    if (n_ < 3) return;
    const Decimal rate = ChosenRate();
    if (rate.too_large || rate.units <= 0) return;
    std::string& foreign = values_[0];
    std::string& dollars = values_[2];
    const Decimal foreign_amount = ReadDecimal(foreign);
    const Decimal dollar_amount = ReadDecimal(dollars);
    if (foreign_amount.too_large || dollar_amount.too_large) return;
    const bool changed = tk_.FieldChanged;
    if ((f == 1 && changed) || (f == kCurrencyField && foreign_amount.units != 0)) {
      Store(dollars, DivideToCents(foreign_amount, rate));
    } else if ((f == kCurrencyField && dollar_amount.units != 0) || (f > 2 && changed)) {
      Store(foreign, MultiplyToCents(dollar_amount, rate));
    }
  }

  void RecalcMileage(int& f) {
    if (n_ < 5) return;
    if (f >= 1 && f <= 3 && tk_.FieldChanged) {
      const std::int64_t start = IntegerValue(values_[1]);
      const std::int64_t stop = IntegerValue(values_[2]);
      if (start > 0 && stop > 0 && stop > start) {
        const std::string miles = DecimalText(stop - start);
        std::string& field = values_[3];
        if (miles.size() <= field.size()) {
          field = std::string(field.size() - miles.size(), ' ') + miles;
          f = 4;
          tk_.FieldChanged = true;
        } else {
          tk_.console.Beep();
        }
      }
    }
    if (f == 4 && tk_.FieldChanged) {
      const std::int64_t cents =
          static_cast<std::int64_t>(IntegerValue(values_[3])) * IntegerValue(values_[0]) / 10;
      if (FitsAmount7(cents)) {
        const std::string amount = FormatAmount7(static_cast<std::int32_t>(cents));
        values_[4] = amount.substr(0, 4) + "." + amount.substr(amount.size() - 2);
      } else {
        tk_.console.Beep();
      }
    }
  }

  // A result that does not fit its field leaves the field as it was.
  void Store(std::string& field, Wide cents) {
    if (auto text = FitCents(cents, field.size())) {
      field = *text;
    } else {
      tk_.console.Beep();
    }
  }

  static bool FitsAmount7(std::int64_t cents) { return cents >= -99999 && cents <= 999999; }

  Toolkit& tk_;
  const std::vector<std::string>& labels_;
  std::vector<std::string>& values_;
  CurrencyList& currencies_;
  int& currency_index_;
  int n_;
  bool currency_form_;
  FormLayout layout_;
};

}  // namespace

bool FormDialog(Toolkit& tk, const std::vector<std::string>& labels,
                std::vector<std::string>& values, CurrencyList& currencies, int& currency_index) {
  const int n = static_cast<int>(std::min(labels.size(), values.size()));
  if (n == 0) return false;
  Form form(tk, labels, values, currencies, currency_index, n);
  return form.Run();
}

double CurrencyRate(const std::string& entry) {
  const Decimal rate = ReadRate(entry);
  if (rate.too_large) return 0;
  return static_cast<double>(static_cast<long double>(rate.units) /
                             static_cast<long double>(PowerOfTen(rate.scale)));
}

}  // namespace tripex
