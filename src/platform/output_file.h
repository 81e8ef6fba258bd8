// A name the user typed for output (print to file): what it names, where its
// symbolic links lead, and writing straight into a device or a FIFO, which is
// what printing to a port means.
#pragma once

#include <string>

#include "platform/files.h"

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

// Writes contents into an existing character device or FIFO without
// creating, truncating or replacing anything; every write is checked. A FIFO
// that nobody reads fails at once (ENXIO) instead of waiting for a reader.
// failed_to_open tells an open failure from a failed write.
FileStatus WriteToStream(const std::string& name, const std::string& contents,
                         bool& failed_to_open);

// Writes contents to a name given for output on the command line: into a
// character device or a FIFO in place, anything else, after following its
// symbolic links, through WriteFileAtomically.
FileStatus WriteOutputFile(const std::string& name, const std::string& contents);

}  // namespace tripex
