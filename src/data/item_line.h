// The trip in memory: item lines, the list that holds them, the trip header
// and the expense types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tripex {

// A list of texts with entries 1..capacity (entry 0 is not used); the first
// empty entry ends the list. The ItemList, the SundayList and the trip list
// are all TextLists.
using TextList = std::vector<std::string>;

// A TextList with entries 1..capacity, all empty.
TextList MakeTextList(int capacity);
// Number of entries before the first empty one.
int ListCount(const TextList& list);
int ListCapacity(const TextList& list);
// Every entry emptied; the capacity stays.
void EmptyList(TextList& list);

constexpr int kItemCapacity = 800;
constexpr int kItemLineLength = 52;
constexpr int kTripHeaderLength = 330;
constexpr int kDescriptionLength = 310;

// The column separator "│" of an item line (code page 437).
constexpr char kSeparator = '\xB3';

// "      │P│L│   0.00│" followed by 33 blanks.
const std::string& ItemTemplate();

// "Room,Breakfast(+Tip),...,N=Telephone".
constexpr std::string_view kExpenseTypes =
    "Room,Breakfast(+Tip),Lunch(+Tip),Dinner(+Tip),Advance,Fares(Air etc),Gas,Kar Rentals,"
    "Cab(+Tip),Entertainment,Other,Tips(Not Meals/Cab),Parking/Tolls,Mileage,N=Telephone";

// A header of 330 blanks.
std::string BlankTripHeader();

// True when the list's line 1 is an item line (holds the separator).
bool IsItemList(const TextList& list);

}  // namespace tripex
