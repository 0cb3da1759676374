#pragma once
// The blanks around a field: space and tab, as the field reader takes them.

#include <string_view>

namespace text {

// The text without the blanks (spaces and tabs) at its ends.
constexpr std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// True when the text holds nothing but blanks.
constexpr bool only_blanks(std::string_view text) { return trimmed(text).empty(); }

}  // namespace text
