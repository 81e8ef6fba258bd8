// Runs a program with fork and execvpe. A close-on-exec pipe tells the parent
// whether the exec itself failed, so "could not be started" is never mixed up
// with a program that ran and failed.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Runs a child program with chosen standard streams and reports how it ended, and separately looks
// a program name up on PATH. RunProcess prepares everything that allocates memory (arguments,
// environment) and opens the pipes before the fork; the child then only rewires descriptors and
// execs. The parent learns the exec's outcome, feeds the input, collects the output and reaps the
// child. While this goes on it may change this process's signal dispositions, which all threads
// share, and it puts the old ones back.
extern char** environ;

namespace tripex {
namespace {

CommandResult NotStarted(int error_number) {
  CommandResult result;
  result.started = false;
  result.error_code = error_number;
  result.error_text = std::strerror(error_number);
  return result;
}

void CloseIfOpen(int& fd) {
  // Resetting to -1 makes a second call harmless, so close_all can run after some descriptors were
  // already closed.
  if (fd >= 0) close(fd);
  fd = -1;
}

// Writes all of text to fd, stopping quietly when the reader has gone.
void FeedText(int fd, const std::string& text) {
  struct sigaction ignore_pipe = {};
  struct sigaction old_pipe = {};
  ignore_pipe.sa_handler = SIG_IGN;
  sigemptyset(&ignore_pipe.sa_mask);
  // With SIGPIPE ignored, writing to a child that closed its input returns EPIPE and ends the
  // loop; at the default disposition the signal would kill this process.
  sigaction(SIGPIPE, &ignore_pipe, &old_pipe);
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  sigaction(SIGPIPE, &old_pipe, nullptr);
}

void ReadAll(int fd, std::string& out) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // 0 means that every write end is closed. The parent must therefore have closed its own copy
    // first, or this loop would never end.
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string EntryName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with the entries of extra put in: made before
// the fork, since the child may only make async-signal-safe calls.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = EntryName(*entry);
    bool replaced = false;
    // Names are compared whole, up to the "=": an extra "LANG=C" drops an inherited "LANG=de" but
    // leaves "LANGUAGE=de".
    for (const std::string& own : extra) replaced = replaced || EntryName(own) == name;
    if (!replaced) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(char* const* argv, char* const* envp, int input_fd, int output_fd,
                            int error_fd, int report_fd) {
  // Ignored signals and the signal mask survive an exec. Without these resets the program would
  // inherit the parent's SIG_IGN and could not be interrupted.
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Take care of the error stream first: output may be sent to it.
  if (error_fd >= 0 && error_fd != 2) dup2(error_fd, 2);
  // dup2 clears close-on-exec on the copy, so 0, 1 and 2 stay open in the program while the
  // originals close at the exec.
  if (input_fd >= 0 && input_fd != 0) dup2(input_fd, 0);
  if (output_fd >= 0 && output_fd != 1) dup2(output_fd, 1);
  // The search for a bare name uses this process's own PATH, not one given in envp.
  execvpe(argv[0], argv, envp);
  int error_number = errno;
  ssize_t ignored = write(report_fd, &error_number, sizeof error_number);
  (void)ignored;
  // _exit skips exit handlers and stdio flushing, which would write the parent's buffered output a
  // second time.
  _exit(127);
}

}  // namespace

// Captured output is appended to captured_output, which is not cleared first.
CommandResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                         std::string* captured_output) {
  if (argv.empty() || argv[0].empty()) return NotStarted(ENOENT);

  std::vector<std::string> args = argv;
  std::vector<char*> c_argv;
  // These pointers lead into args, and those of c_env into env, so neither vector may change
  // before the exec.
  for (std::string& arg : args) c_argv.push_back(arg.data());
  c_argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment(options.environment);
  std::vector<char*> c_env;
  for (std::string& entry : env) c_env.push_back(entry.data());
  c_env.push_back(nullptr);

  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) return NotStarted(errno);

  // Descriptors the child takes as 0, 1 and 2 (-1: keep its own), and the
  // parent's ends of any pipes.
  int child_in = -1, child_out = -1, child_err = -1;
  int feed_fd = -1, capture_fd = -1, null_fd = -1;
  auto close_all = [&] {
    CloseIfOpen(report[0]);
    CloseIfOpen(report[1]);
    // null_fd may stand for several streams and is closed once, below; a child_out of 2 is this
    // process's own standard error and must stay open.
    if (child_in != null_fd) CloseIfOpen(child_in);
    if (child_out != null_fd && child_out != 2) CloseIfOpen(child_out);
    CloseIfOpen(null_fd);
    CloseIfOpen(feed_fd);
    CloseIfOpen(capture_fd);
  };
  auto fail = [&](int error_number) {
    close_all();
    return NotStarted(error_number);
  };

  bool wants_null = options.input == ProcessOptions::Input::kNull ||
                    options.output == ProcessOptions::Output::kNull ||
                    options.error == ProcessOptions::Output::kNull;
  if (wants_null) {
    null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return fail(errno);
  }
  if (options.input == ProcessOptions::Input::kNull) {
    child_in = null_fd;
  } else if (options.input == ProcessOptions::Input::kText) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return fail(errno);
    child_in = fds[0];
    feed_fd = fds[1];
  }
  if (options.output == ProcessOptions::Output::kNull) {
    child_out = null_fd;
  } else if (options.output == ProcessOptions::Output::kToStderr) {
    child_out = 2;
  } else if (options.output == ProcessOptions::Output::kCapture) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return fail(errno);
    capture_fd = fds[0];
    child_out = fds[1];
  }
  if (options.error == ProcessOptions::Output::kNull) child_err = null_fd;

  struct sigaction ignore = {};
  struct sigaction old_int = {};
  struct sigaction old_quit = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Set before the fork, so that no interrupt can reach the parent unignored once the child
  // exists.
  if (options.ignore_interrupts) {
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
  }
  auto restore_signals = [&] {
    if (options.ignore_interrupts) {
      sigaction(SIGINT, &old_int, nullptr);
      sigaction(SIGQUIT, &old_quit, nullptr);
    }
  };

  pid_t pid = fork();
  if (pid < 0) {
    int error_number = errno;
    restore_signals();
    return fail(error_number);
  }
  if (pid == 0) ExecChild(c_argv.data(), c_env.data(), child_in, child_out, child_err, report[1]);

  // While the parent holds this write end, the read below could not see end of file after a
  // successful exec.
  CloseIfOpen(report[1]);
  if (child_in != null_fd) CloseIfOpen(child_in);
  if (child_out != null_fd && child_out != 2) CloseIfOpen(child_out);
  child_out = -1;
  child_in = -1;

  int exec_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  // A successful exec closes the pipe and the read gives 0; a failed one delivers a whole errno
  // value.
  bool exec_failed = got == static_cast<ssize_t>(sizeof exec_error);

  if (!exec_failed && feed_fd >= 0) FeedText(feed_fd, options.input_text);
  CloseIfOpen(feed_fd);
  if (capture_fd >= 0 && captured_output != nullptr) ReadAll(capture_fd, *captured_output);
  CloseIfOpen(capture_fd);

  int status = 0;
  // The child is reaped even when the exec failed, so no zombie is left.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  restore_signals();
  close_all();

  if (exec_failed) return NotStarted(exec_error);
  CommandResult result;
  result.started = true;
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // As shells report it: a child killed by SIGTERM (15) gives 143.
    result.exit_status = 128 + WTERMSIG(status);
  }
  return result;
}

std::string FindOnPath(const std::string& name) {
  auto runnable = [](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
  };
  if (name.empty()) return "";
  // A name with a slash is a path already and is never searched for.
  if (name.find('/') != std::string::npos) return runnable(name) ? name : "";
  const char* path_env = std::getenv("PATH");
  std::string path = path_env != nullptr ? path_env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find(':', start);
    std::string folder = path.substr(start, end == std::string::npos ? end : end - start);
    // An empty PATH entry means the current folder: "/bin:" tries "/bin/lp", then "./lp".
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (runnable(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

}  // namespace tripex
