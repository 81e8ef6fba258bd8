// The console on a real terminal, over its terminfo entry. The terminal's
// modes are set here, its keys read as bytes and decoded by our own
// decoder, and the screen goes out through our own writer, which knows what
// the terminal shows. Video memory is presented only when
// the program is about to wait, in one write of what changed. The terminal
// is given back on every way out: the destructor, exit(), and the signals
// that end a program; and while the program is stopped (Ctrl-Z), after which
// it is taken again and painted whole. The screen is written in the locale's
// character set and typed bytes are read in it; a terminal that cannot place
// the cursor is refused before anything is sent to it.
#include "platform/terminal/terminal_console.h"

// For tigetstr and its kin alone: no curses screen is ever made.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/signals.h"
#include "platform/os/system.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_modes.h"

namespace tripex {

namespace {

// Signal and exit handling needs to reach the terminal from outside any
// object: this is the only state of its kind, and it is kept minimal.
volatile sig_atomic_t terminal_taken = 0;
// A command has the terminal: a stop leaves it to the command.
volatile sig_atomic_t terminal_handed_over = 0;
// The terminal's sequence that gives back the user's own cursor shape, when
// the program changed it.
const char* cursor_shape_reset = nullptr;

// A terminfo string capability, or null when the terminal has none.
const char* StringCapability(const char* name) {
  char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

// Straight to the terminal; a signal handler may send one.
void SendToTerminal(const char* text, std::size_t length) {
  (void)WriteFully(STDOUT_FILENO, text, length);
}

void SendToTerminal(const char* text) {
  SendToTerminal(text, std::strlen(text));
}

volatile sig_atomic_t cursor_shape_set = 0;
// What a normal way out sends before the leaving sequence: the line-drawing
// set and attributes off and the cursor shown.
const char* line_drawing_off = nullptr;
const char* attributes_off = nullptr;
const char* cursor_shown = nullptr;

void SendLeavingAttributes() {
  if (line_drawing_off != nullptr) SendToTerminal(line_drawing_off);
  if (attributes_off != nullptr) SendToTerminal(attributes_off);
  if (cursor_shown != nullptr) SendToTerminal(cursor_shown);
}

void ResetCursorShape() {
  if (cursor_shape_set && cursor_shape_reset != nullptr) {
    cursor_shape_set = 0;
    SendToTerminal(cursor_shape_reset);
  }
}

// The cursor on the last line's start, where the shell's prompt goes after
// a terminal without an alternate screen.
std::string last_line_start;

void GiveTerminalBack() {
  if (terminal_taken) {
    terminal_taken = 0;
    SendLeavingAttributes();
    ResetCursorShape();
    SendToTerminal(last_line_start.data(), last_line_start.size());
    RestoreTerminalNow();
  }
}

// The fatal signals' way: the program may be in the middle of anything, so
// the terminal gets its prepared leaving sequence and settings alone.
void GiveTerminalBackFromSignal() {
  if (terminal_taken) {
    terminal_taken = 0;
    ResetCursorShape();
    RestoreTerminalNow();
  }
}

// A stop gives the terminal back as it was found, unless a command has it.
void GiveTerminalBackForStop() {
  if (!terminal_handed_over) GiveTerminalBackFromSignal();
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(GiveTerminalBack);
  InstallSignalHandlers(GiveTerminalBackFromSignal);
  InstallStopHandlers(GiveTerminalBackForStop);
}

constexpr char kAscii[] = "ANSI_X3.4-1968";

// The character set the terminal speaks: the locale's, as LC_ALL, LC_CTYPE
// and LANG name it. A locale the system does not have still names the
// set the terminal was set up for ("en_US.UTF-8" over ssh to a machine
// without it). A name that says UTF-8 is taken at its word: loading the
// locale's data only to hear the same would cost its pages for the whole run.
std::string TerminalCodeset(const Environment& environment) {
  // The first of these that is set decides, as the C library's setlocale does.
  std::string locale = environment.Get("LC_ALL");
  if (locale.empty()) locale = environment.Get("LC_CTYPE");
  if (locale.empty()) locale = environment.Get("LANG");
  if (CodesetOfLocaleName(locale) == "UTF-8") return "UTF-8";
  std::string codeset = kAscii;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    codeset = nl_langinfo(CODESET);
  } else {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      if (!environment.Has(name)) continue;
      const std::string named = CodesetOfLocaleName(environment.Get(name));
      if (!named.empty()) codeset = named;
      break;
    }
  }
  // The program's texts are code page 437 whatever the terminal speaks: the
  // character classes (toupper, isalpha) keep the C locale's rules for them.
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

// tripex draws by placing the cursor: a terminal that cannot is refused
// before anything is sent to it, and so is a run whose keys or screen are
// no terminal at all (a pipe, a file, /dev/null), which would draw into a
// file or read keys that never come.
void RequireFullScreenTerminal(const std::string& term) {
  for (const auto& [fd, stream] : {std::pair{STDIN_FILENO, "input"}, {STDOUT_FILENO, "output"}}) {
    if (isatty(fd) == 0) {
      throw std::runtime_error(std::string("standard ") + stream +
                               " is not a terminal: tripex runs full screen on one "
                               "(tripex --keys runs it without)");
    }
  }
  switch (CheckTerminal(STDOUT_FILENO)) {
    case TerminalFitness::kUsable:
      return;
    case TerminalFitness::kUnknown:
      throw std::runtime_error("cannot use the terminal (TERM=" + term + ")");
    case TerminalFitness::kCannotPlace:
      throw std::runtime_error("cannot use the terminal (TERM=" + term +
                               "): it cannot place the cursor, and tripex needs a full-screen "
                               "terminal such as xterm");
  }
}

// How long after an Esc the rest of a key's sequence, or an Alt-key's
// second byte, may come: later, the Esc was a lone Esc.
constexpr int kEscapeFollowMs = 50;
// How long the start-up question may wait for the terminal's answer: every
// terminal answers the device attributes request at once, or never.
constexpr int kAnswerWaitMs = 100;
// Left/right margin mode (DECLRMM) asked by DECRQM, then the primary device
// attributes, whose answer ends the wait.
constexpr char kStartUpQuestion[] = "\033[?69$p\033[c";
// Input that reads as ready but gives nothing this many times in a row has
// ended (a closed terminal, or /dev/null).
constexpr int kEmptyReadsOfLostInput = 3;
const char* KeyCapabilityText(const char* name) {
  return StringCapability(name);
}

std::string CapabilityText(const char* name) {
  const char* text = StringCapability(name);
  return text != nullptr ? text : "";
}

bool FlagCapability(const char* name) {
  return tigetflag(name) > 0;
}

// The screen's colours: none where NO_COLOR asks for none or the terminal
// has no way to set them.
ColourDepth DepthOfTerminal(const Environment& environment) {
  if (NoColorRequested(environment)) return ColourDepth::kNone;
  const bool settable =
      (StringCapability("setaf") != nullptr && StringCapability("setab") != nullptr) ||
      (StringCapability("setf") != nullptr && StringCapability("setb") != nullptr);
  const int colours = tigetnum("colors");
  if (!settable || colours < 8) return ColourDepth::kNone;
  return colours >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

TerminalCapabilities CapabilitiesOfTerminal(const Environment& environment) {
  TerminalCapabilities caps;
  caps.cursor_address = CapabilityText("cup");
  caps.column_address = CapabilityText("hpa");
  caps.row_address = CapabilityText("vpa");
  caps.carriage_return = CapabilityText("cr");
  caps.cursor_right = CapabilityText("cuf1");
  caps.cursor_left = CapabilityText("cub1");
  caps.cursor_up = CapabilityText("cuu1");
  caps.cursor_down = CapabilityText("cud1");
  caps.parm_right = CapabilityText("cuf");
  caps.parm_left = CapabilityText("cub");
  caps.parm_up = CapabilityText("cuu");
  caps.parm_down = CapabilityText("cud");
  caps.clear_screen = CapabilityText("clear");
  caps.clr_eol = CapabilityText("el");
  caps.erase_chars = CapabilityText("ech");
  caps.exit_attributes = CapabilityText("sgr0");
  caps.enter_bold = CapabilityText("bold");
  caps.enter_reverse = CapabilityText("rev");
  caps.enter_underline = CapabilityText("smul");
  caps.enter_line_drawing = CapabilityText("smacs");
  caps.exit_line_drawing = CapabilityText("rmacs");
  caps.depth = DepthOfTerminal(environment);
  if (StringCapability("setaf") != nullptr && StringCapability("setab") != nullptr) {
    caps.set_foreground = CapabilityText("setaf");
    caps.set_background = CapabilityText("setab");
  } else {
    caps.set_foreground = CapabilityText("setf");
    caps.set_background = CapabilityText("setb");
    caps.blue_first_colours = true;
  }
  caps.cursor_invisible = CapabilityText("civis");
  caps.cursor_normal = CapabilityText("cnorm");
  caps.cursor_very_visible = CapabilityText("cvvis");
  // civis and cnorm only hide and show the cursor; the underline and the
  // block of the insert mode need the terminal's cursor style, and its reset.
  if (StringCapability("Se") != nullptr) caps.cursor_style = CapabilityText("Ss");
  caps.auto_margins_off = CapabilityText("rmam");
  caps.auto_margins_on = CapabilityText("smam");
  caps.back_colour_erase = FlagCapability("bce");
  caps.auto_right_margin = FlagCapability("am");
  caps.eat_newline_glitch = FlagCapability("xenl");
  termios settings = {};
  caps.newline_returns = tcgetattr(STDOUT_FILENO, &settings) == 0 &&
                         (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;
  return caps;
}

class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;

  bool Monochrome() const override { return monochrome_; }
  DateTime Now() override { return LocalNow(); }
  std::uint32_t Ticks() override;
  void WaitTicks(int ticks) override;
  void Beep() override;
  using Console::RunCommand;
  CommandResult RunCommand(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) override;
  CommandResult RunShell() override;
  CommandResult Print(const std::string& report, const std::string& title) override {
    return PrintReport(report, title, Env());
  }
  void Present() override;
  void RowsMoved(const MovedRows& moved) override { writer_->RowsMoved(moved); }

 protected:
  int ReadInputKey() override;
  void DiscardInput() override;

 private:
  CursorWanted CursorAsWanted() const;
  // Runs argv with the terminal handed over; keep_output keeps what it
  // writes as well as showing it.
  CommandResult RunHandedOver(const std::vector<std::string>& argv,
                              const std::vector<std::string>& environment, bool keep_output);
  // The terminal's size: its own, else the environment's or its entry's.
  std::pair<int, int> TerminalSize() const;
  // After a resize: the terminal's new size, to the writer.
  void TakeTerminalSize();
  // Asks the terminal once, at start, whether it has left/right margins;
  // keys typed meanwhile are kept.
  bool AskForMargins();
  // After a stop: the terminal's modes set again, the screen painted whole.
  void TakeTerminalAgain();
  // The suspend key: the terminal given back and the program stopped, until
  // the shell continues it.
  void Suspend();
  // The decoder's next key; a refused character beeps and is no key, the
  // suspend key stops the program.
  int TakeDecodedKey();
  // Feeds the decoder what the terminal sends within timeout_ms; false when
  // nothing came.
  bool ReadInput(int timeout_ms);
  // Reads what is there once the input is ready. Throws HangUp when the
  // input is gone for good.
  bool ReadBytes();
  // Waits for the terminal's input; false when the time ran out. Throws
  // HangUp on a hang-up or SIGTERM, and when the input is gone for good.
  bool WaitForInput(std::chrono::nanoseconds timeout);
  void ThrowIfHungUp() const;

  bool monochrome_ = true;
  std::unique_ptr<Charset> charset_;
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<ScreenWriter> writer_;
  std::string bell_;
  int empty_reads_ = 0;
  // The terminal is an xterm, whose Alt key tripex sets to send Esc x.
  bool xterm_meta_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TerminalConsole::TerminalConsole() {
  Env() = Environment::OfThisProcess();
  RequireFullScreenTerminal(Env().Get("TERM"));
  charset_ = std::make_unique<Charset>(TerminalCodeset(Env()));
  InstallHandlers();
  InstallResizeHandler();
  SaveTerminalAsFound(STDOUT_FILENO);
  // First: the writer asks the settings whether a line feed returns too.
  EnterProgramSettings();
  terminal_taken = 1;
  // The terminal's own sequences first: where a common one says otherwise,
  // the entry wins.
  std::vector<KeySequence> sequences = TerminfoKeySequences(KeyCapabilityText);
  const std::vector<KeySequence>& common = CommonKeySequences();
  sequences.insert(sequences.end(), common.begin(), common.end());
  input_ = std::make_unique<TerminalInput>(*charset_, std::move(sequences), SuspendCharacter());
  TerminalCapabilities capabilities = CapabilitiesOfTerminal(Env());
  monochrome_ = capabilities.depth == ColourDepth::kNone;
  cursor_shape_reset = capabilities.cursor_style.empty() ? nullptr : StringCapability("Se");
  attributes_off = StringCapability("sgr0");
  cursor_shown = StringCapability("cnorm");
  bell_ = CapabilityText("bel");
  if (bell_.empty()) bell_ = CapabilityText("flash");
  // The line-drawing set is of use only where the terminal can switch to it.
  const bool switches_sets =
      !capabilities.enter_line_drawing.empty() && !capabilities.exit_line_drawing.empty();
  GlyphTable glyphs = charset_->IsUtf8()
                          ? GlyphTable()
                          : GlyphTable(*charset_, switches_sets ? CapabilityText("acsc") : "");
  if (glyphs.UsesLineDrawing()) line_drawing_off = StringCapability("rmacs");
  SetLeavingSequence(line_drawing_off, StringCapability("sgr0"), StringCapability("cnorm"),
                     StringCapability("rmkx"), StringCapability("rmcup"));
  SetEnteringSequence(StringCapability("smcup"), StringCapability("enacs"),
                      StringCapability("smkx"));
  TakeTerminalAgainNow();
  // A default xterm sends Alt-x as an 8-bit character, which Alt-X and the
  // Alt-digit F-keys cannot be told from; Esc x can.
  xterm_meta_ = IsXtermEntry(Env().Get("TERM").c_str(), StringCapability("smm"));
  if (xterm_meta_) EnterMetaSendsEscape();
  capabilities.left_right_margins = AskForMargins();
  const auto [lines, columns] = TerminalSize();
  writer_ = std::make_unique<ScreenWriter>(std::move(capabilities), std::move(glyphs));
  writer_->Resize(lines, columns);
  if (const char* place = StringCapability("cup"); place != nullptr && lines > 0)
    last_line_start = tiparm(place, lines - 1, 0);
}

TerminalConsole::~TerminalConsole() {
  GiveTerminalBack();
  UnloadTerminfo();
}

bool TerminalConsole::AskForMargins() {
  // The answer comes on the terminal's input: only where that is the
  // terminal can it be read, and never left for the shell to read.
  if (isatty(STDIN_FILENO) == 0) return false;
  SendToTerminal(kStartUpQuestion);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  while (!input_->AttributesAnswered()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (fd.revents & POLLIN) == 0) break;
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    // The input's end is for the first key's read to find.
    if (got <= 0) break;
    input_->Add(std::string_view(bytes, static_cast<std::size_t>(got)));
  }
  const int answer = input_->MarginModeAnswer();
  return answer >= 1 && answer <= 4;
}

void TerminalConsole::Beep() {
  SendToTerminal(bell_.data(), bell_.size());
}

std::uint32_t TerminalConsole::Ticks() {
  auto elapsed = std::chrono::steady_clock::now() - start_;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return static_cast<std::uint32_t>(ms * 18 / 1000);
}

void TerminalConsole::WaitTicks(int ticks) {
  ThrowIfHungUp();
  // Timed messages must be seen while the program waits.
  Present();
  if (ticks <= 0) return;
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::nanoseconds(ticks * 1000000000LL / 18);
  // The hang-up pipe alone, so that a hang-up ends the wait at once.
  pollfd wake = {HangUpWakeDescriptor(), POLLIN, 0};
  for (;;) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::nanoseconds::zero()) break;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec wait = {static_cast<time_t>(ns / 1000000000LL),
                           static_cast<long>(ns % 1000000000LL)};
    if (ppoll(&wake, wake.fd >= 0 ? 1 : 0, &wait, nullptr) < 0) Present();
    ThrowIfHungUp();
  }
}

void TerminalConsole::ThrowIfHungUp() const {
  if (int signal_number = PendingHangUp(); signal_number != 0) throw HangUp{signal_number};
}

CursorWanted TerminalConsole::CursorAsWanted() const {
  CursorWanted wanted;
  if (CursorVisible() && VideoMemory::Contains(CursorRow(), CursorColumn()) &&
      CursorFirstLine() <= CursorLastLine() && CursorFirstLine() <= 7) {
    // An underline is a line or two at the bottom of the cell; more is a block.
    wanted.look =
        CursorLastLine() - CursorFirstLine() >= 3 ? CursorLook::kBlock : CursorLook::kUnderline;
    wanted.row = CursorRow();
    wanted.column = CursorColumn();
  }
  return wanted;
}

std::pair<int, int> TerminalConsole::TerminalSize() const {
  winsize size = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  const auto number = [this](const char* variable, const char* capability) {
    const int value = std::atoi(Env().Get(variable).c_str());
    return value > 0 ? value : std::max(0, tigetnum(capability));
  };
  return {number("LINES", "lines"), number("COLUMNS", "cols")};
}

void TerminalConsole::TakeTerminalSize() {
  // Whatever the new size, even the one it had, the terminal may have lost or
  // moved what it showed: the screen is painted anew.
  const auto [lines, columns] = TerminalSize();
  writer_->Resize(lines, columns);
  if (const char* place = StringCapability("cup"); place != nullptr && lines > 0)
    last_line_start = tiparm(place, lines - 1, 0);
}

void TerminalConsole::TakeTerminalAgain() {
  TakeTerminalAgainNow();
  if (xterm_meta_) EnterMetaSendsEscape();
  terminal_taken = 1;
  // The terminal showed the shell meanwhile, and may have been resized.
  writer_->Forget();
  TakeTerminalSize();
}

void TerminalConsole::Present() {
  if (TakeResume()) TakeTerminalAgain();
  if (TakeResize()) TakeTerminalSize();
  const std::string frame = writer_->Frame(Video(), CursorAsWanted());
  if (writer_->CursorStyleSent()) cursor_shape_set = 1;
  const StopHeldBack whole_frame;
  SendToTerminal(frame.data(), frame.size());
}

void TerminalConsole::Suspend() {
  // Where no shell controls jobs there is nowhere to go back to.
  if (!StopAvailable()) {
    Beep();
    return;
  }
  StopAsSuspendKey();
  Present();
}

bool TerminalConsole::ReadInput(int timeout_ms) {
  return WaitForInput(std::chrono::milliseconds(timeout_ms)) && ReadBytes();
}

bool TerminalConsole::ReadBytes() {
  char bytes[512];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got > 0) {
    empty_reads_ = 0;
    input_->Add(std::string_view(bytes, static_cast<std::size_t>(got)));
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  // Ready, yet nothing in it: the end of the input.
  if (++empty_reads_ >= kEmptyReadsOfLostInput) throw HangUp{SIGHUP};
  return false;
}

bool TerminalConsole::WaitForInput(std::chrono::nanoseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{fileno(stdin), POLLIN, 0}, {HangUpWakeDescriptor(), POLLIN, 0}};
  for (;;) {
    ThrowIfHungUp();
    const auto ns = std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               until - std::chrono::steady_clock::now())
                                               .count());
    const timespec wait = {static_cast<time_t>(ns / 1000000000LL),
                           static_cast<long>(ns % 1000000000LL)};
    int ready = ppoll(fds, fds[1].fd >= 0 ? 2 : 1, &wait, nullptr);
    ThrowIfHungUp();
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno != EINTR) throw HangUp{SIGHUP};
      // A resize interrupts the wait: the screen is shown anew at once.
      Present();
      continue;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw HangUp{SIGHUP};
    if ((fds[0].revents & POLLIN) == 0) continue;
    return true;
  }
}

