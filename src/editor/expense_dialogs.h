// The grid's two form dialogs: converting a foreign amount with the currency
// list, and pricing mileage from odometer readings; and repricing every
// mileage item after the rate changed.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/form_dialog.h"
#include "ui/screen.h"

namespace tripex {

// The currency form on an amount text (7 characters). Returns the new amount
// after F5 (TripChanged set), the amount as passed after Esc. The form's
// result is left in FieldChanged, its ending key in KeyCode.
std::string CurrencyDialog(Toolkit& tk, TripState& state, const std::string& amount);

// The mileage form on an amount (7 characters) and miles (4 characters).
// Returns amount followed by miles (11 characters); CentsPerMile takes the
// form's rate whether it was saved or not.
std::string MileageDialog(Toolkit& tk, TripState& state, const std::string& amount,
                          const std::string& miles);

// The currency form's actions: field 2 is picked from the currencies (the
// list and the index change in place), and the amounts are converted exactly
// at the chosen rate after each field.
FormActions CurrencyFormActions(Toolkit& tk, CurrencyList& currencies, int& currency_index);

// The mileage form's: the miles from the odometer readings, the amount from
// the miles and the rate.
FormActions MileageFormActions(Toolkit& tk);

// Prices every mileage item of the trip again at CentsPerMile; sets
// TripChanged. The grid restarts on the current item afterwards.
void RecalcMileage(TripState& state);

}  // namespace tripex
