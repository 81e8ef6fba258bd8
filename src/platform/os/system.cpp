// The operating system services outside the console: where the submit
// command lives, the print service, the NO_COLOR convention and the clock.
#include "platform/os/system.h"

#include <time.h>

#include <ctime>

#include "platform/os/process.h"

namespace tripex {
namespace {

// What lpstat prints for args, in the C locale, so its words can be read.
bool AskLpstat(const Environment& environment, const std::string& lpstat, const std::string& option,
               std::string& output) {
  Environment plain = environment;
  plain.Set("LC_ALL", "C");
  ProcessOptions options;
  options.input = ProcessOptions::Input::kNull;
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kCapture;
  options.environment = &plain;
  const CommandResult result = RunProcess({lpstat, option}, options);
  output = result.output + result.error_output;
  return result.started;
}

}  // namespace

std::string FindSubmitCommand(const Environment& environment) {
  std::string on_path = FindOnPath("SUBMIT", SearchPath(environment));
  if (!on_path.empty()) return on_path;
  const std::string& folder = environment.ProgramFolder();
  if (folder.empty()) return "";
  return FindOnPath(folder + "/tripex-submit", "");
}

std::string FindReceiptCommand(const Environment& environment) {
  const std::string named = environment.Get("TRIPEX_RECEIPT");
  if (!named.empty()) return FindOnPath(named, SearchPath(environment));
  const std::string& folder = environment.ProgramFolder();
  if (folder.empty()) return "";
  return FindOnPath(folder + "/tripex-receipt", "");
}

CommandResult RunCompanionCommand(const std::vector<std::string>& argv,
                                  const Environment& environment) {
  ProcessOptions options;
  options.input = ProcessOptions::Input::kNull;
  options.output = ProcessOptions::Output::kToStderr;
  options.environment = &environment;
  return RunProcess(argv, options);
}

PrinterCheck CheckPrinter(const Environment& environment) {
  const std::string path = SearchPath(environment);
  const std::string lpstat = FindOnPath("lpstat", path);
  if (FindOnPath("lp", path).empty() || lpstat.empty()) return {false, "lp is not installed"};
  std::string output;
  // "scheduler is running", or "scheduler is not running".
  if (!AskLpstat(environment, lpstat, "-r", output) ||
      output.find("scheduler is running") == std::string::npos) {
    return {false, "the print service is not running"};
  }
  if (environment.Has("PRINTER") || environment.Has("LPDEST")) return {true, ""};
  // "system default destination: NAME", or "no system default destination".
  if (!AskLpstat(environment, lpstat, "-d", output) ||
      output.find("system default destination:") == std::string::npos ||
      output.find("no system default destination") != std::string::npos) {
    return {false, "no default printer (set one: lpoptions -d NAME)"};
  }
  return {true, ""};
}

CommandResult PrintReport(const std::string& report, const std::string& title,
                          const Environment& environment, int copy_fd) {
  ProcessOptions options;
  options.input = ProcessOptions::Input::kText;
  options.input_text = report;
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kCapture;
  options.output_copy_fd = copy_fd;
  options.error_copy_fd = copy_fd;
  options.environment = &environment;
  return RunProcess({"lp", "-t", title}, options);
}

bool NoColorRequested(const Environment& environment) {
  return environment.Has("NO_COLOR");
}

DateTime LocalNow() {
  // Not time(): it reads a coarser clock that turns the second a few
  // milliseconds after the clock the console's wake-up deadline reads.
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local = {};
  localtime_r(&now.tv_sec, &local);
  DateTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  return result;
}

}  // namespace tripex
