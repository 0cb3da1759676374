#pragma once
// One line of a description as the editor features see it, from the one
// reading (reading/record_layout.h): the record kind its keyword names,
// where each field starts and ends on the line, and the section it stands
// in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/lsp_document.h"
#include "lsp/workspace.h"
#include "reading/record_layout.h"
#include "reading/records.h"

namespace tools {

// A document as the check reads it: every record, the faulty ones passed
// over; read once per version of the text.
const compiler::RecordLayout& document_layout(const OpenDocument& document);

// The record whose keyword stands on a line, as the compiler reads it: its
// first record kind, and where its keyword and the fields of that kind on
// the same line start and end (0-based columns).
struct RecordLine {
  const compiler::RecordSpec* spec = nullptr;
  std::size_t keyword_end = 0;  // the keyword field's end (before its comma)
  struct Field {
    std::size_t start = 0;
    std::size_t end = 0;  // without trailing blanks
    std::optional<std::int64_t> value;
  };
  std::vector<Field> fields;
};

// The record of layout whose keyword stands on line (0-based); no spec when
// none does, or when the keyword names no record kind.
RecordLine record_line(const compiler::RecordLayout& layout, const LspLines& lines, int line,
                       std::string_view text);

// The same of one record of the layout, on its keyword's line.
RecordLine record_line_of(const compiler::RecordSpan& record, const LspLines& lines, std::string_view text);

// The end of the field that starts at start: up to a comma or the line's
// end, without trailing blanks; a number ends at a blank.
std::size_t field_end(std::string_view line, std::size_t start, bool number);

}  // namespace tools
