// Turning what a terminal sends into the PC key codes the screens speak.
// Internal to the platform: the terminal console feeds it the bytes it reads,
// tests feed it strings of bytes and timeouts, without a terminal.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_charset.h"

namespace tripex {

// What TakeKey gives for a character that code page 437 does not hold (or
// bytes that were no character): the console beeps for it, and no screen
// ever sees it.
constexpr int kKeyRefused = -256;
// What TerminalInput gives for the terminal's suspend character: the console
// stops there, in the order the keys were typed.
constexpr int kKeySuspend = -257;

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
  // Forgets the keys and a held Esc.
  void Clear();

 private:
  void AddPlainChar(char32_t ch);

  bool escape_held_ = false;
  std::deque<int> keys_;
};

// The bytes a terminal sends for a key that is no character.
struct KeySequence {
  std::string bytes;
  int pc_key = 0;
};

// The terminfo names of the keys tripex reads, each with its PC key:
// kcuu1 is Up, kf1 is F1, kcbt is Shift-Tab.
struct KeyCapability {
  const char* name;
  int pc_key;
};
const std::vector<KeyCapability>& KeyCapabilities();

// The sequences of a terminal's own entry: lookup gives a capability's
// string, or null where the entry has none. Only sequences that begin with
// Esc are kept; a single byte (kbs as ^H or ^?) is read as its character.
std::vector<KeySequence> TerminfoKeySequences(const char* (*lookup)(const char* name));

// What terminals and multiplexers commonly send for the keys, whatever their
// entry says: tmux sends ESC [ 4 ~ for End under TERM=xterm, whose entry
// knows only ESC O F.
const std::vector<KeySequence>& CommonKeySequences();

// The terminal's input, byte by byte: the key sequences (the first of the
// table that matches wins, so the terminal's own go first), the terminal's
// answers to the start-up questions, which are taken out here and reach no
// screen, and everything else as characters in the terminal's character set,
// through a KeyDecoder. A control sequence that no table knows (Ctrl-Up's
// ESC [ 1 ; 5 A) is dropped whole: none of it is typed as letters.
class TerminalInput {
 public:
  // suspend_byte: the terminal's suspend character, or -1 for none.
  TerminalInput(const Charset& charset, std::vector<KeySequence> sequences, int suspend_byte = -1);

  void Add(std::string_view bytes);
  void Add(unsigned char byte);
  // No input followed in time: a held Esc is a lone Esc, ESC x is Alt-x,
  // and a sequence cut short is dropped.
  void Timeout();
  // Bytes or an Esc are held until the next input or a Timeout.
  bool Waiting() const { return !pending_.empty() || keys_.EscapeHeld(); }
  bool HasKey() const { return keys_.HasKey(); }
  int TakeKey() { return keys_.TakeKey(); }
  // Forgets the keys typed ahead and anything held; the answers are kept.
  void Discard();

  // The terminal answered the primary device attributes request (CSI c).
  bool AttributesAnswered() const { return attributes_answered_; }
  // The terminal's answer to DECRQM for the left/right margin mode (69):
  // 0 not recognised, 1-4 set, reset, permanently set or reset; -1 when no
  // answer came.
  int MarginModeAnswer() const { return margin_mode_answer_; }

 private:
  void AddFresh(unsigned char byte);
  void Resolve();
  // Gives the held Esc to the character path, then the bytes after it anew.
  void EscapeAsCharacter();
  void EmitKey(int pc_key);
  // A complete control sequence no table knows: an answer, or dropped.
  void TakeControlSequence();
  void EndTypedCharacter();

  std::vector<KeySequence> sequences_;
  TypedBytes typed_;
  std::vector<char32_t> characters_;
  KeyDecoder keys_;
  int suspend_byte_;
  std::string pending_;
  bool attributes_answered_ = false;
  int margin_mode_answer_ = -1;
};

}  // namespace tripex
