// Print To File: the report goes to the name the user typed, and replaces
// nothing by surprise. The program's own files are refused, an existing file
// is replaced only after asking, a character device or a FIFO is written in
// place, and a symbolic link is followed to what it names.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tripex {

// "Error N <system text> Opening <destination>", the system text cut so that
// the whole fits a message box.
std::string OpeningErrorText(int code, const std::string& system_text,
                             const std::string& destination);

// Writes report to destination (as typed, trailing blanks dropped). True when
// it was written; any other outcome has been shown, or was the user's No.
bool PrintToFile(Toolkit& tk, const std::string& destination, const std::string& report);

}  // namespace tripex
