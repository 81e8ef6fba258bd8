// What the program was started with from outside: its environment variables
// and the folder its executable lives in, read once into a value. The
// consoles answer every outside question (where a command is, the user's
// shell, the print service) from this value, so a scripted run answers the
// same way every time and a test hands in the surroundings it needs instead
// of changing the process's own.
#pragma once

#include <map>
#include <string>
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
  void Set(const std::string& name, const std::string& value) { values_[name] = value; }
  void Unset(const std::string& name) { values_.erase(name); }
  // NAME=value entries, the environment of a child process.
  std::vector<std::string> Entries() const;

  // The folder the program's executable is in; empty when unknown.
  const std::string& ProgramFolder() const { return program_folder_; }
  void SetProgramFolder(const std::string& folder) { program_folder_ = folder; }

 private:
  std::map<std::string, std::string> values_;
  std::string program_folder_;
};

}  // namespace tripex
