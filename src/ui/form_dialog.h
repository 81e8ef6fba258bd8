// The form dialog: a boxed column of labelled fields filled one after the
// other, with the currency or mileage recalculation after every field.
#pragma once

#include <string>
#include <vector>

#include "data/settings_file.h"
#include "ui/screen.h"

namespace tripex {

// Opens below (or above) the hardware cursor's row. CurrentColumn 4 makes it
// the currency form, whose field 2 is picked from currencies. True after F5.
bool FormDialog(Toolkit& tk, const std::vector<std::string>& labels,
                std::vector<std::string>& values, CurrencyList& currencies, int& currency_index);

}  // namespace tripex
