// Files that must never replace another: a copy filed under a name of its
// own, and the folder made for it taken back when the filing fails.
#pragma once

#include <string>

#include "platform/os/files.h"

namespace tripex {

// Writes contents under name, whole and synced, but only while no file of
// that name exists: fails with EEXIST instead of replacing one, even when
// another writer takes the name at the same moment. A run cut short leaves
// at most a temp file ".NAME.new.XXXXXX" beside it.
FileStatus WriteNewFile(const std::string& name, const std::string& contents);

// Makes an empty file of a fresh name ".<base>.XXXXXX" in the working folder
// for a command to write its output into; name gets it. The caller deletes it.
FileStatus MakeScratchFile(const std::string& base, std::string& name);
// Makes a folder that must be new: fails with EEXIST when anything of that
// name is there already.
FileStatus MakeNewFolder(const std::string& name);

// Removes a folder that is empty; fails and leaves it otherwise.
FileStatus RemoveEmptyFolder(const std::string& name);

}  // namespace tripex
