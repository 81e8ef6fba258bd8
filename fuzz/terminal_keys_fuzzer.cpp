// Fuzzes the terminal key decoder with any run of characters, function keys
// and timeouts: every key it gives is a PC key code (or the refusal of a
// character code page 437 lacks), and once a timeout has passed no Esc is
// left held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_keys.h"

namespace {

// Each input event is one tag byte and, for characters and keys, the bytes
// of its value. A typed byte goes through the UTF-8 decoder first, as the
// terminal's bytes do.
enum Tag : std::uint8_t { kChar, kWideChar, kCursesKey, kTimeout, kTypedByte, kTags };

void Drain(tripex::KeyDecoder& decoder) {
  while (decoder.HasKey()) {
    const int key = decoder.TakeKey();
    if (key == tripex::kKeyRefused) continue;
    if (key == 0 || key < -255 || key > 255) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tripex::KeyDecoder decoder;
  const tripex::Charset utf8("UTF-8");
  tripex::TypedBytes typed(utf8);
  std::vector<char32_t> characters;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t tag = data[i++] % kTags;
    if (tag == kChar && i < size) {
      decoder.AddChar(data[i++]);
    } else if (tag == kWideChar && i + 3 <= size) {
      decoder.AddChar(static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16));
      i += 3;
    } else if (tag == kCursesKey && i + 2 <= size) {
      decoder.AddKey(tripex::PcKeyOfCursesKey(data[i] | data[i + 1] << 8));
      i += 2;
    } else if (tag == kTypedByte && i < size) {
      typed.Add(data[i++], characters);
      for (char32_t ch : characters) decoder.AddChar(ch);
      characters.clear();
    } else if (tag == kTimeout) {
      decoder.Timeout();
      if (decoder.EscapeHeld()) abort();
    }
    Drain(decoder);
  }
  decoder.Timeout();
  Drain(decoder);
  if (decoder.EscapeHeld() || decoder.TakeKey() != 0) abort();
  return 0;
}
