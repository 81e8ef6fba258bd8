// Runs a program with posix_spawnp: file actions put its standard streams in
// place, and one poll loop feeds its input while it collects its output and
// errors, so a child that writes much before it has read all its input
// cannot leave both sides waiting on each other.
#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/files.h"

namespace tripex {
namespace {

constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

CommandResult NotStarted(int error_number) {
  CommandResult result;
  result.started = false;
  result.error_code = error_number;
  result.error_text = std::strerror(error_number);
  return result;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The descriptors of one run: what the child gets as 0, 1 and 2 (-1: its
// own) and the parent's ends of the pipes. Everything is closed on the way out.
struct Pipes {
  int child_in = -1, child_out = -1, child_err = -1;
  int feed = -1, out = -1, err = -1;
  int null_fd = -1;

  ~Pipes() { CloseAll(); }
  void CloseChildEnds() {
    for (int* fd : {&child_in, &child_out, &child_err}) {
      if (*fd != null_fd) CloseIfOpen(*fd);
      *fd = -1;
    }
    CloseIfOpen(null_fd);
  }
  void CloseAll() {
    CloseChildEnds();
    CloseIfOpen(feed);
    CloseIfOpen(out);
    CloseIfOpen(err);
  }
};

// A pipe whose ends do not leak into any child but through the file actions.
int OpenPipe(int& read_end, int& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errno;
  read_end = fds[0];
  write_end = fds[1];
  return 0;
}

int SetUpPipes(const ProcessOptions& options, Pipes& p) {
  using Output = ProcessOptions::Output;
  const bool wants_null = options.input == ProcessOptions::Input::kNull ||
                          options.output == Output::kNull || options.error == Output::kNull;
  if (wants_null) {
    p.null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (p.null_fd < 0) return errno;
  }
  if (options.input == ProcessOptions::Input::kNull) {
    p.child_in = p.null_fd;
  } else if (options.input == ProcessOptions::Input::kText) {
    if (int error = OpenPipe(p.child_in, p.feed); error != 0) return error;
  }
  if (options.output == Output::kNull) {
    p.child_out = p.null_fd;
  } else if (options.output == Output::kCapture) {
    if (int error = OpenPipe(p.out, p.child_out); error != 0) return error;
  }
  if (options.error == Output::kNull) {
    p.child_err = p.null_fd;
  } else if (options.error == Output::kCapture) {
    if (int error = OpenPipe(p.err, p.child_err); error != 0) return error;
  }
  return 0;
}

// Feeds input_text and collects the kept streams until every pipe is done.
void Exchange(Pipes& p, const ProcessOptions& options, CommandResult& result) {
  if (p.feed >= 0) fcntl(p.feed, F_SETFL, fcntl(p.feed, F_GETFL) | O_NONBLOCK);
  const std::string& text = options.input_text;
  std::size_t fed = 0;
  if (p.feed >= 0 && text.empty()) CloseIfOpen(p.feed);
  char buffer[4096];
  while (p.feed >= 0 || p.out >= 0 || p.err >= 0) {
    pollfd fds[3];
    nfds_t count = 0;
    if (p.feed >= 0) fds[count++] = {p.feed, POLLOUT, 0};
    if (p.out >= 0) fds[count++] = {p.out, POLLIN, 0};
    if (p.err >= 0) fds[count++] = {p.err, POLLIN, 0};
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == p.feed) {
        const ssize_t n = write(p.feed, text.data() + fed, text.size() - fed);
        if (n > 0) fed += static_cast<std::size_t>(n);
        // A reader that has gone (EPIPE) takes no more: not an error of ours.
        if (fed == text.size() || (n < 0 && errno != EINTR && errno != EAGAIN)) {
          CloseIfOpen(p.feed);
        }
        continue;
      }
      const bool is_out = fds[i].fd == p.out;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        CloseIfOpen(is_out ? p.out : p.err);
        continue;
      }
      (is_out ? result.output : result.error_output).append(buffer, static_cast<std::size_t>(n));
      const int copy = is_out ? options.output_copy_fd : options.error_copy_fd;
      // A failure to pass output on is not the child's.
      if (copy >= 0) (void)WriteFully(copy, buffer, static_cast<std::size_t>(n));
    }
  }
  p.CloseAll();
}

// Strings as the null-ended array of C strings that exec takes.
class CStringArray {
 public:
  explicit CStringArray(std::vector<std::string> strings) : strings_(std::move(strings)) {
    for (std::string& text : strings_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char* const* get() const { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The child's standard streams: its ends of the pipes, or output sent on to
// the error stream.
class SpawnFileActions {
 public:
  SpawnFileActions(const Pipes& p, const ProcessOptions& options) {
    posix_spawn_file_actions_init(&actions_);
    // The error stream first: output may be sent to it.
    if (p.child_err >= 0) posix_spawn_file_actions_adddup2(&actions_, p.child_err, 2);
    if (p.child_in >= 0) posix_spawn_file_actions_adddup2(&actions_, p.child_in, 0);
    if (options.output == ProcessOptions::Output::kToStderr) {
      posix_spawn_file_actions_adddup2(&actions_, 2, 1);
    } else if (p.child_out >= 0) {
      posix_spawn_file_actions_adddup2(&actions_, p.child_out, 1);
    }
  }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The child starts with the signals tripex ignores or catches back at their
// defaults, and none blocked.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal_number : {SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&defaults, signal_number);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// While a child runs: SIGPIPE ignored, so that a child that stops reading its
// input does not end tripex, and Ctrl-C and Ctrl-\ too when asked, as the
// child has the terminal; the old handlers are put back afterwards.
class InterruptsIgnored {
 public:
  explicit InterruptsIgnored(bool interrupts) : interrupts_(interrupts) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (interrupts_) {
      sigaction(SIGINT, &ignore, &old_int_);
      sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    sigaction(SIGPIPE, &ignore, &old_pipe_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGPIPE, &old_pipe_, nullptr);
    if (interrupts_) {
      sigaction(SIGINT, &old_int_, nullptr);
      sigaction(SIGQUIT, &old_quit_, nullptr);
    }
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  bool interrupts_;
  struct sigaction old_int_ = {}, old_quit_ = {}, old_pipe_ = {};
};

}  // namespace

std::string SearchPath(const Environment& environment) {
  const std::string path = environment.Get("PATH");
  return path.empty() ? kDefaultPath : path;
}

CommandResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (argv.empty() || argv[0].empty()) return NotStarted(ENOENT);
  const Environment own =
      options.environment == nullptr ? Environment::OfThisProcess() : Environment();
  const Environment& environment = options.environment != nullptr ? *options.environment : own;

  // The command is found on the given environment's PATH, not on the one
  // this process happens to have; posix_spawnp still runs a script without
  // "#!" through the shell, as execvp does.
  std::string program = argv[0];
  if (program.find('/') == std::string::npos) {
    program = FindOnPath(program, SearchPath(environment));
    if (program.empty()) return NotStarted(ENOENT);
  }

  const CStringArray c_argv(argv);
  const CStringArray c_envp(environment.Entries());
  Pipes p;
  if (int error = SetUpPipes(options, p); error != 0) return NotStarted(error);

  pid_t pid = -1;
  int spawn_error = 0;
  CommandResult result;
  int status = 0;
  {
    const InterruptsIgnored interrupts_ignored(options.ignore_interrupts);
    {
      const SpawnFileActions actions(p, options);
      const SpawnAttributes attributes;
      spawn_error = posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(),
                                 c_argv.get(), c_envp.get());
    }
    p.CloseChildEnds();
    if (spawn_error == 0) {
      Exchange(p, options, result);
      status = WaitFor(pid);
    }
  }
  if (spawn_error != 0) return NotStarted(spawn_error);

  result.started = true;
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exit_status = 128 + WTERMSIG(status);
  }
  return result;
}

std::string FindOnPath(const std::string& name, const std::string& path_list) {
  auto runnable = [](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
  };
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return runnable(name) ? name : "";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path_list.find(':', start);
    const std::string folder =
        path_list.substr(start, end == std::string::npos ? end : end - start);
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (runnable(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

}  // namespace tripex
