#include "text/escape.h"

#include <cstdio>
#include <optional>

#include "text/utf8.h"

namespace text {
namespace {

// The length of a well-formed UTF-8 sequence of a printable character
// starting at text[i], or 0. The C1 controls count as not printable.
std::size_t printable_utf8_length(std::string_view text, std::size_t i) {
  const std::optional<Utf8Char> character = utf8_char_at(text, i);
  if (!character || character->code_point < 0xA0) return 0;
  return character->length;
}

}  // namespace

std::string terminal_byte(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, static_cast<char>(byte));
  if (byte == '\t') return " ";
  if (byte < 0x80) return escaped_byte(byte);
  // The undefined bytes decode to the C1 controls of the same value.
  if (windows1252_code_point(static_cast<char>(byte)) < 0xA0) return escaped_byte(byte);
  return windows1252_to_utf8(std::string(1, static_cast<char>(byte)));
}

std::string escaped_byte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02x", byte);
  return text;
}

std::string terminal_text(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (const char c : bytes) shown += c == '\n' ? std::string(1, c) : terminal_byte(static_cast<unsigned char>(c));
  return shown;
}

std::string terminal_path(std::string_view path) {
  std::string shown;
  for (std::size_t i = 0; i < path.size();) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
      ++i;
    } else if (const std::size_t length = byte >= 0x80 ? printable_utf8_length(path, i) : 0; length > 0) {
      shown.append(path.substr(i, length));
      i += length;
    } else {
      shown += escaped_byte(byte);
      ++i;
    }
  }
  return shown;
}

std::string json_text(std::string_view text) { return is_utf8(text) ? std::string(text) : windows1252_to_utf8(text); }

}  // namespace text
