// Output written to a name the user gives on the command line, as a shell's
// ">" would take it: a symbolic link leads to its file, a terminal, a device
// or a pipe (/dev/stdout, a FIFO) is written as it stands, and a regular file
// is replaced whole, never left half-written.
#pragma once

#include <string>

#include "platform/files.h"

namespace tripex {

// Where output to name goes: the file its symbolic links lead to (made
// absolute when it exists), or name itself for a device, a FIFO or a name
// that leads nowhere yet.
std::string OutputTarget(const std::string& name);

// Writes contents to OutputTarget(name): a character device or a FIFO is
// opened and written directly; anything else goes through
// WriteFileAtomically, so a link stays a link. A folder gives EISDIR.
FileStatus WriteOutputFile(const std::string& name, const std::string& contents);

}  // namespace tripex
