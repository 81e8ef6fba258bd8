// Leaving the terminal as it was found. A signal handler may call little,
// so what leaving takes is prepared here while the program starts: the
// termios settings as found and the terminal's own leaving sequence, kept in
// fixed storage that a handler can use with write and tcsetattr alone.
#include "platform/terminal/terminal_modes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/os/files.h"

namespace tripex {
namespace {

// xterm's metaSendsEscape: saved and set on entry, reset and restored on the
// way out, so a user's own setting survives (a terminal that cannot save
// modes is left with the default).
constexpr char kMetaSendsEscapeOn[] = "\033[?1036s\033[?1036h";
constexpr char kMetaSendsEscapeBack[] = "\033[?1036l\033[?1036r";
// xterm's own meta mode, which its entries name as smm.
constexpr char kXtermMetaOn[] = "\033[?1034h";

int terminal_fd = -1;
struct termios found_settings;
struct termios program_settings;
bool program_settings_saved = false;
char leaving[256];
std::size_t leaving_length = 0;
std::string entering;
volatile sig_atomic_t meta_sends_escape_on = 0;

void WriteAll(const char* text, std::size_t length) {
  (void)WriteFully(STDOUT_FILENO, text, length);
}

void Append(const char* sequence) {
  if (sequence == nullptr) return;
  std::size_t length = std::strlen(sequence);
  if (leaving_length + length > sizeof leaving) return;
  std::memcpy(leaving + leaving_length, sequence, length);
  leaving_length += length;
}

}  // namespace

bool IsXtermEntry(const char* name, const char* meta_on) {
  return (name != nullptr && std::strncmp(name, "xterm", 5) == 0) ||
         (meta_on != nullptr && std::strcmp(meta_on, kXtermMetaOn) == 0);
}

void SaveTerminalAsFound(int fd) {
  if (tcgetattr(fd, &found_settings) == 0) terminal_fd = fd;
}

void SetLeavingSequence(const char* line_drawing_off, const char* attributes_off,
                        const char* cursor_shown, const char* keypad_normal,
                        const char* normal_screen) {
  leaving_length = 0;
  for (const char* sequence :
       {line_drawing_off, attributes_off, cursor_shown, keypad_normal, normal_screen}) {
    Append(sequence);
  }
}

int SuspendCharacter() {
  if (terminal_fd < 0 || (found_settings.c_lflag & ISIG) == 0) return -1;
  const cc_t suspend = found_settings.c_cc[VSUSP];
  return suspend == _POSIX_VDISABLE ? -1 : suspend;
}

void EnterProgramSettings() {
  if (terminal_fd < 0) return;
  termios settings = found_settings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  settings.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  tcsetattr(terminal_fd, TCSADRAIN, &settings);
  SaveProgramSettings();
}

void SaveProgramSettings() {
  if (terminal_fd >= 0) program_settings_saved = tcgetattr(terminal_fd, &program_settings) == 0;
}

void SetEnteringSequence(const char* alternate_screen, const char* line_drawing_on,
                         const char* keypad_application) {
  entering.clear();
  for (const char* sequence : {alternate_screen, line_drawing_on, keypad_application}) {
    if (sequence != nullptr) entering += sequence;
  }
}

void TakeTerminalAgainNow() {
  if (terminal_fd >= 0 && program_settings_saved)
    tcsetattr(terminal_fd, TCSANOW, &program_settings);
  WriteAll(entering.data(), entering.size());
}

void EnterMetaSendsEscape() {
  WriteAll(kMetaSendsEscapeOn, sizeof kMetaSendsEscapeOn - 1);
  meta_sends_escape_on = 1;
}

void LeaveExtraModes() {
  if (meta_sends_escape_on) {
    meta_sends_escape_on = 0;
    WriteAll(kMetaSendsEscapeBack, sizeof kMetaSendsEscapeBack - 1);
  }
}

void RestoreTerminalNow() {
  int saved_errno = errno;
  LeaveExtraModes();
  WriteAll(leaving, leaving_length);
  if (terminal_fd >= 0) tcsetattr(terminal_fd, TCSANOW, &found_settings);
  errno = saved_errno;
}

}  // namespace tripex
