// The operating system services outside the console: where the submit
// command lives, the print service, the NO_COLOR convention and the clock.
#include "platform/system.h"

#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/process.h"

namespace tripex {
namespace {

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::string FindSubmitCommand() {
  std::string on_path = FindOnPath("SUBMIT");
  if (!on_path.empty()) return on_path;
  std::string folder = ExecutableFolder();
  if (folder.empty()) return "";
  return FindOnPath(folder + "/tripex-submit");
}

bool PrinterReady() {
  if (FindOnPath("lp").empty() || FindOnPath("lpstat").empty()) return false;
  if (EnvironmentSet("PRINTER") || EnvironmentSet("LPDEST")) return true;
  ProcessOptions options;
  options.input = ProcessOptions::Input::kNull;
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kNull;
  std::string output;
  CommandResult result = RunProcess({"env", "LC_ALL=C", "lpstat", "-d"}, options, &output);
  // "system default destination: NAME", or "no system default destination".
  return result.started && result.exit_status == 0 &&
         output.find("system default destination:") != std::string::npos &&
         output.rfind("no system default destination", 0) == std::string::npos;
}

CommandResult PrintReport(const std::string& report, bool messages_to_stderr) {
  ProcessOptions options;
  options.input = ProcessOptions::Input::kText;
  options.input_text = report;
  const auto messages =
      messages_to_stderr ? ProcessOptions::Output::kToStderr : ProcessOptions::Output::kNull;
  options.output = messages;
  options.error = messages;
  return RunProcess({"lp"}, options);
}

bool NoColorRequested() {
  return EnvironmentSet("NO_COLOR");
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
