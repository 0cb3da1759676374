#pragma once
// UTF-8 sequences and the Windows-1252 code page: the description files and
// the compiled files hold Windows-1252 bytes; terminals, JSON and editors
// want UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// One well-formed UTF-8 character at text[i]: its code point and its
// length in bytes. Nothing when none starts there (a stray byte, a cut or
// overlong sequence, a surrogate, a code point above U+10FFFF).
struct Utf8Char {
  std::uint32_t code_point = 0;
  std::size_t length = 0;
};
std::optional<Utf8Char> utf8_char_at(std::string_view text, std::size_t i);

// True when the whole text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append_utf8(std::string& out, std::uint32_t code_point);

// The Windows-1252 byte of a code point, or nothing when the code page has
// none.
std::optional<char> windows1252_byte(std::uint32_t code_point);

// The code point of a Windows-1252 byte. The five bytes the code page
// leaves undefined map to the control characters of the same value.
std::uint32_t windows1252_code_point(char byte);

// The Windows-1252 bytes of a UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character that Windows-1252 cannot represent.
std::optional<std::string> utf8_to_1252(std::string_view utf8);

// The UTF-8 form of Windows-1252 bytes, for display.
std::string windows1252_to_utf8(std::string_view bytes);

}  // namespace text
