/*
 * Checks how a list of arguments becomes a CommandLine: what lands in command_tail, which options
 * make a run scripted or choose a print mode, and which lists throw CommandLineError. The lists
 * hold only what follows the program's name, and each call parses afresh, so no test leans on
 * another. One test goes the other way round: it reads the options out of UsageText and feeds them
 * back to the parser.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tripex {
namespace {

TEST(CommandLine, ShouldTakeATripFileAsTyped) {
  EXPECT_EQ(ParseCommandLine({}).command_tail, "");
  EXPECT_FALSE(ParseCommandLine({}).scripted);
  EXPECT_EQ(ParseCommandLine({"ABCD0001"}).command_tail, "ABCD0001");
  // Blanks and tabs in front are dropped, but the trailing space and the lower case stay as typed.
  EXPECT_EQ(ParseCommandLine({" \t abcd0001.exp "}).command_tail, "abcd0001.exp ");
  // After "--" an argument with leading dashes counts as the trip, not as an option.
  EXPECT_EQ(ParseCommandLine({"--", "--odd.EXP"}).command_tail, "--odd.EXP");
  EXPECT_EQ(ParseCommandLine({"A", "B"}).command_tail, "A B");
  // A lone dash is an operand, while "-x" is refused as an option further down.
  EXPECT_EQ(ParseCommandLine({"-"}).command_tail, "-");
}

TEST(CommandLine, ShouldReadAScriptedRun) {
  // Mixes the two ways to give a value, as the next argument and after "=", so both must fill
  // their fields in one run.
  CommandLine line =
      ParseCommandLine({"--keys", "ab<Esc>", "--screen", "s.txt", "--attrs=a.txt", "--waits",
                        "w.txt", "--now", "2026-02-28 23:59:58", "ABCD0001.EXP"});
  EXPECT_TRUE(line.scripted);
  EXPECT_EQ(line.keys, "ab<Esc>");
  EXPECT_EQ(line.screen_file, "s.txt");
  EXPECT_EQ(line.attrs_file, "a.txt");
  EXPECT_EQ(line.waits_file, "w.txt");
  ASSERT_TRUE(line.now_given);
  EXPECT_EQ(line.now.year, 2026);
  EXPECT_EQ(line.now.month, 2);
  EXPECT_EQ(line.now.day, 28);
  EXPECT_EQ(line.now.hour, 23);
  EXPECT_EQ(line.now.minute, 59);
  EXPECT_EQ(line.now.second, 58);
  EXPECT_EQ(line.command_tail, "ABCD0001.EXP");

  CommandLine from_file = ParseCommandLine({"--keys-file", "k.txt"});
  EXPECT_TRUE(from_file.scripted);
  EXPECT_EQ(from_file.keys_file, "k.txt");
  EXPECT_FALSE(from_file.now_given);
  // The option itself makes the run scripted, even when its keys are empty.
  EXPECT_TRUE(ParseCommandLine({"--keys", ""}).scripted);
}

TEST(CommandLine, ShouldSeeHelpAndVersion) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
  EXPECT_NE(UsageText().find("--keys-file"), std::string::npos);
}

// The help and the parser come from one table: every option the help lists
// is taken, with a value where the help shows one, and a flag takes none.
TEST(CommandLine, ShouldTakeEveryOptionItsHelpLists) {
  const std::string help = UsageText();
  std::size_t listed = 0;
  std::size_t start = 0;
  // The walk counts on the last row ending in a newline too, because the next row starts at end +
  // 1.
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    const std::string row = help.substr(start, end - start);
    start = end + 1;
    if (!row.starts_with("  --")) continue;
    ++listed;
    // The usage column: the name, and the value's placeholder if it takes one.
    std::istringstream usage(row.substr(2, 17));
    // A flag leaves placeholder empty because the 17 characters cut from the row hold only its
    // name. A description must therefore start at column 19 or later, counted from 0, or its first
    // word would pass for a placeholder.
    std::string name, placeholder;
    usage >> name >> placeholder;
    const bool shows_value = !placeholder.empty();
    std::vector<std::string> args = {name};
    if (shows_value) args.push_back(placeholder);
    // The placeholder is seldom a proper value, and some options need others beside them, so a
    // throw is fine here. Only the two messages that contradict the help fail the test.
    try {
      ParseCommandLine(args);
    } catch (const CommandLineError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find("unknown option"), std::string::npos) << row << ": " << message;
      EXPECT_EQ(message.find("needs a value"), std::string::npos) << row << ": " << message;
    }
    if (!shows_value) {
      try {
        // The complaint about the value must come even for a flag that cannot stand alone: "--csv"
        // is refused by itself, yet "--csv=1" has to name the value.
        ParseCommandLine({name + "=1"});
        ADD_FAILURE() << row << ": a value was taken";
      } catch (const CommandLineError& error) {
        EXPECT_NE(std::string(error.what()).find("option " + name + " takes no value"),
                  std::string::npos)
            << error.what();
      }
    }
  }
  // Keeps the loop from passing on rows it never matched. An option added to the help or taken out
  // changes this number.
  EXPECT_EQ(listed, 24u);
}

TEST(CommandLine, ShouldRejectWhatItCannotRun) {
  // Each list breaks one rule: an unknown option, a missing value, two sources of keys, an option
  // without the one it depends on, or a value out of range. 2026 is no leap year, so February 29
  // is refused. "2026-1-01 00:00:000" has the 19 characters of a good time, so a check of length
  // alone would let it through.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"-x"},
      {"--keys"},
      {"--screen"},
      {"--keys", "a", "--keys-file", "k"},
      {"--screen", "s.txt"},
      {"--now", "2026-01-01 00:00:00"},
      {"--keys", "a", "--now", "2026-02-29 00:00:00"},
      {"--keys", "a", "--now", "2026-01-01"},
      {"--keys", "a", "--now", "2026-13-01 00:00:00"},
      {"--keys", "a", "--now", "2026-01-01 24:00:00"},
      {"--keys", "a", "--now", "2026-01-01 00:60:00"},
      {"--keys", "a", "--now", "2026-01-01T00:00:00"},
      {"--keys", "a", "--now", "2026-1-01 00:00:000"},
      {"--help=x"},
      {"--report"},
      {"--report", "A", "B"},
      {"--report", "A", "--week", "0"},
      {"--report", "A", "--week", "two"},
      {"--report", "A", "--export", "csv"},
      {"--export", "xml", "A"},
      {"--export", "csv"},
      {"--summary", "A"},
      {"--summary", "--keys", "a"},
      {"--week", "2", "A"},
      {"--csv"},
      {"--output", "out.txt", "A"},
      {"--export", "csv", "A", "--csv"},
      {"--import-receipts", "r.pdf", "A", "--map", "date=x"},
      {"--import-receipts", "r.pdf", "A", "--negate"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseCommandLine(args), CommandLineError) << args[0] << " " << args.size();
  }
}

TEST(CommandLine, ShouldReadThePrintModes) {
  const CommandLine report = ParseCommandLine({"--report", "ABCD0001", "--week", "3"});
  EXPECT_EQ(report.print_mode, PrintMode::kReport);
  EXPECT_EQ(report.command_tail, "ABCD0001");
  EXPECT_EQ(report.week, 3);
  // Empty means that no --output was given.
  EXPECT_EQ(report.output_file, "");
  EXPECT_FALSE(report.scripted);

  const CommandLine exported = ParseCommandLine({"--export=journal", "A.EXP", "--output", "a.j"});
  EXPECT_EQ(exported.print_mode, PrintMode::kExport);
  EXPECT_EQ(exported.export_format, "journal");
  EXPECT_EQ(exported.command_tail, "A.EXP");
  EXPECT_EQ(exported.output_file, "a.j");

  const CommandLine summary = ParseCommandLine({"--summary", "--csv"});
  EXPECT_EQ(summary.print_mode, PrintMode::kSummary);
  EXPECT_TRUE(summary.csv);
  EXPECT_EQ(ParseCommandLine({"A.EXP"}).print_mode, PrintMode::kNone);
}

}  // namespace
}  // namespace tripex
