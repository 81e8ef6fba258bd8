// A fresh empty folder for a test, removed with all it holds afterwards. Most
// tests work in it as the current directory; the whole-program tests only run
// tripex in it. ScratchDirTest gives every test of a fixture one of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tripex {

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted; none when there is no such folder.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ScratchDir {
 public:
  enum class Enter { kYes, kNo };

  explicit ScratchDir(Enter enter = Enter::kYes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tripex-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no scratch folder";
      return;
    }
    dir_ = pattern;
    if (enter == Enter::kYes) {
      old_dir_ = std::filesystem::current_path();
      std::filesystem::current_path(dir_);
    }
  }
  ~ScratchDir() {
    if (old_dir_) std::filesystem::current_path(*old_dir_);
    if (dir_.empty()) return;
    // A test may have taken the folder's rights away to see a write fail.
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  void Write(const std::string& name, const std::string& bytes) const {
    WriteBytes(Path(name), bytes);
  }
  std::string Read(const std::string& name) const { return ReadBytes(Path(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  // Names of the entries in the folder, sorted: a left-over temp file shows.
  std::vector<std::string> Names() const { return NamesIn(dir_); }

 private:
  std::filesystem::path dir_;
  std::optional<std::filesystem::path> old_dir_;
};

// Each test runs in a scratch folder of its own as the current directory.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace();
    dir_ = scratch_->Dir();
  }
  void TearDown() override { scratch_.reset(); }

  std::optional<ScratchDir> scratch_;
  std::filesystem::path dir_;
};

}  // namespace tripex
