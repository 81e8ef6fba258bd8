// What the program was started with from outside: its environment variables
// and the folder its executable lives in, read once into a value. The
// consoles answer every outside question (where a command is, the user's
// shell, the print service) from this value, so a scripted run answers the
// same way every time and a test hands in the surroundings it needs instead
// of changing the process's own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tripex {

class Environment {
 public:
  Environment() = default;
  // This process's variables and the folder of its executable.
  static Environment OfThisProcess();

  // The value of name, empty when it is not set.
  std::string Get(const std::string& name) const;
  // True when name is set to something other than the empty text.
  bool Has(const std::string& name) const { return !Get(name).empty(); }
  void Set(const std::string& name, const std::string& value) { changes_[name] = value; }
  void Unset(const std::string& name) { changes_[name] = std::nullopt; }
  // NAME=value entries, the environment of a child process: one for each
  // name, those the process was started with in their order, then those set.
  std::vector<std::string> Entries() const;

  // The folder the program's executable is in; empty when unknown.
  const std::string& ProgramFolder() const;
  void SetProgramFolder(const std::string& folder) {
    program_folder_ = folder;
    folder_unread_ = false;
  }

 private:
  // The value of name, when it was set or unset here; nullptr otherwise.
  const std::optional<std::string>* Change(std::string_view name) const;

  // NAME=value, as the process was started with them: views of its own
  // environment's texts, which last as long as the process (setenv puts new
  // texts in and frees none), so that nothing is copied to be looked up.
  std::vector<std::string_view> inherited_;
  // What was set (a value) or unset (no value) since, over inherited_.
  std::map<std::string, std::optional<std::string>, std::less<>> changes_;
  // The process's own folder is looked up when first asked for: most runs
  // never start a companion program.
  mutable std::string program_folder_;
  mutable bool folder_unread_ = false;
};

}  // namespace tripex
