#include "platform/os/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tripex {
namespace {

int CountNamed(const std::vector<std::string>& entries, const std::string& name) {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const std::string& e) {
    return e.starts_with(name + "=");
  }));
}

// The process's variables are looked up where they are; what is set or unset
// on the value wins over them, in Get and in a child's entries alike, and the
// process's own environment is left as it was.
TEST(EnvironmentTest, SetAndUnsetStandOverTheProcesssOwnVariables) {
  ASSERT_EQ(setenv("TRIPEX_ENV_KEPT", "kept", 1), 0);
  ASSERT_EQ(setenv("TRIPEX_ENV_CHANGED", "old", 1), 0);
  ASSERT_EQ(setenv("TRIPEX_ENV_GONE", "here", 1), 0);
  Environment env = Environment::OfThisProcess();
  env.Set("TRIPEX_ENV_CHANGED", "new");
  env.Unset("TRIPEX_ENV_GONE");
  env.Set("TRIPEX_ENV_ADDED", "a=b");

  EXPECT_EQ(env.Get("TRIPEX_ENV_KEPT"), "kept");
  EXPECT_EQ(env.Get("TRIPEX_ENV_CHANGED"), "new");
  EXPECT_EQ(env.Get("TRIPEX_ENV_GONE"), "");
  EXPECT_FALSE(env.Has("TRIPEX_ENV_GONE"));
  EXPECT_EQ(env.Get("TRIPEX_ENV_ADDED"), "a=b");
  // A name that is only the start of another's is not that one.
  EXPECT_EQ(env.Get("TRIPEX_ENV"), "");

  const std::vector<std::string> entries = env.Entries();
  for (const char* name : {"TRIPEX_ENV_KEPT", "TRIPEX_ENV_CHANGED", "TRIPEX_ENV_ADDED"}) {
    EXPECT_EQ(CountNamed(entries, name), 1) << name;
  }
  EXPECT_EQ(CountNamed(entries, "TRIPEX_ENV_GONE"), 0);
  EXPECT_NE(std::find(entries.begin(), entries.end(), "TRIPEX_ENV_CHANGED=new"), entries.end());
  EXPECT_STREQ(getenv("TRIPEX_ENV_CHANGED"), "old");

  // Unset and set again; a copy carries the changes.
  env.Set("TRIPEX_ENV_GONE", "back");
  const Environment copy = env;
  EXPECT_EQ(copy.Get("TRIPEX_ENV_GONE"), "back");
  for (const char* name : {"TRIPEX_ENV_KEPT", "TRIPEX_ENV_CHANGED", "TRIPEX_ENV_GONE"}) {
    unsetenv(name);
  }
}

TEST(EnvironmentTest, TheProgramFolderIsTheExecutablesOrWhatWasSet) {
  const Environment own = Environment::OfThisProcess();
  EXPECT_EQ(own.ProgramFolder(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  Environment given = Environment::OfThisProcess();
  given.SetProgramFolder("/opt/tripex/bin");
  EXPECT_EQ(given.ProgramFolder(), "/opt/tripex/bin");
  EXPECT_EQ(Environment().ProgramFolder(), "");
}

}  // namespace
}  // namespace tripex