int TerminalConsole::TakeDecodedKey() {
  const int key = input_->TakeKey();
  // A character that code page 437 lacks is refused here, for every screen.
  if (key == kKeyRefused) {
    Beep();
    return kKeyNone;
  }
  if (key == kKeySuspend) {
    Suspend();
    return kKeyNone;
  }
  // While only the request to enlarge the window shows, a key would act on
  // a screen nobody sees (F10 would save, Esc would close): it is refused.
  if (key != kKeyNone && TakeResize()) TakeTerminalSize();
  if (key != kKeyNone && writer_->TooSmall()) {
    Beep();
    return kKeyNone;
  }
  return key;
}

int TerminalConsole::ReadInputKey() {
  ThrowIfHungUp();
  if (input_->HasKey()) return TakeDecodedKey();
  Present();
  // Wake when the second changes: the clock on the screen needs it then.
  // Now() reads this same clock, so the new second is there on waking.
  // One wait, which returns at once when input is there already.
  if (!input_->Waiting()) {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!WaitForInput(std::chrono::nanoseconds(1000000000L - now.tv_nsec)) || !ReadBytes()) {
      return kKeyNone;
    }
  }
  while (input_->Waiting()) {
    if (!ReadInput(kEscapeFollowMs)) input_->Timeout();
  }
  return TakeDecodedKey();
}

