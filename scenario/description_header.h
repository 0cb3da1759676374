#pragma once
// The comment lines a description file written by the tool starts with. The
// compile reads a description from its general section on, so these lines
// are for the reader alone; they never hold the section's header word.

#include <string>
#include <string_view>

namespace scenario {

// Two lines, each ended by CR LF: what the file describes and who wrote it
// (written_by, given by the caller: the command that writes the file).
std::string line_description_header(std::string_view written_by);
std::string train_description_header(std::string_view written_by);

}  // namespace scenario
