// The files the program keeps: trip files, their unsaved changes and locks,
// the settings, the currency list and the report headers. Nothing the user
// names for output may take the place of one of them: a slip of
// "12340001.EXP" for "12340001.txt" would lose the trip.
#pragma once

#include <cstddef>
#include <string>

namespace tripex {

inline constexpr const char* kTripFileSuffix = ".EXP";
inline constexpr const char* kTripFileKind = "a trip file";
// Beside the trips: the receipts of each trip, in a folder named as the
// trip file (RECEIPTS/12340001.EXP/), which tripex-submit files with it.
inline constexpr const char* kReceiptsFolder = "RECEIPTS";
// The most a receipt (a scan or a PDF of a page or two) or a statement may
// hold; a larger file is refused rather than read.
inline constexpr std::size_t kReceiptFileLimit = std::size_t{64} << 20;
inline constexpr std::size_t kStatementFileLimit = std::size_t{16} << 20;

// What the program keeps under a file called name ("a trip file", "the
// settings file", ...), or empty when it keeps none. Judged by the last part
// of name, in any case and in any folder: trip folders are many, and a
// folder may ignore case.
std::string ProgramFileKindOfName(const std::string& name);

// The same for the file that output to name would replace: the one its
// symbolic links lead to.
std::string ProgramFileKind(const std::string& name);

}  // namespace tripex
