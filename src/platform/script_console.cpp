// The console of a scripted run. Keys come from the script one per poll, the
// clock stands still except while the program waits, and commands run with
// no terminal: their input is empty and their output goes to standard error.
#include "platform/script_console.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/os/process.h"
#include "platform/os/system.h"

namespace tripex {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day) {
  // Counting years from March puts the leap day last, so it never shifts the months before it.
  // 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306, and the result is 0.
  long long y = month <= 2 ? year - 1 : year;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long year_of_era = y - era * 400;
  // Months run from March as 0 to February as 11: 1 March gives 0 and 1 January gives (153 * 10 +
  // 2) / 5 = 306.
  long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(long long days, DateTime& out) {
  days += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down and keep
  // day_of_era within 0..146096.
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long day_of_era = days - era * 146097;
  // The corrections take out leap days before dividing by 365: day 146096, the last of an era,
  // gives 145999 / 365 = 399 rather than 400.
  long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  long long mp = (5 * day_of_year + 2) / 153;
  out.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close a March-based year, so they belong to the next civil year.
  out.year = static_cast<int>(year_of_era + era * 400 + (out.month <= 2 ? 1 : 0));
}

}  // namespace

ScriptConsole::ScriptConsole(std::vector<ScriptStep> steps, DateTime start, bool monochrome)
    : steps_(steps.begin(), steps.end()), monochrome_(monochrome), start_(start) {}

DateTime ScriptConsole::Now() {
  // Eighteen ticks make a second, and a part of one is dropped. From 23:59:59, 18 ticks give 86400
  // seconds: one day is carried into the date and the time becomes 00:00:00.
  long long seconds = start_.hour * 3600LL + start_.minute * 60LL + start_.second + ticks_ / 18;
  DateTime now;
  CivilFromDays(DaysFromCivil(start_.year, start_.month, start_.day) + seconds / 86400, now);
  seconds %= 86400;
  now.hour = static_cast<int>(seconds / 3600);
  now.minute = static_cast<int>(seconds / 60 % 60);
  now.second = static_cast<int>(seconds % 60);
  return now;
}

void ScriptConsole::WaitTicks(int ticks) {
  // The dump comes before the clock moves, and is made even when ticks is zero or negative.
  WriteDump(waits_out_, false, waits_first_);
  if (ticks > 0) ticks_ += static_cast<std::uint32_t>(ticks);
}

CommandResult ScriptConsole::RunCommand(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment) {
  // The runner sees only argv; the environment entries are not passed to it.
  if (runner_) return runner_(argv);
  ProcessOptions options;
  options.input = ProcessOptions::Input::kNull;
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kCapture;
  options.output_copy_fd = STDERR_FILENO;
  options.error_copy_fd = STDERR_FILENO;
  // options keeps only a pointer to this, so it must stay alive until RunProcess returns.
  const Environment child_environment = EnvironmentWith(environment);
  options.environment = &child_environment;
  return RunProcess(argv, options);
}

CommandResult ScriptConsole::RunShell() {
  const std::string shell = Env().Get("SHELL");
  return RunCommand({shell.empty() ? "/bin/sh" : shell});
}

CommandResult ScriptConsole::Print(const std::string& report, const std::string& title) {
  return PrintReport(report, title, Env(), STDERR_FILENO);
}

void ScriptConsole::SetDumpStreams(DumpOutput* screen, DumpOutput* attrs, DumpOutput* waits) {
  screen_out_ = screen;
  attrs_out_ = attrs;
  waits_out_ = waits;
}

void ScriptConsole::Snap() {
  WriteDump(screen_out_, false, screen_first_);
  WriteDump(attrs_out_, true, attrs_first_);
}

int ScriptConsole::ReadInputKey() {
  for (;;) {
    if (steps_.empty()) {
      // An ending that returns leaves the run to the throw as well.
      if (ending_) ending_();
      throw ScriptEnded();
    }
    // Snap steps are used up here without returning, so a snap followed by a key dumps the screen
    // and then returns that key.
    ScriptStep step = steps_.front();
    steps_.pop_front();
    if (!step.snap) return step.key;
    Snap();
  }
}

void ScriptConsole::WriteDump(DumpOutput* out, bool attrs, bool& first) {
  if (out == nullptr) return;
  // A dump ends with a line end of its own, so this one leaves an empty line between two dumps.
  // Each stream has its own first flag.
  if (!first) out->Write("\n");
  first = false;
  out->Write(attrs ? DumpAttributes(Video()) : DumpScreen(Video()));
}

}  // namespace tripex
