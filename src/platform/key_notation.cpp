// The --keys notation: what a user types on the command line to stand for
// keys, read into script steps and written back. Printing is the exact
// inverse of parsing, so scripts can be shown and logged.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/script_console.h"

namespace tripex {
namespace {

// Turns text such as "a<F5>" into script steps and steps back into text. ParseKeyNotation walks
// the bytes once and makes a step from a <name>, a printable ASCII character or a UTF-8 character
// that code page 437 has. KeyNotation takes the steps in order and picks a spelling for each. Both
// search the same table, so a name added there is read and printed alike. Input or a key that fits
// no case throws std::invalid_argument, and the caller gets no partial result.
struct NamedKey {
  std::string_view name;
  int key;
};

// The size must match the list: with a larger number the spare entries would have an empty name,
// and "<>" would then be read as key 0.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Enter", kKeyEnter},  {"Esc", kKeyEsc},   {"Tab", kKeyTab},   {"S-Tab", kKeyShiftTab},
    {"BS", kKeyBackspace}, {"Up", kKeyUp},     {"Down", kKeyDown}, {"Left", kKeyLeft},
    {"Right", kKeyRight},  {"Home", kKeyHome}, {"End", kKeyEnd},   {"PgUp", kKeyPgUp},
    {"PgDn", kKeyPgDn},    {"Ins", kKeyIns},   {"Del", kKeyDel},   {"F1", kKeyF1},
    {"F2", kKeyF2},        {"F3", kKeyF3},     {"F4", kKeyF4},     {"F5", kKeyF5},
    {"F6", kKeyF6},        {"F7", kKeyF7},     {"F8", kKeyF8},     {"F9", kKeyF9},
    {"F10", kKeyF10},      {"A-x", kKeyAltX},
}};

constexpr std::string_view kSnapName = "snap";
constexpr std::string_view kLessThanName = "lt";

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A-Z are folded, so the locale plays no part; "pgup" and "PGUP" both match PgUp.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// position is a byte index from 0, shown counting from 1; a two-byte character before it counts as
// two.
[[noreturn]] void Fail(std::size_t position, const std::string& what) {
  throw std::invalid_argument("bad key notation at character " + std::to_string(position + 1) +
                              ": " + what);
}

// Decodes one UTF-8 character at position; its length goes to length, or 0
// when the bytes are not UTF-8.
char32_t DecodeUtf8(const std::string& text, std::size_t position, std::size_t& length) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t first = byte(position);
  // A first byte of 0x80 to 0xBF can only continue a character, so it gets count 0 and is refused.
  std::size_t count = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  length = 0;
  if (count == 0 || position + count > text.size()) return 0;
  // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For
  // C3 A9, 0xC3 gives 3, and 3 * 64 + 0x29 is 233, U+00E9.
  char32_t cp = first & (0x3F >> (count - 1));
  for (std::size_t i = 1; i < count; ++i) {
    if ((byte(position + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(position + i) & 0x3F);
  }
  length = count;
  return cp;
}

}  // namespace

std::vector<ScriptStep> ParseKeyNotation(const std::string& notation) {
  std::vector<ScriptStep> steps;
  std::size_t i = 0;
  while (i < notation.size()) {
    auto ch = static_cast<std::uint8_t>(notation[i]);
    // Line ends make no step, so a script may run over several lines; Enter has to be written
    // <Enter>.
    if (ch == '\n' || ch == '\r') {
      ++i;
    } else if (ch == '<') {
      std::size_t close = notation.find('>', i + 1);
      if (close == std::string::npos) Fail(i, "\"<\" without \">\" (write <lt> for \"<\")");
      std::string_view name(notation.data() + i + 1, close - i - 1);
      ScriptStep step;
      bool known = true;
      if (SameNameIgnoringCase(name, kSnapName)) {
        step.snap = true;
      } else if (SameNameIgnoringCase(name, kLessThanName)) {
        step.key = '<';
      } else {
        known = false;
        for (const NamedKey& named : kNamedKeys) {
          if (SameNameIgnoringCase(name, named.name)) {
            step.key = named.key;
            known = true;
            break;
          }
        }
      }
      if (!known) Fail(i, "unknown key <" + std::string(name) + ">");
      steps.push_back(step);
      i = close + 1;
    } else if (ch >= 32 && ch < 127) {
      steps.push_back({ch, false});
      ++i;
    } else if (ch >= 0x80) {
      std::size_t length = 0;
      char32_t cp = DecodeUtf8(notation, i, length);
      int code = length == 0 ? -1 : UnicodeToCp437(cp);
      // This test comes before the one on code, which is -1 here too and would give the wrong
      // message.
      if (length == 0) Fail(i, "bytes that are not UTF-8");
      if (code < 128) Fail(i, "a character that code page 437 does not have");
      steps.push_back({code, false});
      i += length;
    } else {
      Fail(i, "control character " + std::to_string(ch) + " (use a named key)");
    }
  }
  return steps;
}

std::string KeyNotation(const std::vector<ScriptStep>& steps) {
  std::string out;
  // Appended piece by piece: GCC 12 warns falsely about "<" + std::string.
  auto append_name = [&out](std::string_view name) {
    out += '<';
    out += name;
    out += '>';
  };
  for (const ScriptStep& step : steps) {
    if (step.snap) {
      append_name(kSnapName);
      continue;
    }
    // "<" is 60, inside the printable range below, so it must be caught first or the output would
    // read as the start of a name.
    if (step.key == '<') {
      append_name(kLessThanName);
      continue;
    }
    bool named = false;
    // The table is asked before the ranges because Tab, Enter, Esc and the negative extended keys
    // can be written only by name.
    for (const NamedKey& key : kNamedKeys) {
      if (key.key == step.key) {
        append_name(key.name);
        named = true;
        break;
      }
    }
    if (named) continue;
    if (step.key >= 32 && step.key < 127) {
      out += static_cast<char>(step.key);
    } else if (step.key >= 128 && step.key <= 255) {
      out += Cp437ToUtf8(static_cast<std::uint8_t>(step.key));
    } else {
      throw std::invalid_argument("key " + std::to_string(step.key) + " has no notation");
    }
  }
  return out;
}

}  // namespace tripex
