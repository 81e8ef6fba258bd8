// Turning what a terminal sends into the PC key codes the screens speak.
// Internal to the platform: the terminal console feeds it, tests feed it
// strings of input and a timeout, without a terminal.
#pragma once

#include <deque>

namespace tripex {

// The PC key of a curses function key code (KEY_F(1), KEY_UP, KEY_BTAB, ...),
// or 0 for a key tripex has no use for.
int PcKeyOfCursesKey(int curses_key);

// What TakeKey gives for a character that code page 437 does not hold (or
// bytes that were no character): the console beeps for it, and no screen
// ever sees it.
constexpr int kKeyRefused = -256;

// Decodes characters and already-decoded function keys. Esc is held back
// until the next input shows whether it began Alt-x (ESC x) or was a lone
// Esc, which a Timeout then delivers.
class KeyDecoder {
 public:
  // A character as a Unicode code point; kNoCharacter for bytes that were
  // none.
  void AddChar(char32_t ch);
  // A function key, already as a PC key (0 is dropped).
  void AddKey(int pc_key);
  // No input followed in time: a held Esc is a lone Esc.
  void Timeout();

  // An Esc is held and waits for the next input or a Timeout.
  bool EscapeHeld() const { return escape_held_; }
  bool HasKey() const { return !keys_.empty(); }
  int TakeKey();

 private:
  void AddPlainChar(char32_t ch);

  bool escape_held_ = false;
  std::deque<int> keys_;
};

}  // namespace tripex
