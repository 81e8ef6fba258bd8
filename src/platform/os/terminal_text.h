// Text from files on its way to a terminal or into a message. A file's bytes
// may hold escape sequences that retitle a window, recolour it or move the
// cursor over what was written; here every control character becomes the
// glyph the screen shows for it (code page 437), as a DOS screen showed it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tripex {

// text with every control character (codes 0-31, 127, and 128-159 as
// UTF-8 or as a lone byte) shown as its code page 437 glyph in UTF-8; all
// else, UTF-8 or not, stays as it is. For a message that quotes a file's
// name or contents.
std::string ShowControls(std::string_view text);

// The same, but line feeds, and carriage returns before them, are kept: the
// text still has its lines on a terminal. A form feed shows as its glyph.
std::string TerminalText(std::string_view text);

// True when the stream goes to a terminal.
bool IsTerminal(std::FILE* stream);

// Writes text to the stream whole, through TerminalText when the stream is a
// terminal; false when the write or the flush fails (errno says why).
bool WriteForReader(std::FILE* stream, std::string_view text);

}  // namespace tripex
