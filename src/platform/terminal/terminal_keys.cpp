// Terminal input to PC keys. Terminals send a key that is no character as a
// sequence that begins with Esc, Alt-x as ESC x and a bare Esc as ESC alone,
// so Esc waits for what follows, and so does a sequence begun. Many terminal emulators keep F1
// or F10 for themselves, so Alt-1 ... Alt-0 stand in for F1 ... F10. A
// terminal left to send Alt-x as x with the eighth bit set (a default xterm)
// sends U+00F8 for it; such a character is Alt-X or Alt-digit only where code
// page 437 has no character for it, so nothing the user could type is taken
// for Alt. Any other character that code page 437 lacks is refused with a
// beep: a letter is never dropped without a sound.
#include "platform/terminal/terminal_keys.h"

#include <utility>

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

void KeyDecoder::Clear() {
  // Cleared, not made anew: a new deque allocates, and every key handled
  // discards what was typed ahead.
  keys_.clear();
  escape_held_ = false;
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

namespace {

constexpr unsigned char kEscByte = 0x1b;
// Longer than any key or answer: input that runs on is no sequence.
constexpr std::size_t kLongestSequence = 64;

bool IsParameterByte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
bool IsIntermediateByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
bool IsFinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

enum class Form { kNone, kIncomplete, kComplete, kBroken };

// How far bytes are a control sequence: CSI (ESC [) or SS3 (ESC O), then
// parameters, intermediates and a final byte. Only the last byte can end or
// break it, as the bytes are looked at one by one.
Form ControlSequenceForm(std::string_view bytes) {
  if (bytes.size() < 2 || (bytes[1] != '[' && bytes[1] != 'O')) return Form::kNone;
  // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
  if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() == 3) return Form::kIncomplete;
    return IsFinalByte(static_cast<unsigned char>(bytes[3])) ? Form::kComplete : Form::kBroken;
  }
  bool intermediates = false;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsParameterByte(byte) && !intermediates) continue;
    if (IsIntermediateByte(byte)) {
      intermediates = true;
      continue;
    }
    return IsFinalByte(byte) ? Form::kComplete : Form::kBroken;
  }
  return Form::kIncomplete;
}

}  // namespace

const std::vector<KeyCapability>& KeyCapabilities() {
  static const std::vector<KeyCapability> kCapabilities = {
      {"kcuu1", kKeyUp},   {"kcud1", kKeyDown}, {"kcub1", kKeyLeft},    {"kcuf1", kKeyRight},
      {"khome", kKeyHome}, {"kend", kKeyEnd},   {"kpp", kKeyPgUp},      {"knp", kKeyPgDn},
      {"kich1", kKeyIns},  {"kdch1", kKeyDel},  {"kcbt", kKeyShiftTab}, {"kbs", kKeyBackspace},
      {"kent", kKeyEnter}, {"ka1", kKeyHome},   {"ka3", kKeyPgUp},      {"kc1", kKeyEnd},
      {"kc3", kKeyPgDn},   {"kfnd", kKeyHome},  {"kslt", kKeyEnd},      {"kf1", kKeyF1},
      {"kf2", kKeyF2},     {"kf3", kKeyF3},     {"kf4", kKeyF4},        {"kf5", kKeyF5},
      {"kf6", kKeyF6},     {"kf7", kKeyF7},     {"kf8", kKeyF8},        {"kf9", kKeyF9},
      {"kf10", kKeyF10},
  };
  return kCapabilities;
}

std::vector<KeySequence> TerminfoKeySequences(const char* (*lookup)(const char* name)) {
  std::vector<KeySequence> sequences;
  for (const KeyCapability& capability : KeyCapabilities()) {
    const char* text = lookup(capability.name);
    if (text == nullptr || text[0] != static_cast<char>(kEscByte) || text[1] == '\0') continue;
    sequences.push_back({text, capability.pc_key});
  }
  return sequences;
}

const std::vector<KeySequence>& CommonKeySequences() {
  static const std::vector<KeySequence> kSequences = {
      {"\033[1~", kKeyHome},    {"\033[7~", kKeyHome}, {"\033[H", kKeyHome},  {"\033OH", kKeyHome},
      {"\033[4~", kKeyEnd},     {"\033[8~", kKeyEnd},  {"\033[F", kKeyEnd},   {"\033OF", kKeyEnd},
      {"\033[2~", kKeyIns},     {"\033[3~", kKeyDel},  {"\033[5~", kKeyPgUp}, {"\033[6~", kKeyPgDn},
      {"\033[Z", kKeyShiftTab}, {"\033[A", kKeyUp},    {"\033[B", kKeyDown},  {"\033[C", kKeyRight},
      {"\033[D", kKeyLeft},     {"\033OA", kKeyUp},    {"\033OB", kKeyDown},  {"\033OC", kKeyRight},
      {"\033OD", kKeyLeft},     {"\033OM", kKeyEnter}, {"\033OP", kKeyF1},    {"\033OQ", kKeyF2},
      {"\033OR", kKeyF3},       {"\033OS", kKeyF4},    {"\033[11~", kKeyF1},  {"\033[12~", kKeyF2},
      {"\033[13~", kKeyF3},     {"\033[14~", kKeyF4},  {"\033[[A", kKeyF1},   {"\033[[B", kKeyF2},
      {"\033[[C", kKeyF3},      {"\033[[D", kKeyF4},   {"\033[[E", kKeyF5},   {"\033[15~", kKeyF5},
      {"\033[17~", kKeyF6},     {"\033[18~", kKeyF7},  {"\033[19~", kKeyF8},  {"\033[20~", kKeyF9},
      {"\033[21~", kKeyF10},
  };
  return kSequences;
}

