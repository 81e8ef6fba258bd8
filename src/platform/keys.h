// The PC key codes that every screen of tripex speaks. PollKey gives 0 for no
// key, 1-255 for a character, and minus the scan code for an extended key;
// dialogs leave the ending key in KeyCode as the character whose code is the
// scan code (F5 is 63, Up is 72).
#pragma once

namespace tripex {

enum Key : int {
  kKeyNone = 0,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyShiftTab = -15,
  kKeyAltX = -45,
  kKeyF1 = -59,
  kKeyF2 = -60,
  kKeyF3 = -61,
  kKeyF4 = -62,
  kKeyF5 = -63,
  kKeyF6 = -64,
  kKeyF7 = -65,
  kKeyF8 = -66,
  kKeyF9 = -67,
  kKeyF10 = -68,
  kKeyHome = -71,
  kKeyUp = -72,
  kKeyPgUp = -73,
  kKeyLeft = -75,
  kKeyRight = -77,
  kKeyEnd = -79,
  kKeyDown = -80,
  kKeyPgDn = -81,
  kKeyIns = -82,
  kKeyDel = -83,
};

// The KeyCode character of a key: the character itself, or the scan code.
constexpr int KeyCodeOf(int key) {
  return key < 0 ? -key : key;
}

// Function key number 1-10 of a key, or 0.
constexpr int FunctionKeyNumber(int key) {
  return (key <= kKeyF1 && key >= kKeyF10) ? kKeyF1 - key + 1 : 0;
}

}  // namespace tripex
