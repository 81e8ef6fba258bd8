// The terminal's character set, whatever the locale names: how the screen's
// code page 437 characters go out in it, and how the bytes typed in it come
// in. Small pieces over iconv, built into tables once at start, so that the
// screen writer and the key decoder only look things up. Internal to the
// platform; the terminal console builds them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tripex {

// What a decoder gives for bytes that are no character of the set.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The first character of bytes: its code point and how many bytes it took.
// Length 0: the bytes are only the start of a character. kNoCharacter: they
// are none, and length bytes are to be dropped as one refused character.
struct DecodedCharacter {
  char32_t code_point = kNoCharacter;
  std::size_t length = 0;
  bool operator==(const DecodedCharacter&) const = default;
};

// The first character of UTF-8 bytes, strictly (no overlong forms, no
// surrogates, nothing past U+10FFFF); a broken sequence is refused as one.
DecodedCharacter DecodeUtf8Prefix(std::string_view bytes);
std::string EncodeUtf8(char32_t code_point);

// The character set of a locale name as LANG or LC_ALL hold it
// ("de_DE.UTF-8@euro" is "UTF-8", "ru_RU.koi8r" is "KOI8-R"); empty when the
// name says none (C, POSIX). For a locale the system does not have.
std::string CodesetOfLocaleName(std::string_view locale_name);

// A character set by its nl_langinfo(CODESET) name, converted through iconv.
// A set that iconv cannot convert is taken for ASCII, which every terminal
// shows the same.
class Charset {
 public:
  explicit Charset(const std::string& codeset);
  ~Charset();
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  bool IsUtf8() const { return utf8_; }
  // The bytes of code_point in the set; empty when the set lacks it.
  std::string Encode(char32_t code_point) const;
  DecodedCharacter Decode(std::string_view bytes) const;

 private:
  bool utf8_ = false;
  void* to_set_ = nullptr;    // iconv from UTF-8 to the set
  void* from_set_ = nullptr;  // iconv from the set to UTF-8
};

// How one screen character goes out: bytes in the terminal's set, or a
// character of the terminal's line-drawing set (sent between smacs and
// rmacs).
struct GlyphOutput {
  std::string bytes;
  bool line_drawing = false;
  bool operator==(const GlyphOutput&) const = default;
};

// What the terminal is sent for each code page 437 character, by its code
// point as the screen writer knows it.
class GlyphTable {
 public:
  // Every character as UTF-8.
  GlyphTable();
  // A character the set holds goes out in it; a box, line or block character
  // it lacks goes out through the line-drawing set the terminal's acsc
  // string offers, else as the nearest ASCII shape ("+", "-", "|"); anything
  // else as "?", one cell like every other.
  GlyphTable(const Charset& charset, std::string_view acsc);

  const GlyphOutput& Of(char32_t code_point) const;
  // For a terminal that cannot switch to its line-drawing set after all:
  // the ASCII shapes instead.
  void DropLineDrawing();
  // True when some character goes out through the line-drawing set.
  bool UsesLineDrawing() const { return uses_line_drawing_; }
  bool IsUtf8() const { return utf8_; }

 private:
  void Index();

  std::array<GlyphOutput, 256> by_character_{};
  // Code point and code page 437 character, sorted by code point.
  std::vector<std::pair<char32_t, std::uint8_t>> index_;
  bool uses_line_drawing_ = false;
  bool utf8_ = true;
};

// The line-drawing letter (the VT100 set, as terminfo's acsc names it) of
// the shape nearest a code point, or 0 when it has none.
char LineDrawingLetterOf(char32_t code_point);

// Bytes in, characters out: holds a character's first bytes until its last
// comes, and refuses what is no character of the set.
class TypedBytes {
 public:
  explicit TypedBytes(const Charset& charset) : charset_(charset) {}
  // Adds a byte; the characters it ends go to out, a refused one as
  // kNoCharacter.
  void Add(unsigned char byte, std::vector<char32_t>& out);
  // A key that is no character came: a character begun is refused.
  void Interrupt(std::vector<char32_t>& out);
  bool Pending() const { return !pending_.empty(); }

 private:
  const Charset& charset_;
  std::string pending_;
};

}  // namespace tripex
