// Fuzzes the terminal key decoder with any run of characters, function keys,
// raw terminal bytes and timeouts: every key it gives is a PC key code (or
// the refusal of a character code page 437 lacks, or the suspend key), and
// once a timeout has passed nothing is left held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/keys.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_keys.h"

namespace {

// Each input event is one tag byte and, for characters and keys, the bytes
// of its value. A terminal byte goes through the whole terminal input: its
// sequences, its answers and the UTF-8 decoder.
enum Tag : std::uint8_t { kChar, kWideChar, kPcKey, kTimeout, kTerminalByte, kTags };

template <class Decoder>
void Drain(Decoder& decoder) {
  while (decoder.HasKey()) {
    const int key = decoder.TakeKey();
    if (key == tripex::kKeyRefused || key == tripex::kKeySuspend) continue;
    if (key == 0 || key < -255 || key > 255) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tripex::KeyDecoder decoder;
  const tripex::Charset utf8("UTF-8");
  tripex::TerminalInput input(utf8, tripex::CommonKeySequences(), 0x1a);
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t tag = data[i++] % kTags;
    if (tag == kChar && i < size) {
      decoder.AddChar(data[i++]);
    } else if (tag == kWideChar && i + 3 <= size) {
      decoder.AddChar(static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16));
      i += 3;
    } else if (tag == kPcKey && i < size) {
      decoder.AddKey(data[i++] % 2 == 0 ? tripex::kKeyUp : tripex::kKeyF10);
    } else if (tag == kTerminalByte && i < size) {
      input.Add(data[i++]);
    } else if (tag == kTimeout) {
      decoder.Timeout();
      input.Timeout();
      if (decoder.EscapeHeld() || input.Waiting()) abort();
    }
    Drain(decoder);
    Drain(input);
  }
  decoder.Timeout();
  input.Timeout();
  Drain(decoder);
  Drain(input);
  if (decoder.EscapeHeld() || decoder.TakeKey() != 0 || input.Waiting()) abort();
  return 0;
}
