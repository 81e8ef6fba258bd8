// The terminal's character set. UTF-8 is decoded and encoded here; any other
// set goes through iconv, asked once per character and kept in tables. A
// character the set lacks never shifts the screen: a line or box character
// takes the terminal's line-drawing set, then the ASCII shape a plain
// terminal has always used for it, and anything else one "?".
#include "platform/terminal/terminal_charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"

namespace tripex {
namespace {

constexpr char kReplacement = '?';
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

iconv_t AsIconv(void* handle) {
  return static_cast<iconv_t>(handle);
}

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  return out;
}

// The name with case, "-" and "_" left out, which the spellings of one set
// share ("UTF-8", "utf8").
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : Lower(name)) {
    if (c != '-' && c != '_') out += c;
  }
  return out;
}

// Runs iconv over in; false with errno when it stopped short.
bool Convert(iconv_t cd, std::string_view in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[32];
  char* in_at = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char* out_at = buffer;
  std::size_t out_left = sizeof buffer;
  if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return false;
  // A set with shift states ends in its initial one.
  if (iconv(cd, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) return false;
  out.assign(buffer, static_cast<std::size_t>(out_at - buffer));
  return true;
}

struct LineShape {
  char32_t code_point;
  char letter;
};

// Every box, line and block character of code page 437, and the few other
// shapes the VT100 line-drawing set has, by the letter acsc names them. A
// double line or a corner of mixed lines takes the single line's shape.
constexpr LineShape kLineShapes[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╒', 'l'}, {U'╓', 'l'},
    {U'╔', 'l'}, {U'┐', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'╗', 'k'}, {U'└', 'm'}, {U'╘', 'm'},
    {U'╙', 'm'}, {U'╚', 'm'}, {U'┘', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'╝', 'j'}, {U'├', 't'},
    {U'╞', 't'}, {U'╟', 't'}, {U'╠', 't'}, {U'┤', 'u'}, {U'╡', 'u'}, {U'╢', 'u'}, {U'╣', 'u'},
    {U'┬', 'w'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'╦', 'w'}, {U'┴', 'v'}, {U'╧', 'v'}, {U'╨', 'v'},
    {U'╩', 'v'}, {U'┼', 'n'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'╬', 'n'}, {U'░', 'a'}, {U'▒', 'a'},
    {U'▓', 'a'}, {U'█', '0'}, {U'■', '0'}, {U'°', 'f'}, {U'±', 'g'}, {U'·', '~'}, {U'∙', '~'},
    {U'•', '~'}, {U'♦', '`'}, {U'↑', '-'}, {U'↓', '.'}, {U'←', ','}, {U'→', '+'}, {U'≤', 'y'},
    {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'},
};

// What a terminal without the line-drawing character shows instead, as
// curses has always done.
char AsciiShapeOfLetter(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case '0':
    case 'g':
      return '#';
    case 'f':
      return '\'';
    case '~':
      return 'o';
    case '-':
      return '^';
    case '.':
      return 'v';
    case ',':
    case 'y':
      return '<';
    case 'z':
      return '>';
    case '{':
      return '*';
    case '}':
      return 'f';
    default:
      return '+';
  }
}

// The character the terminal takes for each line-drawing letter, from its
// acsc pairs; 0 where it has none.
std::array<char, 128> LineDrawingOfAcsc(std::string_view acsc) {
  std::array<char, 128> map{};
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(acsc[i]);
    if (letter < map.size()) map[letter] = acsc[i + 1];
  }
  return map;
}

}  // namespace

DecodedCharacter DecodeUtf8Prefix(std::string_view bytes) {
  if (bytes.empty()) return {kNoCharacter, 0};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  // The second byte's range: narrower after E0, ED, F0 and F4, which is
  // what keeps out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kNoCharacter, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {kNoCharacter, 0};
    const unsigned char next = byte(i);
    const bool fits = i == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
    if (!fits) return {kNoCharacter, i};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return {code_point, length};
}

