/*
 * Checks a typed identifier in two steps: it must convert from UTF-8 to Windows-1252, and the
 * converted bytes must pass naming::identifier_problem. On either failure it writes one message
 * quoting the typed text and returns nullopt; otherwise it returns the converted bytes.
 */
#include "tools/identifiers.h"

#include <ostream>

#include "naming/identifiers.h"
#include "text/utf8.h"

namespace tools {

std::optional<std::string> typed_identifier(std::string_view utf8, std::string_view command,
                                            std::string_view option, std::ostream& err) {
  auto bytes = text::utf8_to_1252(utf8);
  if (!bytes) {
    err << command << ": " << option << " \"" << utf8 << "\" holds a character that Windows-1252 cannot represent\n";
    return std::nullopt;
  }
  if (std::string problem = naming::identifier_problem(*bytes); !problem.empty()) {
    err << command << ": " << option << " \"" << utf8 << "\" cannot name files: " << problem << '\n';
    return std::nullopt;
  }
  return bytes;
}

}  // namespace tools
