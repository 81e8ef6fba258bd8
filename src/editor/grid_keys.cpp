// The expense grid's keys: moving between columns and items, editing a
// column in place (line editor, allocation and type menus, "+" and "-"),
// storing the edit and moving on by the key that ended it.
#include <algorithm>
#include <cctype>
#include <string>

#include "data/calendar.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "editor/browser_state.h"
#include "editor/expense_dialogs.h"
#include "platform/keys.h"
#include "ui/line_editor.h"
#include "ui/popup_menu.h"

namespace tripex {

namespace {

int Column(const Browser& b) {
  return std::clamp(b.tk.CurrentColumn, 1, kGridColumns);
}

char* CurrentLine(Browser& b) {
  return b.items->Line(b.current);
}

std::string_view CurrentText(const Browser& b) {
  return (*b.items)[b.current];
}

void WriteColumn(char* line, int column, const std::string& text) {
  SetItemField(line, static_cast<ItemField>(column), text);
}

void PlaceCursorOnColumn(Browser& b) {
  b.tk.console.SetCursor(ItemRow(b, b.current), b.lay.left + 1 + ColumnStart[Column(b)]);
}

void NextColumn(Browser& b) {
  if (Column(b) < kGridColumns) {
    b.tk.CurrentColumn = Column(b) + 1;
    DrawBar(b);
    return;
  }
  b.tk.CurrentColumn = 1;
  StepDown(b);
}

// From column 1 to column 5 of the previous item, so the column stays one the
// grid can show and edit.
void PreviousColumn(Browser& b) {
  if (Column(b) > 1) {
    b.tk.CurrentColumn = Column(b) - 1;
    DrawBar(b);
    return;
  }
  b.tk.CurrentColumn = kGridColumns;
  if (b.current <= 1) {
    GoEnd(b);
  } else {
    StepUp(b);
  }
}

// Down: the next item; on the last one the offer to add an item.
void DownAction(Browser& b) {
  if (b.current < b.lay.item_count || !OfferAppend(b)) StepDown(b);
}

// Writes an edited column into the item and moves on by KeyCode.
void StoreColumn(Browser& b, const std::string& text) {
  if (b.tk.KeyCode == kKeyEsc) {
    DrawBar(b);
    return;
  }
  const int column = Column(b);
  b.state.TripChanged = true;
  if (column == kItemAmount) b.state.AmountTouched = true;
  WriteColumn(CurrentLine(b), column, text);
  DrawBar(b);
  switch (b.tk.KeyCode) {
    case KeyCodeOf(kKeyF10):
      QuitAndSave(b);
      break;
    case KeyCodeOf(kKeyUp):
      StepUp(b);
      break;
    case KeyCodeOf(kKeyDown):
      DownAction(b);
      break;
    default:
      if (column == kGridColumns && b.current == b.lay.item_count) {
        DownAction(b);
      } else {
        NextColumn(b);
      }
      break;
  }
}

// A new rate typed over one Room item can fill the other Room items still at
// zero, or a zero can clear them.
void RoomRateQuestion(Browser& b, const std::string& edited) {
  const int editor_key = b.tk.KeyCode;
  b.state.TripChanged = true;
  const std::int32_t whole = IntegerValue(edited);
  if (PopupMenu(b.tk, "Yes,No", whole == 0 ? "Zero Room Rates?" : "Update Zero Room Rates?")
          .choice == 1) {
    for (int i = 1; i <= b.lay.item_count; ++i) {
      const std::string_view line = (*b.items)[i];
      const std::int32_t amount = ItemAmount(line);
      const bool room = ItemType(line) == 'R';
      if (i == b.current || (room && ((whole > 0 && amount == 0) || (whole <= 0 && amount > 0)))) {
        WriteColumn(b.items->Line(i), kItemAmount, edited);
      }
    }
    RestartOn(b, b.current);
    return;
  }
  b.tk.KeyCode = editor_key;
  StoreColumn(b, edited);
}

// Date, Amount and Description: the line editor, from the first character or
// with a typed first character already in place.
void EditText(Browser& b, int typed) {
  const int column = Column(b);
  std::string text = ColumnText(CurrentText(b), column);
  int cursor = 1;
  if (typed != 0) {
    text[0] = CapitalOf(static_cast<char>(typed));
    cursor = 2;
    if (column == kItemAmount) b.state.AmountTouched = true;
  }
  std::string edited = LineEditor(b.tk, text, cursor, GridFieldRules(text, column));
  const bool amount_accepted = column == kItemAmount && b.tk.KeyCode != kKeyEsc;
  if (amount_accepted) edited = StoredAmountText(edited);
  // Esc leaves the item as it was, so there is no rate to carry over.
  if (typed != 0 && amount_accepted && ItemType(CurrentText(b)) == 'R') {
    RoomRateQuestion(b, edited);
    return;
  }
  StoreColumn(b, edited);
}

void ChooseAllocation(Browser& b, int typed) {
  char* line = CurrentLine(b);
  if (typed == 0) {
    const MenuAnswer answer = PopupMenu(b.tk, "Company,Personal", "Allocation");
    if (answer.choice > 0) SetItemAllocation(line, answer.text[0]);
  } else {
    const char letter = static_cast<char>(std::toupper(typed));
    if (letter == 'P' || letter == 'C') SetItemAllocation(line, letter);
  }
  b.tk.KeyCode = 0;
  StoreColumn(b, ColumnText(CurrentText(b), kItemAllocation));
}

// Mileage: the miles and amount from the mileage form. True when the rate
// changed and the grid was repriced and restarted instead of storing.
bool EnterMileage(Browser& b) {
  const int rate = b.state.CentsPerMile;
  b.tk.console.SetCursor(ItemRow(b, b.current), b.tk.console.CursorColumn());
  const std::string before(CurrentText(b));
  const std::string result = PadRight(
      MileageDialog(b.tk, b.state, ColumnText(before, kItemAmount), std::string(ItemMiles(before))),
      FieldWidth(kItemAmount) + kMilesWidth);
  char* line = CurrentLine(b);
  SetItemType(line, 'M');
  SetItemField(line, kItemAmount,
               StoredAmountText(std::string_view(result).substr(0, FieldWidth(kItemAmount))));
  SetItemMiles(line, std::string_view(result).substr(FieldWidth(kItemAmount)));
  if (b.state.CentsPerMile != rate) {
    RecalcMileage(b.state);
    RestartOn(b, b.current);
    return true;
  }
  b.state.TripChanged = true;
  return false;
}

void ChooseType(Browser& b, int typed) {
  if (typed != 0) b.tk.console.PushKey(std::toupper(typed));
  const MenuAnswer answer = PopupMenu(b.tk, std::string(kExpenseTypes), "Expense Types");
  if (answer.choice > 0 && !answer.text.empty()) {
    const char letter = answer.text[0];
    SetItemType(CurrentLine(b), letter);
    if (letter == 'M' && EnterMileage(b)) return;
  }
  b.tk.KeyCode = 0;
  StoreColumn(b, ColumnText(CurrentText(b), kItemType));
}

void EditColumn(Browser& b, int typed) {
  PlaceCursorOnColumn(b);
  switch (Column(b)) {
    case kItemAllocation:
      ChooseAllocation(b, typed);
      break;
    case kItemType:
      ChooseType(b, typed);
      break;
    default:
      EditText(b, typed);
      break;
  }
}

bool StartsTyping(int column, int key) {
  switch (column) {
    case kItemDate:
    case kItemAmount:
      return key >= '0' && key <= '9';
    case kItemAllocation:
      return std::isalpha(key) != 0;
    case kItemType:
      // The type names are ASCII: no letter beyond it could choose one.
      return key >= 48 && key <= 122;
    default:
      // The description also starts on a letter beyond ASCII ("Zürich",
      // "Öl"), which the line editor takes in a text field.
      return (key >= 48 && key <= 122) || (key >= 128 && key <= 255);
  }
}

// "+" and "-": a day on the date, a dollar on the amount.
void StepColumn(Browser& b, int step) {
  char* line = CurrentLine(b);
  if (Column(b) == kItemDate) {
    SetItemDate(line, StepDate(std::string(ItemDate(CurrentText(b))), step));
  } else if (Column(b) == kItemAmount) {
    const std::int32_t amount = ItemAmount(CurrentText(b)) + 100 * step;
    // Past the text's range the leading digits would be cut off.
    if (!FitsAmount7(amount)) {
      b.tk.console.Beep();
      return;
    }
    SetItemAmount(line, amount);
    b.state.AmountTouched = true;
  } else {
    return;
  }
  b.state.TripChanged = true;
  DrawBar(b);
}

// Alt-X: the currency form on the amount, stored like an edit of it.
void ExchangeRate(Browser& b) {
  b.tk.CurrentColumn = kItemAmount;
  DrawBar(b);
  b.tk.console.SetCursor(ItemRow(b, b.current), b.tk.console.CursorColumn());
  const std::string amount = CurrencyDialog(b.tk, b.state, ColumnText(CurrentText(b), kItemAmount));
  StoreColumn(b, b.tk.KeyCode == kKeyEsc ? amount : StoredAmountText(amount));
}

void EditField(Browser& b) {
  EditColumn(b, 0);
}
void StepColumnUp(Browser& b) {
  StepColumn(b, 1);
}
void StepColumnDown(Browser& b) {
  StepColumn(b, -1);
}

void LeftKey(Browser& b) {
  if (Column(b) > 1) {
    PreviousColumn(b);
  } else {
    StepUp(b);
  }
}

void RightKey(Browser& b) {
  if (Column(b) < kGridColumns) {
    NextColumn(b);
  } else {
    StepDown(b);
  }
}

// What F1 offers, in its order, then the keys it leaves out. Up, Space,
// Home, End, PgUp and PgDn move the bar as in a plain list.
constexpr Command kGridCommands[] = {
    {kKeyF1, "Help (F1)", CommandMenu},
    {kKeyF2, "View Voucher (F2)", ViewVoucher},
    {kKeyF3, "edit desc/cPm (F3)", TripOptions},
    {kKeyF4, "Day Add (F4)", DayAdd},
    {kKeyF5, "Week Add (F5)", WeekAdd},
    {kKeyF6, "Adjust Dates (F6)", AdjustDates},
    {kKeyF7, "ReSort On Date (F7)", ReSortOnDate},
    {kKeyF8, "Submit Report (F8)", SubmitReport},
    {kKeyF9, "To DOS (F9)", ShellOut},
    {kKeyF10, "Quit & Save (F10)", QuitAndSave},
    {kKeyEnter, "Enter=Edit Field", EditField},
    {kKeyIns, "Insert=Add Item", InsertItem},
    {kKeyDel, "deLete=Delete Item", DeleteItem},
    {kKeyEsc, "esc=qUit", LeaveGrid},
    {'+', "+=Up Date/Amt", StepColumnUp},
    {'-', "-=dOwn Date/Amt", StepColumnDown},
    {kKeyAltX, "eXchange Rate (Alt-X)", ExchangeRate},
    {0, "Cursor Keys Navigate", NavigationMenu},
    {kKeyTab, "", NextColumn},
    {kKeyShiftTab, "", PreviousColumn},
    {kKeyLeft, "", LeftKey},
    {kKeyRight, "", RightKey},
    {kKeyDown, "", DownAction},
};

}  // namespace

CommandTable GridCommands() {
  return kGridCommands;
}

FieldRules GridFieldRules(const std::string& text, int column) {
  FieldRules rules{.mode = EditModeOf(text), .tidy = column > kItemType};
  if (column == kItemAmount && text.size() <= kWidestNumberField) rules.mode = EditMode::Amount;
  return rules;
}

// A key that is no command: the bar moves, or a typed character starts an
// edit of the current column.
void HandleGridTyping(Browser& b, int key) {
  if (NavigateKey(b, key)) return;
  if (key > 0 && StartsTyping(Column(b), key)) EditColumn(b, key);
}

}  // namespace tripex