TerminalInput::TerminalInput(const Charset& charset, std::vector<KeySequence> sequences,
                             int suspend_byte)
    : sequences_(std::move(sequences)), typed_(charset), suspend_byte_(suspend_byte) {}

void TerminalInput::Add(std::string_view bytes) {
  for (char byte : bytes) Add(static_cast<unsigned char>(byte));
}

void TerminalInput::Add(unsigned char byte) {
  if (pending_.empty()) {
    AddFresh(byte);
    return;
  }
  pending_.push_back(static_cast<char>(byte));
  Resolve();
}

void TerminalInput::AddFresh(unsigned char byte) {
  if (byte == kEscByte) {
    EndTypedCharacter();
    pending_.assign(1, static_cast<char>(byte));
  } else if (static_cast<int>(byte) == suspend_byte_) {
    EmitKey(kKeySuspend);
  } else {
    typed_.Add(byte, characters_);
    for (char32_t ch : characters_) keys_.AddChar(ch);
    characters_.clear();
  }
}

void TerminalInput::Resolve() {
  const KeySequence* exact = nullptr;
  bool longer = false;
  for (const KeySequence& sequence : sequences_) {
    if (sequence.bytes.size() > pending_.size()) {
      if (sequence.bytes.compare(0, pending_.size(), pending_) == 0) longer = true;
    } else if (exact == nullptr && sequence.bytes == pending_) {
      exact = &sequence;
    }
  }
  if (exact != nullptr && !longer) {
    pending_.clear();
    EmitKey(exact->pc_key);
    return;
  }
  if (longer) return;
  switch (ControlSequenceForm(pending_)) {
    case Form::kIncomplete:
      if (pending_.size() >= kLongestSequence) pending_.clear();
      return;
    case Form::kComplete:
      TakeControlSequence();
      return;
    case Form::kBroken: {
      // What came so far is dropped; the byte that broke it begins anew.
      const auto last = static_cast<unsigned char>(pending_.back());
      pending_.clear();
      AddFresh(last);
      return;
    }
    case Form::kNone:
      EscapeAsCharacter();
      return;
  }
}

void TerminalInput::EscapeAsCharacter() {
  const std::string rest = pending_.substr(1);
  pending_.clear();
  keys_.AddChar(kEscByte);
  for (char byte : rest) Add(static_cast<unsigned char>(byte));
}

void TerminalInput::Timeout() {
  if (!pending_.empty()) {
    const KeySequence* exact = nullptr;
    for (const KeySequence& sequence : sequences_) {
      if (sequence.bytes == pending_) {
        exact = &sequence;
        break;
      }
    }
    if (exact != nullptr) {
      pending_.clear();
      EmitKey(exact->pc_key);
    } else if (pending_.size() <= 2) {
      // A lone Esc, or Alt with a character (Alt-O is ESC O).
      EscapeAsCharacter();
    } else {
      pending_.clear();
    }
  }
  keys_.Timeout();
}

void TerminalInput::EmitKey(int pc_key) {
  EndTypedCharacter();
  keys_.AddKey(pc_key);
}

void TerminalInput::EndTypedCharacter() {
  typed_.Interrupt(characters_);
  for (char32_t ch : characters_) keys_.AddChar(ch);
  characters_.clear();
}

void TerminalInput::TakeControlSequence() {
  const std::string_view sequence = pending_;
  // DECRPM: ESC [ ? 69 ; Ps $ y. DA: ESC [ ? ... c.
  constexpr std::string_view kPrivate = "\033[?";
  constexpr std::string_view kMarginMode = "\033[?69;";
  if (sequence.starts_with(kMarginMode) && sequence.ends_with("$y")) {
    const std::string_view state =
        sequence.substr(kMarginMode.size(), sequence.size() - kMarginMode.size() - 2);
    int value = 0;
    bool digits = !state.empty() && state.size() < 4;
    for (char ch : state) {
      digits = digits && ch >= '0' && ch <= '9';
      value = value * 10 + (ch - '0');
    }
    if (digits) margin_mode_answer_ = value;
  } else if (sequence.starts_with(kPrivate) && sequence.ends_with("c")) {
    attributes_answered_ = true;
  }
  pending_.clear();
}

void TerminalInput::Discard() {
  pending_.clear();
  typed_.Interrupt(characters_);
  characters_.clear();
  keys_.Clear();
}

}  // namespace tripex
