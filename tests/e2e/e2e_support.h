// Whole-program runs: a scratch folder with files the test writes, tripex run
// in it through --keys, and the screen dumps and files read back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "item_builder.h"
#include "plain_user.h"
#include "scratch_dir.h"

namespace tripex::e2e {

inline constexpr const char* kNow = "2026-03-10 09:00:00";

// One screen dump: 25 rows of 80 characters (UTF-8).
struct Screen {
  std::vector<std::string> rows;

  // Row r, 1-based.
  const std::string& Row(int r) const { return rows.at(static_cast<std::size_t>(r - 1)); }
  std::string Text() const {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }
  bool Contains(std::string_view text) const { return Text().find(text) != std::string::npos; }
  // The first row holding text, or 0.
  int RowOf(std::string_view text) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    }
    return 0;
  }
};

inline std::vector<Screen> ParseDumps(const std::string& text) {
  std::vector<Screen> screens;
  std::istringstream in(text);
  std::string line;
  Screen current;
  while (std::getline(in, line)) {
    if (line.empty() && current.rows.empty()) continue;
    current.rows.push_back(line);
    if (current.rows.size() == 25) {
      screens.push_back(current);
      current.rows.clear();
    }
  }
  return screens;
}

struct RunResult {
  int exit_status = -1;
  std::vector<Screen> screens;  // each <snap>, then the final dump
  std::vector<Screen> waits;    // one at the start of every timed wait
  std::string error_output;
  std::vector<Screen> attrs;  // the --attrs dumps, one per entry of screens

  const Screen& Final() const { return screens.at(screens.size() - 1); }
  // True when some timed wait showed text (timed messages).
  bool WaitShowed(std::string_view text) const {
    for (const Screen& screen : waits) {
      if (screen.Contains(text)) return true;
    }
    return false;
  }
  // True when some timed wait showed the texts on rows one below the other,
  // each between a box's side frames (a message wrapped over rows).
  bool WaitShowedRows(const std::vector<std::string>& texts) const {
    for (const Screen& screen : waits) {
      for (int top = 1; top + static_cast<int>(texts.size()) - 1 <= 25; ++top) {
        bool all = true;
        for (std::size_t i = 0; i < texts.size() && all; ++i) {
          all = screen.Row(top + static_cast<int>(i)).find("║" + texts[i]) != std::string::npos;
        }
        if (all) return true;
      }
    }
    return false;
  }
};

// The commands under test: those of this build, or, when make test runs the
// tests again on what make ships (the static release build),
// TRIPEX_TEST_BINARY_DIR's.
inline std::string CommandUnderTest(const char* program, const char* built) {
  const char* folder = std::getenv("TRIPEX_TEST_BINARY_DIR");
  if (folder == nullptr || *folder == '\0') return built;
  return std::string(folder) + "/" + program;
}
inline const std::string& TripexPath() {
  static const std::string path = CommandUnderTest("tripex", TRIPEX_BINARY);
  return path;
}
inline const std::string& SubmitPath() {
  static const std::string path = CommandUnderTest("tripex-submit", TRIPEX_SUBMIT_BINARY);
  return path;
}
inline const std::string& PdfCommandPath() {
  static const std::string path = CommandUnderTest("tripex-pdf", TRIPEX_PDF_BINARY);
  return path;
}

// A fresh folder, removed afterwards, in which tripex runs.
class Scratch : public ScratchDir {
 public:
  Scratch() : ScratchDir(Enter::kNo) {}
};

struct RunOptions {
  std::vector<std::string> arguments;  // after the options, e.g. a trip file
  std::string now = kNow;
  // Run without root's rights, so that unreadable files stay unreadable.
  bool unprivileged = false;
  // NAME=value entries added to the environment of the run.
  std::vector<std::string> environment;
  // A folder inside the scratch folder to run in, instead of the scratch itself.
  std::string folder;
};