void TerminalConsole::DiscardInput() {
  // Keys typed ahead, in the terminal driver and decoded here.
  tcflush(STDIN_FILENO, TCIFLUSH);
  input_->Discard();
}

CommandResult TerminalConsole::RunCommand(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& environment) {
  return RunHandedOver(argv, environment, true);
}

CommandResult TerminalConsole::RunHandedOver(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment,
                                             bool keep_output) {
  terminal_handed_over = 1;
  SendLeavingAttributes();
  ResetCursorShape();
  SendToTerminal(last_line_start.data(), last_line_start.size());
  RestoreTerminalNow();
  ProcessOptions options;
  options.ignore_interrupts = true;
  const Environment child_environment = EnvironmentWith(environment);
  options.environment = &child_environment;
  if (keep_output) {
    // Passed on to the terminal as it comes, so prompts still show.
    options.output = ProcessOptions::Output::kCapture;
    options.error = ProcessOptions::Output::kCapture;
    options.output_copy_fd = STDOUT_FILENO;
    options.error_copy_fd = STDERR_FILENO;
  }
  CommandResult result = RunProcess(argv, options);
  TakeTerminalAgainNow();
  terminal_handed_over = 0;
  if (xterm_meta_) EnterMetaSendsEscape();
  // What the command left on the terminal is not in the shadow copy.
  writer_->Forget();
  Present();
  return result;
}

// The shell gets the terminal itself: through a pipe it would not be interactive.
CommandResult TerminalConsole::RunShell() {
  const std::string shell = Env().Get("SHELL");
  return RunHandedOver({shell.empty() ? "/bin/sh" : shell}, {}, false);
}

}  // namespace

std::unique_ptr<Console> MakeTerminalConsole() {
  return std::make_unique<TerminalConsole>();
}

}  // namespace tripex
