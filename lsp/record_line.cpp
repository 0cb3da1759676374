/*
 * Places a description's records on lines for the editor features. The layout is read once and
 * cached on the document, a line is matched to the record whose keyword starts on it, and that
 * record's fields become column spans on the keyword's line.
 */
#include "lsp/record_line.h"

#include <algorithm>

#include "reading/field_reader.h"
#include "text/blanks.h"

namespace tools {

const compiler::RecordLayout& document_layout(const OpenDocument& document) {
  // The layout member is mutable, so a const document fills it here; Workspace::change resets it.
  if (!document.layout) {
    document.layout = std::make_shared<const compiler::RecordLayout>(
        compiler::read_layout(document.text, document.description, compiler::AfterFailure::kGoOn));
  }
  return *document.layout;
}

RecordLine record_line(const compiler::RecordLayout& layout, const LspLines& lines, int line,
                       std::string_view text) {
  for (const compiler::RecordSpan& record : layout.records) {
    const int at = lines.position(record.keyword.offset).line;
    // The early break relies on the records coming in text order.
    if (at > line) break;
    if (at == line) return record_line_of(record, lines, text);
  }
  return {};
}

RecordLine record_line_of(const compiler::RecordSpan& span_of_record, const LspLines& lines, std::string_view text) {
  RecordLine found;
  const compiler::RecordSpan* record = &span_of_record;
  if (record->specs.empty()) return found;
  const int line = lines.position(record->keyword.offset).line;
  found.spec = record->specs.front();
  found.keyword_end =
      static_cast<std::size_t>(lines.position(record->keyword.offset).character) + record->keyword.length;
  const std::size_t count = std::min(record->fields.size(), found.spec->fields.size());
  for (std::size_t i = 0; i < count; ++i) {
    const compiler::FieldSpan& span = record->fields[i];
    const LspPosition at = lines.position(span.offset);
    // Spans stop at the first field on another line, and count drops fields beyond the spec's.
    if (at.line != line) break;
    RecordLine::Field field;
    field.start = static_cast<std::size_t>(at.character);
    field.end = field.start + text::trimmed(text.substr(span.offset, span.length)).size();
    field.value = span.value;
    found.fields.push_back(field);
  }
  return found;
}

std::size_t field_end(std::string_view line, std::size_t start, bool number) {
  std::size_t end = start;
  while (end < line.size() && line[end] != ',' && !(number && compiler::is_blank(line[end]) && end > start)) ++end;
  while (end > start && compiler::is_blank(line[end - 1])) --end;
  return end;
}

}  // namespace tools
