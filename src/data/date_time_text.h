// The clock's date and time as text, 'YYYY-MM-DD HH:MM:SS': how --now gives
// it to tripex and how tripex hands its clock to the commands it runs.
#pragma once

#include <string>

#include "platform/console.h"

namespace tripex {

// Reads 'YYYY-MM-DD HH:MM:SS' into a real date and time; false (out left
// as it was) otherwise.
bool ParseDateTime(const std::string& text, DateTime& out);

// 'YYYY-MM-DD HH:MM:SS', as ParseDateTime reads it.
std::string DateTimeText(const DateTime& when);

}  // namespace tripex
