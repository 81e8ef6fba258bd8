// The terminal as tripex found it, and the modes tripex sets, so that every way out leaves the
// terminal as it was found: the console's destructor, exit(), and a signal handler. Internal to the
// platform; the terminal console drives it.
#pragma once

namespace tripex {

// True when the terminfo entry (its name, and its meta-mode sequence, null
// when it has none) is an xterm's, whose Alt key can be set to send Esc-x.
bool IsXtermEntry(const char* name, const char* meta_on);

// Notes the terminal's settings on fd as found. Call before anything changes
// them; nothing is noted when fd is not a terminal.
void SaveTerminalAsFound(int fd);

// What a signal handler sends to leave the full screen, as the terminal
// spells it: the line-drawing set and attributes off, the cursor shown, the
// keypad's normal mode and the normal screen. Null sequences are left out.
void SetLeavingSequence(const char* line_drawing_off, const char* attributes_off,
                        const char* cursor_shown, const char* keypad_normal,
                        const char* normal_screen);

// xterm: makes Alt-x arrive as Esc x (metaSendsEscape) until LeaveExtraModes.
void EnterMetaSendsEscape();

// Puts back the xterm modes; the leaving sequence does the rest.
void LeaveExtraModes();

// The character that suspends a program on the terminal as found (Ctrl-Z,
// unless stty says otherwise), or -1 when it has none. tripex reads its
// keys raw, so it stops itself on it.
int SuspendCharacter();

// Sets the settings the program runs the terminal with, from those as found:
// raw (Ctrl-C, Ctrl-S and Ctrl-Z reach the program as keys, as on the PC),
// no echo, no translation of Enter or of a line feed written; and notes
// them, to take again after a stop.
void EnterProgramSettings();

// Notes the settings the program runs the terminal with, and the sequence that takes the full
// screen again as the terminal spells it: the alternate screen, its line-drawing set and the
// keypad's application mode. Null sequences are left out.
void SaveProgramSettings();
void SetEnteringSequence(const char* alternate_screen, const char* line_drawing_on,
                         const char* keypad_application);

// After a stop: the program's settings and the entering sequence again.
void TakeTerminalAgainNow();

// Everything back at once with nothing but write and tcsetattr: the extra
// modes, the leaving sequence and the settings as found. Async-signal-safe.
void RestoreTerminalNow();

}  // namespace tripex
