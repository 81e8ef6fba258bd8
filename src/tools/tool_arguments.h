// The command lines of the companion commands: file names, "--" to end the
// options, --help, --version and one option that takes a value.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tripex {

struct ToolArguments {
  std::vector<std::string> names;
  std::string value;  // of the one option; empty when it is not given
};

// Reads args for the command called tool, whose one option is option
// ("--outbox") as "option VALUE" or "option=VALUE". Gives the exit status
// when the command ends here: 0 after --help (usage on standard output) or
// --version, 2 after an unknown option or a missing value (a message on
// standard error); nothing when it goes on with out.
std::optional<int> ReadToolArguments(const std::vector<std::string>& args, const std::string& tool,
                                     const std::string& option, const std::string& usage,
                                     ToolArguments& out);

}  // namespace tripex
