// The trip file: the 330-byte header, then 11-byte item records, each followed
// by three 11-byte description records when its flag says so.
#pragma once

#include <string>

#include "data/item_line.h"
#include "platform/files.h"

namespace tripex {

// Turns the bytes of a trip file into the header and items 1..count (date
// order). A cut file gives what it holds; missing bytes read as blanks.
int DecodeTrip(const std::string& bytes, std::string& header, TextList& items);
// The bytes of a trip file for the header and the items 1..n. Sets header
// positions 5-10 to item 1's date.
std::string EncodeTrip(std::string& header, const TextList& items);

// Reads the file into header and items; count is the number of items. On an
// error nothing is changed.
FileStatus LoadTrip(const std::string& name, std::string& header, TextList& items, int& count);
// Writes header and items through WriteFileAtomically. On success the items
// are emptied; on failure they are left as they were.
FileStatus SaveTrip(const std::string& name, std::string& header, TextList& items);

}  // namespace tripex
