// Reading the process's environment and executable folder into an
// Environment, once, where the consoles are made.
#include "platform/os/environment.h"

#include <limits.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace tripex {

namespace {

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  const std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

Environment Environment::OfThisProcess() {
  Environment env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    // The first of two entries of one name is the one getenv gives.
    env.values_.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  env.program_folder_ = ExecutableFolder();
  return env;
}

std::string Environment::Get(const std::string& name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? std::string() : found->second;
}

std::vector<std::string> Environment::Entries() const {
  std::vector<std::string> entries;
  entries.reserve(values_.size());
  for (const auto& [name, value] : values_) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace tripex
