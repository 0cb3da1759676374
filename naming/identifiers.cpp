/*
 * Checks one identifier and returns the first reason it cannot name a file, or an empty string
 * when every test passes.
 */
#include "naming/identifiers.h"

namespace naming {

std::string identifier_problem(std::string_view identifier) {
  if (identifier == "." || identifier == "..") return "it may not be \".\" or \"..\"";
  for (char c : identifier) {
    // Read as unsigned so that bytes above 0x7F, such as UTF-8 or Windows-1252 letters, pass the
    // control-character test.
    const auto code = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "it may not hold \"/\" or \"\\\"";
    if (code < 0x20 || code == 0x7F) return "it may not hold control characters";
  }
  return {};
}

}  // namespace naming
