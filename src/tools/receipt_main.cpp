// tripex-receipt FILE... [--output FILE.csv]: reads receipts (PDFs with
// text, scanned PDFs, pictures) and writes one statement line per receipt,
// the CSV that tripex --import reads. A field it cannot find stays empty and
// is named on standard error, and so is one read from doubtful OCR words:
// the line is then marked low, for the user to check.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/program_files.h"
#include "data/settings_file.h"
#include "platform/os/files.h"
#include "platform/os/output_file.h"
#include "tools/receipt_fields.h"
#include "tools/receipt_reader.h"
#include "tools/tool_arguments.h"

namespace tripex {
namespace {

constexpr int kExitLow = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage = "usage: tripex-receipt FILE... [--output FILE.csv]\n";

void Say(const std::string& message) {
  std::fprintf(stderr, "tripex-receipt: %s\n", message.c_str());
}

std::string UsageText() {
  return std::string(kUsage) +
         "       tripex-receipt --help | --version\n"
         "\n"
         "Reads each receipt (a PDF with text, a scanned PDF, or a PNG, JPEG or TIFF\n"
         "picture) and writes one line per receipt of the CSV that tripex --import\n"
         "reads: Date,Amount,Description,Type,File,Confidence. A field that is not\n"
         "found is left empty and named on standard error. Status 0 when every line\n"
         "is high confidence, 1 when any is low or a file could not be read.\n";
}

// The files tripex keeps, which the lines may never take the place of: an
// --output slip of "12340001.EXP" for "12340001.csv" would lose the trip.
bool IsTripexFile(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return name == kSettingsFileName || name == kCurrencyFileName || name.ends_with(".EXP") ||
         name.ends_with(".RPH") || name.ends_with(".SAV") || name.ends_with(".LCK");
}

// Why the lines may not go to output; empty when they may.
std::string OutputRefusal(const std::string& output, const std::vector<std::string>& names) {
  const std::string target = OutputTarget(output);
  if (IsTripexFile(target)) return "it is a file tripex keeps";
  for (const std::string& name : names) {
    if (SameFile(target, name)) return "it is one of the receipts";
  }
  return "";
}

// The statement line of one receipt; false when it is low confidence.
bool ReadOne(ReceiptReader& reader, const std::string& name, std::string& csv) {
  std::string bytes;
  ReceiptFields fields;
  if (FileStatus status = ReadFileUpTo(name, kReceiptFileLimit, bytes); !status.ok()) {
    Say("cannot read " + name + ": " + status.text);
    fields.missing = {"date", "total", "merchant"};
    csv += StatementCsvLine(fields, name);
    return false;
  }
  const ReceiptReading reading = reader.Read(bytes);
  if (!reading.fault.empty()) {
    Say("cannot read " + name + ": " + reading.fault);
    fields.missing = {"date", "total", "merchant"};
    csv += StatementCsvLine(fields, name);
    return false;
  }
  fields = ReadReceiptFields(reading.lines);
  for (const std::string& field : fields.missing) Say(name + ": no " + field + " found");
  for (const std::string& field : fields.doubtful) {
    Say(name + ": the " + field + " was read from a doubtful scan; check it");
  }
  csv += StatementCsvLine(fields, name);
  return fields.Sure();
}

int Main(const std::vector<std::string>& args) {
  ToolArguments arguments;
  if (const std::optional<int> ended =
          ReadToolArguments(args, "tripex-receipt", "--output", UsageText(), arguments)) {
    return *ended;
  }
  const std::vector<std::string>& names = arguments.names;
  const std::string& output = arguments.value;
  if (names.empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  for (const std::string& name : names) {
    if (name.empty()) {
      std::fputs(kUsage, stderr);
      return kExitUsage;
    }
  }

  if (!output.empty()) {
    if (const std::string refusal = OutputRefusal(output, names); !refusal.empty()) {
      Say("will not write over " + output + ": " + refusal);
      return kExitLow;
    }
  }

  ReceiptReader reader;
  std::string csv = StatementCsvHeader();
  bool all_sure = true;
  for (const std::string& name : names) all_sure = ReadOne(reader, name, csv) && all_sure;

  if (!output.empty()) {
    if (FileStatus status = WriteOutputFile(output, csv); !status.ok()) {
      Say("cannot write " + output + ": " + status.text);
      return kExitLow;
    }
  } else if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() ||
             std::fflush(stdout) != 0) {
    Say(std::string("writing standard output failed: ") + FileStatus::FromErrno(errno).text);
    return kExitLow;
  }
  return all_sure ? 0 : kExitLow;
}

}  // namespace
}  // namespace tripex

int main(int argc, char** argv) {
  return tripex::Main(std::vector<std::string>(argv + 1, argv + argc));
}
