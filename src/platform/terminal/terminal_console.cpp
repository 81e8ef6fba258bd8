// The console on a real terminal through ncursesw. Curses reads the keys and
// sets the terminal's modes; the screen goes out through our own writer,
// which knows what the terminal shows. Video memory is presented only when
// the program is about to wait, in one write of what changed. The terminal
// is given back on every way out: the destructor, exit(), and the signals
// that end a program; and while the program is stopped (Ctrl-Z), after which
// it is taken again and painted whole. The screen is written in the locale's
// character set and typed bytes are read in it; a terminal that cannot place
// the cursor is refused before anything is sent to it.
#include "platform/terminal/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/os/files.h"
#include "platform/keys.h"
#include "platform/os/process.h"
#include "platform/terminal/screen_writer.h"
#include "platform/os/signals.h"
#include "platform/os/system.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_modes.h"

namespace tripex {

// The terminal speaks curses key codes, the screens speak PC scan codes; this
// table is the whole translation of the keys that are not characters.
int PcKeyOfCursesKey(int curses_key) {
  struct Entry {
    int curses_key;
    int pc_key;
  };
  static constexpr Entry kTable[] = {
      {KEY_UP, kKeyUp},       {KEY_DOWN, kKeyDown},     {KEY_LEFT, kKeyLeft},
      {KEY_RIGHT, kKeyRight}, {KEY_HOME, kKeyHome},     {KEY_END, kKeyEnd},
      {KEY_PPAGE, kKeyPgUp},  {KEY_NPAGE, kKeyPgDn},    {KEY_IC, kKeyIns},
      {KEY_DC, kKeyDel},      {KEY_BTAB, kKeyShiftTab}, {KEY_BACKSPACE, kKeyBackspace},
      {KEY_ENTER, kKeyEnter}, {KEY_A1, kKeyHome},       {KEY_A3, kKeyPgUp},
      {KEY_C1, kKeyEnd},      {KEY_C3, kKeyPgDn},       {KEY_FIND, kKeyHome},
      {KEY_SELECT, kKeyEnd},  {KEY_F(1), kKeyF1},       {KEY_F(2), kKeyF2},
      {KEY_F(3), kKeyF3},     {KEY_F(4), kKeyF4},       {KEY_F(5), kKeyF5},
      {KEY_F(6), kKeyF6},     {KEY_F(7), kKeyF7},       {KEY_F(8), kKeyF8},
      {KEY_F(9), kKeyF9},     {KEY_F(10), kKeyF10},
  };
  for (const Entry& entry : kTable) {
    if (entry.curses_key == curses_key) return entry.pc_key;
  }
  return kKeyNone;
}

namespace {

// What terminals and multiplexers commonly send for the keys, whatever the
// terminfo entry says: tmux sends ESC [ 4 ~ for End under TERM=xterm, whose
// entry knows only ESC O F. Curses learns those its entry lacks.
void LearnCommonKeySequences() {
  struct Sequence {
    const char* text;
    int curses_key;
  };
  static constexpr Sequence kSequences[] = {
      {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
      {"\033[F", KEY_END},     {"\033OF", KEY_END},    {"\033[2~", KEY_IC},
      {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[Z", KEY_BTAB},    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},
      {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},
      {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
      {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
      {"\033OS", KEY_F(4)},    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},
      {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)}, {"\033[[A", KEY_F(1)},
      {"\033[[B", KEY_F(2)},   {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
      {"\033[[E", KEY_F(5)},   {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)},
  };
  // Only sequences the entry leaves free: its own bindings win.
  for (const Sequence& sequence : kSequences) {
    if (key_defined(sequence.text) == 0) define_key(sequence.text, sequence.curses_key);
  }
}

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

// Straight to the terminal: curses keeps no count of these, and a signal
// handler may send one.
void SendToTerminal(const char* text, std::size_t length) {
  (void)WriteFully(STDOUT_FILENO, text, length);
}

void SendToTerminal(const char* text) { SendToTerminal(text, std::strlen(text)); }

volatile sig_atomic_t cursor_shape_set = 0;
// What a normal way out sends before curses leaves: the line-drawing set and
// attributes off and the cursor shown, which curses does not know were
// changed.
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

void GiveTerminalBack() {
  if (terminal_taken) {
    terminal_taken = 0;
    SendLeavingAttributes();
    ResetCursorShape();
    LeaveExtraModes();
    endwin();
  }
}

// The fatal signals' way: curses may be in the middle of anything, so the
// terminal gets its prepared leaving sequence and settings instead.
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
// without it).
std::string TerminalCodeset(const Environment& environment) {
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
// before anything is sent to it.
void RequireFullScreenTerminal(const std::string& term) {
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

constexpr int kEscapeDelayMs = 25;
// After curses has given a lone ESC, how long to wait for an Alt-key's second byte.
constexpr int kAltFollowMs = 15;
// Input that reads as ready but gives nothing this many times in a row has
// ended (a closed terminal, or /dev/null).
constexpr int kEmptyReadsOfLostInput = 3;
std::string CapabilityText(const char* name) {
  const char* text = StringCapability(name);
  return text != nullptr ? text : "";
}

bool FlagCapability(const char* name) { return tigetflag(name) > 0; }

// The screen's colours: none where NO_COLOR asks for none or the terminal
// has no way to set them.
ColourDepth DepthOfTerminal(const Environment& environment) {
  if (NoColorRequested(environment)) return ColourDepth::kNone;
  const bool settable = (StringCapability("setaf") != nullptr && StringCapability("setab") != nullptr) ||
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
  // Curses can only show or hide the cursor; the underline and the block of
  // the insert mode need the terminal's cursor style, and its reset.
  if (StringCapability("Se") != nullptr) caps.cursor_style = CapabilityText("Ss");
  caps.auto_margins_off = CapabilityText("rmam");
  caps.auto_margins_on = CapabilityText("smam");
  caps.back_colour_erase = FlagCapability("bce");
  caps.auto_right_margin = FlagCapability("am");
  caps.eat_newline_glitch = FlagCapability("xenl");
  termios settings = {};
  caps.newline_returns = tcgetattr(STDOUT_FILENO, &settings) == 0 && (settings.c_oflag & OPOST) != 0 &&
                         (settings.c_oflag & ONLCR) != 0;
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
  void Beep() override { beep(); }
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
  // After a resize: the terminal's new size, to curses and to the writer.
  void TakeTerminalSize();
  // After a stop: the terminal's modes set again, the screen painted whole.
  void TakeTerminalAgain();
  // The suspend key: the terminal given back and the program stopped, until
  // the shell continues it.
  void Suspend();
  // Feeds the decoder the characters typed bytes have completed; a key
  // that is no character first refuses a character begun.
  void PassTypedCharacters();
  void EndTypedCharacter();
  // The decoder's next key; a refused character beeps and is no key.
  int TakeDecodedKey();
  // Feeds one curses input to the decoder; false when there was none in time.
  bool ReadInput(int timeout_ms);
  // Feeds the decoder what curses has at once; false when it has nothing.
  bool TakeCursesInput();
  // Waits for the terminal's input; false when the time ran out. Throws
  // HangUp on a hang-up or SIGTERM, and when the input is gone for good.
  bool WaitForInput(std::chrono::nanoseconds timeout);
  void ThrowIfHungUp() const;

  SCREEN* screen_ = nullptr;
  bool monochrome_ = true;
  std::unique_ptr<Charset> charset_;
  std::unique_ptr<TypedBytes> typed_;
  std::vector<char32_t> typed_characters_;
  int suspend_character_ = -1;
  std::unique_ptr<ScreenWriter> writer_;
  KeyDecoder decoder_;
  int empty_reads_ = 0;
  // The terminal is an xterm, whose Alt key tripex sets to send Esc x.
  bool xterm_meta_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TerminalConsole::TerminalConsole() {
  Env() = Environment::OfThisProcess();
  RequireFullScreenTerminal(Env().Get("TERM"));
  charset_ = std::make_unique<Charset>(TerminalCodeset(Env()));
  typed_ = std::make_unique<TypedBytes>(*charset_);
  InstallHandlers();
  InstallResizeHandler();
  SaveTerminalAsFound(STDOUT_FILENO);
  suspend_character_ = SuspendCharacter();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    throw std::runtime_error("cannot use the terminal (TERM=" + Env().Get("TERM") + ")");
  }
  terminal_taken = 1;
  // Raw: Ctrl-C, Ctrl-S and Ctrl-Z reach the program as keys, as on the PC,
  // instead of ending or freezing it with a trip unsaved.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  SaveProgramSettings();
  LearnCommonKeySequences();
  // The curses default of a second makes Esc feel broken.
  set_escdelay(kEscapeDelayMs);
  TerminalCapabilities capabilities = CapabilitiesOfTerminal(Env());
  monochrome_ = capabilities.depth == ColourDepth::kNone;
  cursor_shape_reset = capabilities.cursor_style.empty() ? nullptr : StringCapability("Se");
  attributes_off = StringCapability("sgr0");
  cursor_shown = StringCapability("cnorm");
  // The line-drawing set is of use only where the terminal can switch to it.
  const bool switches_sets =
      !capabilities.enter_line_drawing.empty() && !capabilities.exit_line_drawing.empty();
  GlyphTable glyphs = charset_->IsUtf8()
                          ? GlyphTable()
                          : GlyphTable(*charset_, switches_sets ? CapabilityText("acsc") : "");
  if (glyphs.UsesLineDrawing()) line_drawing_off = StringCapability("rmacs");
  writer_ = std::make_unique<ScreenWriter>(std::move(capabilities), std::move(glyphs));
  writer_->Resize(LINES, COLS);
  SetLeavingSequence(line_drawing_off, StringCapability("sgr0"), StringCapability("cnorm"),
                     StringCapability("rmkx"), StringCapability("rmcup"));
  SetEnteringSequence(StringCapability("smcup"), StringCapability("enacs"),
                      StringCapability("smkx"));
  // A default xterm sends Alt-x as an 8-bit character, which Alt-X and the
  // Alt-digit F-keys cannot be told from; Esc x can.
  xterm_meta_ = IsXtermEntry(termname(), StringCapability("smm"));
  if (xterm_meta_) EnterMetaSendsEscape();
}

TerminalConsole::~TerminalConsole() {
  GiveTerminalBack();
  if (screen_ != nullptr) delscreen(screen_);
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
  const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ticks * 1000000000LL / 18);
  // The hang-up pipe alone, so that a hang-up ends the wait at once.
  pollfd wake = {HangUpWakeDescriptor(), POLLIN, 0};
  for (;;) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::nanoseconds::zero()) break;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec wait = {static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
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
    wanted.look = CursorLastLine() - CursorFirstLine() >= 3 ? CursorLook::kBlock : CursorLook::kUnderline;
    wanted.row = CursorRow();
    wanted.column = CursorColumn();
  }
  return wanted;
}

void TerminalConsole::TakeTerminalSize() {
  winsize size = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  // Whatever the new size, even the one it had, the terminal may have lost or
  // moved what it showed: the screen is painted anew.
  writer_->Resize(LINES, COLS);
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
    beep();
    return;
  }
  StopAsSuspendKey();
  Present();
}

bool TerminalConsole::ReadInput(int timeout_ms) {
  // Curses may hold input it read along with a key before.
  if (TakeCursesInput()) return true;
  return WaitForInput(std::chrono::milliseconds(timeout_ms)) && TakeCursesInput();
}

bool TerminalConsole::WaitForInput(std::chrono::nanoseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{fileno(stdin), POLLIN, 0}, {HangUpWakeDescriptor(), POLLIN, 0}};
  for (;;) {
    ThrowIfHungUp();
    const auto ns = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now())
               .count());
    const timespec wait = {static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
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
    // Ready, yet curses may still find nothing in it: the end of the input.
    if (++empty_reads_ >= kEmptyReadsOfLostInput) throw HangUp{SIGHUP};
    return true;
  }
}

bool TerminalConsole::TakeCursesInput() {
  timeout(0);
  // Curses draws nothing: its window is kept untouched, or reading a key
  // would refresh it over the writer's screen.
  untouchwin(stdscr);
  // Bytes, not curses' wide characters: they are decoded in the terminal's
  // own character set, which need not be the one curses was told of.
  const int got = getch();
  if (got == ERR) return false;
  empty_reads_ = 0;
  if (got == KEY_RESIZE) {
    writer_->Resize(LINES, COLS);
    Present();
  } else if (got > 0xFF) {
    EndTypedCharacter();
    decoder_.AddKey(PcKeyOfCursesKey(got));
  } else if (got == suspend_character_) {
    EndTypedCharacter();
    Suspend();
  } else {
    typed_->Add(static_cast<unsigned char>(got), typed_characters_);
    PassTypedCharacters();
  }
  return true;
}

void TerminalConsole::PassTypedCharacters() {
  for (char32_t ch : typed_characters_) decoder_.AddChar(ch);
  typed_characters_.clear();
}

void TerminalConsole::EndTypedCharacter() {
  typed_->Interrupt(typed_characters_);
  PassTypedCharacters();
}

int TerminalConsole::TakeDecodedKey() {
  const int key = decoder_.TakeKey();
  // A character that code page 437 lacks is refused here, for every screen.
  if (key == kKeyRefused) {
    beep();
    return kKeyNone;
  }
  return key;
}

int TerminalConsole::ReadInputKey() {
  ThrowIfHungUp();
  if (decoder_.HasKey()) return TakeDecodedKey();
  Present();
  // Wake when the second changes: the clock on the screen needs it then.
  // Now() reads this same clock, so the new second is there on waking.
  if (!TakeCursesInput()) {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!WaitForInput(std::chrono::nanoseconds(1000000000L - now.tv_nsec)) || !TakeCursesInput()) {
      return kKeyNone;
    }
  }
  while (decoder_.EscapeHeld()) {
    if (!ReadInput(kAltFollowMs)) decoder_.Timeout();
  }
  return TakeDecodedKey();
}

void TerminalConsole::DiscardInput() {
  // Keys typed ahead, in curses, in the terminal driver and decoded here.
  flushinp();
  decoder_ = KeyDecoder();
  typed_->Interrupt(typed_characters_);
  typed_characters_.clear();
}

CommandResult TerminalConsole::RunCommand(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& environment) {
  return RunHandedOver(argv, environment, true);
}

CommandResult TerminalConsole::RunHandedOver(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment,
                                             bool keep_output) {
  def_prog_mode();
  terminal_handed_over = 1;
  SendLeavingAttributes();
  ResetCursorShape();
  LeaveExtraModes();
  endwin();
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
  reset_prog_mode();
  terminal_handed_over = 0;
  // Curses takes the full screen back; the keypad mode is ours to restore.
  clearok(curscr, TRUE);
  refresh();
  if (const char* keypad_on = StringCapability("smkx"); keypad_on != nullptr) SendToTerminal(keypad_on);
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
