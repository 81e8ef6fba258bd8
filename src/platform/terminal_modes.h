// The terminal as tripex found it, and the modes tripex sets beyond what
// curses does, so that every way out leaves the terminal as it was found: the
// console's destructor, exit(), and a signal handler that may not call curses.
// Internal to the platform; the terminal console drives it.
#pragma once

namespace tripex {

// True when the terminfo entry (its name, and its meta-mode sequence, null
// when it has none) is an xterm's, whose Alt key can be set to send Esc-x.
bool IsXtermEntry(const char* name, const char* meta_on);

// Notes the terminal's settings on fd as found. Call before curses changes
// them; nothing is noted when fd is not a terminal.
void SaveTerminalAsFound(int fd);

// What a signal handler sends to leave the full screen, as the terminal
// spells it: attributes off, the cursor shown, the keypad's normal mode and
// the normal screen. Null sequences are left out.
void SetLeavingSequence(const char* attributes_off, const char* cursor_shown,
                        const char* keypad_normal, const char* normal_screen);

// xterm: makes Alt-x arrive as Esc x (metaSendsEscape) until LeaveExtraModes.
void EnterMetaSendsEscape();

// Puts back the modes that curses does not know of; curses does the rest.
void LeaveExtraModes();

// Everything back at once with nothing but write and tcsetattr: the extra
// modes, the leaving sequence and the settings as found. Async-signal-safe.
void RestoreTerminalNow();

}  // namespace tripex
