// The weekly voucher: weeks and totals of a trip's items, the voucher screen
// and its printed report.
#pragma once

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Shows week 1 of the items 1..n of state.ItemList and stays until Esc. The
// items come back sorted by date.
void Voucher(Toolkit& tk, TripState& state, int n);

}  // namespace tripex
