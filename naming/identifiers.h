#pragma once
// The scenario and train identifiers: whether one can name files. (Their
// Windows-1252 bytes to and from UTF-8: text/utf8.h.)

#include <string>
#include <string_view>

namespace naming {

// Why an identifier cannot name files, or empty when it can. An identifier
// may not lead out of the output folder: no "/", "\", NUL or other control
// character, and not "." or "..".
std::string identifier_problem(std::string_view identifier);

}  // namespace naming
