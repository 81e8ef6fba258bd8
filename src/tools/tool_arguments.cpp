// One reading of the companion commands' arguments, so that tripex-submit and
// tripex-receipt take --help, --version, "--" and their option alike.
#include "tools/tool_arguments.h"

#include <cstdio>

#include "platform/os/terminal_text.h"

namespace tripex {

// Walks the arguments once, left to right, adding names to out as it goes and returning at the
// first argument that ends the command. So "--help" wins over a bad option after it, but not over
// one before it. When the option is repeated, the last value stays.
std::optional<int> ReadToolArguments(const std::vector<std::string>& args, const std::string& tool,
                                     const std::string& option, const std::string& usage,
                                     ToolArguments& out) {
  const std::string with_value = option + "=";
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are names too, as is everything after "--".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      out.names.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(usage.c_str(), stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("%s %s\n", tool.c_str(), TRIPEX_VERSION);
      return 0;
    } else if (arg == option && i + 1 < args.size() && !args[i + 1].empty()) {
      // The value is taken even if it starts with a dash, and ++i keeps it from being read again
      // as a name or option.
      out.value = args[++i];
    } else if (arg.starts_with(with_value) && arg.size() > with_value.size()) {
      // "--outbox=" with nothing after it fails this test and ends as a missing value.
      out.value = arg.substr(with_value.size());
    } else {
      std::fprintf(stderr, "%s: unknown option or missing value: %s\n", tool.c_str(),
                   ShowControls(arg).c_str());
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace tripex
