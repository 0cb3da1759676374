/*
 * Converts text between UTF-8 and Windows-1252 bytes around one decoder, utf8_char_at. is_utf8 and
 * utf8_to_1252 walk a text with it, stepping by each character's length. windows1252_byte and
 * windows1252_code_point translate single characters through the shared table of the bytes 0x80 to
 * 0x9F, and windows1252_to_utf8 hands each byte's code point to append_utf8. No function keeps
 * state between calls.
 */
#include "text/utf8.h"

#include <array>

namespace text {
namespace {

// Unicode code points of the Windows-1252 bytes 0x80 to 0x9F; 0 where the
// code page leaves the byte undefined.
constexpr std::array<std::uint32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::optional<Utf8Char> utf8_char_at(std::string_view text, std::size_t i) {
  if (i >= text.size()) return std::nullopt;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return Utf8Char{lead, 1};
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Lead bytes 0xC0 and 0xC1 fall through to the rejecting branch, since they could only start
  // overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text yields nothing rather than reading past it.
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return std::nullopt;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  // The smallest code point each length may carry, indexed by length. E0 80 80 decodes to 0, below
  // 0x800, so it is refused as overlong. F4 90 80 80 decodes to 0x110000 and is refused as above
  // U+10FFFF.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Utf8Char{code, length};
}

bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> character = utf8_char_at(text, i);
    if (!character) return false;
    i += character->length;
  }
  return true;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    // For U+00E9 this appends 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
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
}

std::optional<char> windows1252_byte(std::uint32_t code_point) {
  // ASCII and 0xA0 to 0xFF have the same values in the code page, so the byte is the code point
  // and only 0x80 to 0x9F need the table.
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<char>(code_point);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

std::uint32_t windows1252_code_point(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  // Undefined slots hold 0 and fall through, so those bytes return their own value, as does every
  // byte outside 0x80 to 0x9F.
  if (code >= 0x80 && code <= 0x9F && kHighControls[code - 0x80] != 0) return kHighControls[code - 0x80];
  return code;
}

std::optional<std::string> utf8_to_1252(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> character = utf8_char_at(utf8, i);
    // Either failure drops the whole text, so no partly converted result is ever returned.
    if (!character) return std::nullopt;
    const std::optional<char> byte = windows1252_byte(character->code_point);
    if (!byte) return std::nullopt;
    out += *byte;
    i += character->length;
  }
  return out;
}

std::string windows1252_to_utf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) append_utf8(out, windows1252_code_point(c));
  return out;
}

}  // namespace text
