/*
 * Converts between the editor's UTF-8 and the Windows-1252 bytes the compiler reads, maps file
 * URIs to paths and back, and indexes line starts so positions and byte offsets convert both ways.
 * Each Windows-1252 byte is one UTF-16 unit, so a position's character is used directly as a byte
 * column.
 */
#include "lsp/lsp_document.h"

#include <algorithm>
#include <cstdint>

#include "text/utf8.h"

namespace tools {
namespace {

// The result -1 marks a non-hex character, which makes the caller keep the '%' as written.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string lsp_text_to_1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<text::Utf8Char> character = text::utf8_char_at(utf8, i);
    if (!character) {
      out += '?';
      ++i;
      continue;
    }
    i += character->length;
    // A code point above 0xFFFF takes two UTF-16 units in the editor, so it gets two bytes to keep
    // later columns aligned.
    if (character->code_point > 0xFFFF) {
      out += "??";  // two UTF-16 units
      continue;
    }
    const std::uint32_t code = character->code_point;
    std::optional<char> byte = text::windows1252_byte(code);
    // The five bytes the code page leaves undefined are shown as the
    // controls of the same value; they come back as themselves.
    if (!byte && code >= 0x80 && code <= 0x9F) {
      // The byte is kept only if converting it back yields the same code point, so these controls
      // round-trip unchanged.
      const std::string shown = text::windows1252_to_utf8(std::string(1, static_cast<char>(code)));
      const std::optional<text::Utf8Char> same = text::utf8_char_at(shown, 0);
      if (same && same->code_point == code) byte = static_cast<char>(code);
    }
    out += byte.value_or('?');
  }
  return out;
}

std::string lsp_text_from_1252(std::string_view bytes) { return text::windows1252_to_utf8(bytes); }

std::optional<std::string> uri_to_path(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  // "file://host/path": only the local host is a path here.
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A '%' is decoded only when two characters follow it and both are hex digits. For example,
    // "%20" becomes a space, while "%zz" is kept as written.
    if (rest[i] == '%' && i + 2 < rest.size()) {
      const int high = hex_value(rest[i + 1]);
      const int low = hex_value(rest[i + 2]);
      if (high >= 0 && low >= 0) {
        const char decoded = static_cast<char>(high * 16 + low);
        // An escaped NUL makes the whole URI refused.
        if (decoded == '\0') return std::nullopt;
        path += decoded;
        i += 2;
        continue;
      }
    }
    // A literal '?' or '#' ends the path. An escaped one was decoded above and stays in the path.
    if (rest[i] == '?' || rest[i] == '#') break;
    path += rest[i];
  }
  return path;
}

std::string path_to_uri(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters, digits, '/', '-', '_', '.' and '~' are kept. Every other byte, including each byte
    // above 0x7F, becomes an uppercase %XX escape; a space becomes "%20".
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    }
  }
  return uri;
}

// A line starts after each LF and after each CR not followed by LF. So "a\r\nb" has starts 0 and
// 3, a text ending in a line end has a final empty line, and even an empty text has one line.
LspLines::LspLines(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      starts_.push_back(i + 1);
    } else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) {
      starts_.push_back(i + 1);
    }
  }
}

std::string_view LspLines::line(std::size_t index) const {
  if (index >= starts_.size()) return {};
  const std::size_t start = starts_[index];
  std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
  while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return text_.substr(start, end - start);
}

std::size_t LspLines::offset(LspPosition position) const {
  if (position.line < 0) return 0;
  const auto index = static_cast<std::size_t>(position.line);
  // A line past the text's end maps to the text's end.
  if (index >= starts_.size()) return text_.size();
  const std::size_t length = line(index).size();
  const std::size_t column = position.character < 0 ? 0 : static_cast<std::size_t>(position.character);
  return starts_[index] + std::min(column, length);
}

LspPosition LspLines::position(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto index = static_cast<std::size_t>(after - starts_.begin()) - 1;
  return {static_cast<int>(index), static_cast<int>(offset - starts_[index])};
}

}  // namespace tools
