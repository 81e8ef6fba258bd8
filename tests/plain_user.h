// Permission tests as root: root writes into any folder, so a test of what a
// read-only folder does runs its body in a child process that has dropped to
// an unprivileged user, who owns the scratch folder for the while.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace tripex {

// Whom a test drops to when the tests run as root ("nobody").
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs body where permission bits hold: right here for a plain user; as root,
// in a child of kUnprivilegedId, in the current directory (the scratch
// folder, handed to that user first). The child's failures fail the test.
inline void AsPlainUser(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  ASSERT_EQ(chown(".", kUnprivilegedId, kUnprivilegedId), 0) << "cannot hand the folder over";
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0) _exit(126);
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  EXPECT_TRUE(passed) << (WIFEXITED(status) && WEXITSTATUS(status) == 126
                              ? "could not drop to an unprivileged user"
                              : "failed as an unprivileged user (see above)");
  ASSERT_EQ(chown(".", 0, 0), 0);
}

}  // namespace tripex