// Runs tripex --keys keys in the scratch folder and collects its dumps.
inline RunResult RunTripex(const Scratch& scratch, const std::string& keys,
                           const RunOptions& options = {}) {
  // A folder of its own for each run: two runs may share one scratch folder.
  const ScratchDir out(ScratchDir::Enter::kNo);
  const std::filesystem::path& out_dir = out.Dir();
  const std::string screen_file = (out_dir / "screen.txt").string();
  const std::string waits_file = (out_dir / "waits.txt").string();
  const std::string error_file = (out_dir / "stderr.txt").string();
  const std::string attrs_file = (out_dir / "attrs.txt").string();
  const bool drop_rights = options.unprivileged && geteuid() == 0;
  if (drop_rights) {
    std::error_code ignored;
    std::filesystem::permissions(out_dir, std::filesystem::perms::all, ignored);
    if (chown(scratch.Dir().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
      ADD_FAILURE() << "cannot hand the scratch folder over";
    }
  }

  std::vector<std::string> args = {TripexPath(), "--keys",   keys,    "--screen", screen_file,
                                   "--waits",    waits_file, "--now", options.now};
  args.insert(args.end(), {"--attrs", attrs_file});
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  RunResult result;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir((scratch.Dir() / options.folder).c_str()) != 0) _exit(126);
    unsetenv("NO_COLOR");
    for (const std::string& entry : options.environment) {
      const std::size_t equals = entry.find('=');
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    const int null_in = open("/dev/null", O_RDONLY);
    const int error_out = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (null_in < 0 || error_out < 0) _exit(126);
    dup2(null_in, STDIN_FILENO);
    dup2(error_out, STDOUT_FILENO);
    dup2(error_out, STDERR_FILENO);
    if (drop_rights && (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "tripex could not be run";
  } else if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  }
  // Every run ends well: its keys run out, or it leaves by itself.
  EXPECT_EQ(result.exit_status, 0) << result.error_output;
  result.screens = ParseDumps(ReadBytes(screen_file));
  result.waits = ParseDumps(ReadBytes(waits_file));
  result.error_output = ReadBytes(error_file);
  result.attrs = ParseDumps(ReadBytes(attrs_file));
  if (result.screens.empty()) {
    ADD_FAILURE() << "no screen dump; exit " << result.exit_status << ": " << result.error_output;
    result.screens.push_back(Screen{std::vector<std::string>(25, std::string(80, ' '))});
  }
  return result;
}

// --- Files the tests write and read back, through tripex's own data layer.

// A header: id, start date, description.
inline std::string Header(const std::string& id, const std::string& start_date,
                          const std::string& description = "") {
  return PadRight(id + start_date + description, kTripHeaderLength);
}

inline std::string TripBytes(std::string header, const std::vector<std::string>& items) {
  return EncodeTrip(header, BlockOf(items));
}

// A trip whose only item is dated on its start date.
inline std::string OneItemTrip(const std::string& id, const std::string& start_date,
                               const std::string& description = "") {
  return TripBytes(Header(id, start_date, description),
                   {Item(start_date, 'P', 'R', 9950, "Hotel")});
}

struct DecodedTrip {
  std::string header;
  std::vector<std::string> items;
};

inline DecodedTrip DecodeTripBytes(const std::string& bytes) {
  DecodedTrip trip;
  ItemBlock list;
  DecodeTrip(bytes, trip.header, list);
  trip.items = LinesOf(list);
  return trip;
}

// keys written count times.
inline std::string Repeat(const std::string& keys, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += keys;
  return text;
}

// The lines of a text file with CR LF line ends.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

inline std::string SettingsText(const std::string& id, const std::string& trip,
                                const std::string& rate, const std::string& year) {
  return id + "\r\n" + trip + "\r\n" + rate + "\r\n" + year + "\r\n";
}

// The attribute of the cell at row and column (1-based) of an --attrs dump.
inline int AttributeAt(const Screen& attrs, int row, int column) {
  return std::stoi(attrs.Row(row).substr(static_cast<std::size_t>(column - 1) * 2, 2), nullptr, 16);
}

// width cells of a dump row from column on (1-based), counting UTF-8
// characters, so that rows with box characters are cut at the right cells.
inline std::string CellText(const std::string& row, int column, int width) {
  std::size_t from = 0;
  auto skip_cell = [&row](std::size_t at) {
    ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80) ++at;
    return at;
  };
  for (int cell = 1; cell < column && from < row.size(); ++cell) from = skip_cell(from);
  std::size_t to = from;
  for (int cell = 0; cell < width && to < row.size(); ++cell) to = skip_cell(to);
  return row.substr(from, to - from);
}

}  // namespace tripex::e2e
