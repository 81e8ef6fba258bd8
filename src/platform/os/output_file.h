// Output written to a name the user gives: Print To File's name, or one on
// the command line, taken as a shell's ">" would take it. A symbolic link
// leads to its file, a terminal, a device or a pipe (/dev/stdout, a FIFO) is
// written as it stands, which is what printing to a port means, and a
// regular file is replaced whole, never left half-written. A terminal gets
// control characters as the glyphs the screen shows (platform/terminal_text.h).
#pragma once

#include <string>

#include "platform/os/files.h"

namespace tripex {

enum class OutputKind {
  kMissing,    // nothing of that name yet
  kRegular,    // a regular file
  kDirectory,  // a folder
  kStream,     // a character device or a FIFO, written in place
  kOther,      // a socket or a block device: never written
};

// What name is, following symbolic links. A name that cannot be looked at
// (no permission on its folder, say) gives kOther with the error in status.
OutputKind OutputKindOf(const std::string& name, FileStatus& status);

// The name a chain of symbolic links ends at: name itself when it is no link,
// and a target that does not exist yet when the last link dangles. ELOOP
// after 40 links.
FileStatus FollowLinks(const std::string& name, std::string& target);

// True when both names are one existing file or folder.
bool SameFile(const std::string& a, const std::string& b);

// True when output to a and to b would land in one file: one existing file
// (links followed), or one name not made yet. A device or a FIFO is no such
// file: two outputs to it are written one after the other.
bool SameOutputFile(const std::string& a, const std::string& b);

// Writes contents into an existing character device or FIFO without
// creating, truncating or replacing anything; every write is checked. A FIFO
// that nobody reads fails at once (ENXIO) instead of waiting for a reader.
// failed_to_open tells an open failure from a failed write.
FileStatus WriteToStream(const std::string& name, const std::string& contents,
                         bool& failed_to_open);

// Where output to name goes: the file its symbolic links lead to (made
// absolute when it exists), or name itself for a device, a FIFO or a name
// that leads nowhere yet.
std::string OutputTarget(const std::string& name);

// Writes contents to OutputTarget(name): a character device or a FIFO is
// opened (waiting for a reader, as a shell's ">" does) and written directly;
// anything else goes through WriteFileAtomically, so a link stays a link. A
// folder gives EISDIR.
FileStatus WriteOutputFile(const std::string& name, const std::string& contents);

}  // namespace tripex
