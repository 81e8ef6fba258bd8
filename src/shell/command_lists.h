// What F1 offers on each of the shell's three screens.
#pragma once

#include <string_view>

namespace tripex {

// Commas separate the entries, so each piece of the literal must end in one: without it "Adjust
// Dates (F6)" and "ReSort On Date (F7)" would run together.
inline constexpr std::string_view kGridCommandList =
    "Help (F1),View Voucher (F2),edit desc/cPm (F3),Day Add (F4),Week Add (F5),Adjust Dates (F6),"
    "ReSort On Date (F7),Submit Report (F8),To DOS (F9),Quit & Save (F10),Enter=Edit Field,"
    "Insert=Add Item,deLete=Delete Item,esc=qUit,+=Up Date/Amt,-=dOwn Date/Amt,"
    "eXchange Rate (Alt-X),Cursor Keys Navigate";

// Insert and Delete act on whole expenses here, not on items as in the grid.
inline constexpr std::string_view kTripListCommandList =
    "Enter=Select,Insert=Make New Expense,eScape=Exit,Delete=Delete Expense,Cursor Keys Navigate";

inline constexpr std::string_view kPickerCommandList =
    "Enter=Select Starting Sunday Date,Insert=Change Year,Escape=Exit,Cursor Keys Navigate";

}  // namespace tripex
