// Terminal input to PC keys. Terminals send Alt-x as ESC x and a bare Esc as
// ESC alone, so Esc waits for what follows. Many terminal emulators keep F1
// or F10 for themselves, so Alt-1 ... Alt-0 stand in for F1 ... F10. A
// terminal left to send Alt-x as x with the eighth bit set (a default xterm)
// sends U+00F8 for it; such a character is Alt-X or Alt-digit only where code
// page 437 has no character for it, so nothing the user could type is taken
// for Alt. Any other character that code page 437 lacks is refused with a
// beep: a letter is never dropped without a sound.
#include "platform/terminal/terminal_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal/terminal_charset.h"

namespace tripex {
namespace {

constexpr int kEscChar = 27;

// PC scan codes of the letter keys, for Alt-letter: Alt-A is 30, Alt-X 45.
constexpr int kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The PC key of Alt with a character, or 0 when Alt does nothing with it.
int AltKeyOf(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return -kLetterScanCodes[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return -kLetterScanCodes[ch - 'A'];
  if (ch >= '1' && ch <= '9') return kKeyF1 - static_cast<int>(ch - '1');
  if (ch == '0') return kKeyF10;
  return 0;
}

// Alt-x, Alt-X and Alt-digit as an 8-bit Meta sends them (the character with
// the eighth bit set, as Latin-1 reads it), or 0. Other letters are left to
// be refused: tripex binds no other Alt key, and they are letters of their
// own (São's ã would be Alt-c).
int EighthBitAltKeyOf(char32_t ch) {
  if (ch < 0xa0 || ch >= 0xff) return 0;
  const char32_t base = ch - 0x80;
  const bool bound = base == 'x' || base == 'X' || (base >= '0' && base <= '9');
  return bound ? AltKeyOf(base) : 0;
}

}  // namespace

void KeyDecoder::AddChar(char32_t ch) {
  if (escape_held_) {
    escape_held_ = false;
    int alt_key = AltKeyOf(ch);
    if (alt_key != 0) {
      keys_.push_back(alt_key);
      return;
    }
    keys_.push_back(kKeyEsc);
  }
  AddPlainChar(ch);
}

void KeyDecoder::AddKey(int pc_key) {
  if (escape_held_) {
    escape_held_ = false;
    keys_.push_back(kKeyEsc);
  }
  if (pc_key != 0) keys_.push_back(pc_key);
}

void KeyDecoder::Timeout() {
  if (escape_held_) keys_.push_back(kKeyEsc);
  escape_held_ = false;
}

int KeyDecoder::TakeKey() {
  if (keys_.empty()) return kKeyNone;
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::AddPlainChar(char32_t ch) {
  if (ch == kEscChar) {
    escape_held_ = true;
  } else if (ch == '\r' || ch == '\n') {
    keys_.push_back(kKeyEnter);
  } else if (ch == 127 || ch == 8) {
    keys_.push_back(kKeyBackspace);
  } else if (ch == 0) {
    // Ctrl-Space sends NUL, which would read as "no key".
  } else if (ch < 127) {
    keys_.push_back(static_cast<int>(ch));
  } else {
    const int code = ch == kNoCharacter ? -1 : UnicodeToCp437(ch);
    if (code > 0) {
      keys_.push_back(code);
    } else if (const int alt_key = EighthBitAltKeyOf(ch); alt_key != 0) {
      keys_.push_back(alt_key);
    } else {
      keys_.push_back(kKeyRefused);
    }
  }
}

}  // namespace tripex
