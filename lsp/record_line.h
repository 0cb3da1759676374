#pragma once
// One line of a description as the editor features see it: the record kind
// its keyword names, where each field starts and ends, and the section it
// stands in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/lsp_document.h"
#include "reading/records.h"

namespace tools {

// The fields of one record line as the compiler reads them: the keyword's
// record kind, and where each field starts and ends in the line.
struct RecordLine {
  const compiler::RecordSpec* spec = nullptr;
  std::size_t keyword_end = 0;  // the keyword field's end (before its comma)
  struct Field {
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<std::int64_t> value;
  };
  std::vector<Field> fields;
};

RecordLine read_record_line(std::string_view line, compiler::Description description);

// The section header that governs a line: the last header above it,
// lower-case, or empty.
std::string section_at(const LspLines& lines, std::size_t line_index);

// The end of the field that starts at start: up to a comma or the line's
// end, without trailing blanks; a number ends at a blank.
std::size_t field_end(std::string_view line, std::size_t start, bool number);

std::string_view trimmed_view(std::string_view text);

}  // namespace tools
