// tripex-submit FILE: the submit command the expense grid's F8 runs when no
// SUBMIT of the site's own is installed. It checks that FILE is a trip file
// and files an exact copy of it in the folder SUBMITTED.
#include <cstdio>
#include <string>
#include <system_error>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "platform/files.h"

namespace tripex {
namespace {

constexpr const char* kSubmittedFolder = "SUBMITTED";

int Fail(const std::string& message) {
  std::fprintf(stderr, "tripex-submit: %s\n", message.c_str());
  return 1;
}

// Dollars and cents of a total that may run past what an item shows.
std::string DollarText(long long cents) {
  const long long whole = cents < 0 ? -cents : cents;
  std::string text = DecimalText(whole / 100) + "." + TwoDigits(static_cast<int>(whole % 100));
  return cents < 0 ? "-" + text : text;
}

int Submit(const std::string& name) {
  std::string bytes;
  if (FileStatus status = ReadWholeFile(name, bytes); !status.ok()) {
    return Fail("cannot read " + name + ": " + status.text);
  }
  if (bytes.size() < static_cast<std::size_t>(kTripHeaderLength)) {
    return Fail(name + " is not a trip file: it is shorter than a trip header");
  }
  std::string header;
  TextList items;
  const int count = DecodeTrip(bytes, header, items);
  long long total = 0;
  for (int k = 1; k <= count; ++k)
    total += ParseAmount(items[static_cast<std::size_t>(k)].substr(11, 7));

  if (FileStatus status = MakeFolder(kSubmittedFolder); !status.ok()) {
    return Fail(std::string("cannot make the folder ") + kSubmittedFolder + ": " + status.text);
  }
  const std::size_t slash = name.find_last_of('/');
  const std::string target = std::string(kSubmittedFolder) + "/" +
                             (slash == std::string::npos ? name : name.substr(slash + 1));
  if (FileStatus status = WriteFileAtomically(target, bytes); !status.ok()) {
    return Fail("cannot write " + target + ": " + status.text);
  }
  std::printf("Submitted %s: %d item%s, amounts total %s, copied to %s\n", name.c_str(), count,
              count == 1 ? "" : "s", DollarText(total).c_str(), target.c_str());
  return 0;
}

int Main(int argc, char** argv) {
  const std::string usage = "usage: tripex-submit TRIPFILE";
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s\nChecks a trip file and files an exact copy of it in the folder %s.\n",
                usage.c_str(), kSubmittedFolder);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("tripex-submit %s\n", TRIPEX_VERSION);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "%s\n", usage.c_str());
    return 2;
  }
  return Submit(argv[1]);
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  return tripex::Main(argc, argv);
}