std::string EncodeUtf8(char32_t code_point) {
  std::string out;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

std::string CodesetOfLocaleName(std::string_view locale_name) {
  const std::size_t dot = locale_name.find('.');
  if (dot == std::string_view::npos) return "";
  std::string_view codeset = locale_name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  const std::string folded = Folded(codeset);
  if (folded == "utf8") return "UTF-8";
  if (folded.rfind("iso8859", 0) == 0 && folded.size() > 7) return "ISO-8859-" + folded.substr(7);
  if (folded == "koi8r") return "KOI8-R";
  if (folded == "koi8u") return "KOI8-U";
  return std::string(codeset);
}

Charset::Charset(const std::string& codeset) {
  utf8_ = Folded(codeset) == "utf8";
  if (utf8_) return;
  iconv_t to = iconv_open(codeset.c_str(), "UTF-8");
  iconv_t from = iconv_open("UTF-8", codeset.c_str());
  if (to == kNoConversion || from == kNoConversion) {
    if (to != kNoConversion) iconv_close(to);
    if (from != kNoConversion) iconv_close(from);
    return;
  }
  to_set_ = to;
  from_set_ = from;
}

Charset::~Charset() {
  if (to_set_ != nullptr) iconv_close(AsIconv(to_set_));
  if (from_set_ != nullptr) iconv_close(AsIconv(from_set_));
}

std::string Charset::Encode(char32_t code_point) const {
  if (utf8_) return EncodeUtf8(code_point);
  if (to_set_ == nullptr) return code_point < 0x80 ? EncodeUtf8(code_point) : std::string();
  std::string out;
  return Convert(AsIconv(to_set_), EncodeUtf8(code_point), out) ? out : std::string();
}

DecodedCharacter Charset::Decode(std::string_view bytes) const {
  if (utf8_) return DecodeUtf8Prefix(bytes);
  if (bytes.empty()) return {kNoCharacter, 0};
  if (from_set_ == nullptr) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    return {byte < 0x80 ? byte : kNoCharacter, 1};
  }
  // The shortest run of bytes that makes a character is that character.
  for (std::size_t length = 1; length <= bytes.size(); ++length) {
    std::string utf8;
    if (Convert(AsIconv(from_set_), bytes.substr(0, length), utf8)) {
      if (utf8.empty()) continue;  // a shift sequence: the character follows
      const DecodedCharacter decoded = DecodeUtf8Prefix(utf8);
      return {decoded.length == 0 ? kNoCharacter : decoded.code_point, length};
    }
    if (errno != EINVAL) return {kNoCharacter, 1};
  }
  return {kNoCharacter, 0};
}

char LineDrawingLetterOf(char32_t code_point) {
  for (const LineShape& shape : kLineShapes) {
    if (shape.code_point == code_point) return shape.letter;
  }
  return 0;
}

GlyphTable::GlyphTable() {
  for (int ch = 0; ch < 256; ++ch) {
    by_character_[ch].bytes = Cp437ToUtf8(static_cast<std::uint8_t>(ch));
  }
  Index();
}

GlyphTable::GlyphTable(const Charset& charset, std::string_view acsc) : utf8_(charset.IsUtf8()) {
  const std::array<char, 128> line_drawing = LineDrawingOfAcsc(acsc);
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t code_point = Cp437ToUnicode(static_cast<std::uint8_t>(ch));
    GlyphOutput& out = by_character_[ch];
    out.bytes = charset.Encode(code_point);
    if (!out.bytes.empty()) continue;
    const char letter = LineDrawingLetterOf(code_point);
    if (letter != 0 && line_drawing[static_cast<unsigned char>(letter)] != 0) {
      out = {std::string(1, line_drawing[static_cast<unsigned char>(letter)]), true};
      uses_line_drawing_ = true;
    } else if (letter != 0) {
      out.bytes = std::string(1, AsciiShapeOfLetter(letter));
    } else if (code_point == U'\u00A0') {
      out.bytes = " ";  // the no-break space is a blank
    } else {
      out.bytes = std::string(1, kReplacement);
    }
  }
  Index();
}

void GlyphTable::DropLineDrawing() {
  for (int ch = 0; ch < 256; ++ch) {
    GlyphOutput& out = by_character_[ch];
    if (!out.line_drawing) continue;
    const char letter = LineDrawingLetterOf(Cp437ToUnicode(static_cast<std::uint8_t>(ch)));
    out = {std::string(1, AsciiShapeOfLetter(letter)), false};
  }
  uses_line_drawing_ = false;
}

void GlyphTable::Index() {
  index_.clear();
  for (int ch = 0; ch < 256; ++ch) {
    index_.emplace_back(Cp437ToUnicode(static_cast<std::uint8_t>(ch)),
                        static_cast<std::uint8_t>(ch));
  }
  std::sort(index_.begin(), index_.end());
}

const GlyphOutput& GlyphTable::Of(char32_t code_point) const {
  const auto found =
      std::lower_bound(index_.begin(), index_.end(), std::make_pair(code_point, std::uint8_t{0}));
  if (found == index_.end() || found->first != code_point) return by_character_['?'];
  return by_character_[found->second];
}

void TypedBytes::Add(unsigned char byte, std::vector<char32_t>& out) {
  pending_ += static_cast<char>(byte);
  // No character set needs more; a run this long is refused whole.
  constexpr std::size_t kLongest = 8;
  while (!pending_.empty()) {
    const DecodedCharacter decoded = charset_.Decode(pending_);
    if (decoded.length == 0) {
      if (pending_.size() >= kLongest) Interrupt(out);
      return;
    }
    out.push_back(decoded.code_point);
    pending_.erase(0, decoded.length);
  }
}

void TypedBytes::Interrupt(std::vector<char32_t>& out) {
  if (pending_.empty()) return;
  out.push_back(kNoCharacter);
  pending_.clear();
}

}  // namespace tripex
