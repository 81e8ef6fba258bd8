// Reading the process's environment and executable folder into an
// Environment, once, where the consoles are made.
#include "platform/os/environment.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

// Takes the variables as views into environ and answers lookups from them, with later changes laid
// over the top. Get and Entries both ask Change first, so a variable set or unset here hides the
// inherited one, while environ itself stays as it was.
extern char** environ;

namespace tripex {

namespace {

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  // readlink puts no zero at the end, so the path is built from the length n.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  const std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The name of a NAME=value entry; empty when it has none.
std::string_view NameOf(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  return equals == std::string_view::npos ? std::string_view() : entry.substr(0, equals);
}

}  // namespace

Environment Environment::OfThisProcess() {
  Environment env;
  std::size_t count = 0;
  while (environ != nullptr && environ[count] != nullptr) ++count;
  env.inherited_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view entry = environ[i];
    // Entries without "=" or with nothing before it are dropped, so Get can count on a "=" right
    // after the name.
    if (!NameOf(entry).empty()) env.inherited_.push_back(entry);
  }
  // Only an Environment made here looks up the folder; a default one answers with an empty text
  // until SetProgramFolder is called.
  env.folder_unread_ = true;
  return env;
}

const std::string& Environment::ProgramFolder() const {
  if (folder_unread_) {
    program_folder_ = ExecutableFolder();
    // Cleared even when the lookup gave nothing, so a failure is not tried again.
    folder_unread_ = false;
  }
  return program_folder_;
}

const std::optional<std::string>* Environment::Change(std::string_view name) const {
  const auto found = changes_.find(name);
  return found == changes_.end() ? nullptr : &found->second;
}

std::string Environment::Get(const std::string& name) const {
  // An unset name ends here with an empty text and does not fall through to the inherited value.
  if (const std::optional<std::string>* changed = Change(name)) return changed->value_or("");
  // The first of two entries of one name is the one getenv gives.
  for (const std::string_view entry : inherited_) {
    if (NameOf(entry) == name) return std::string(entry.substr(name.size() + 1));
  }
  return {};
}

std::vector<std::string> Environment::Entries() const {
  std::vector<std::string> entries;
  entries.reserve(inherited_.size() + changes_.size());
  for (std::size_t i = 0; i < inherited_.size(); ++i) {
    const std::string_view name = NameOf(inherited_[i]);
    if (Change(name) != nullptr) continue;
    const bool named_before =
        std::any_of(inherited_.begin(), inherited_.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](std::string_view entry) { return NameOf(entry) == name; });
    if (!named_before) entries.emplace_back(inherited_[i]);
  }
  // Changed names come last, in the map's sorted order: A=1, B=2 with A set to 3 gives B=2, A=3.
  // Unset names have no value and are left out.
  for (const auto& [name, value] : changes_) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

}  // namespace tripex
