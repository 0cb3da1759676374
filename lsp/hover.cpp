/*
 * Answers a hover request. On the keyword, it returns the record kind's documentation with the
 * keyword's range. On a field, it returns that field's documentation and value with the field's
 * range.
 */
#include <algorithm>

#include "lsp/features.h"
#include "lsp/record_docs.h"
#include "lsp/record_line.h"

namespace tools {

Json hover(const OpenDocument& document, LspPosition at) {
  const LspLines lines(document.text);
  if (at.line < 0 || static_cast<std::size_t>(at.line) >= lines.count()) return nullptr;
  const RecordLine record =
      record_line(document_layout(document), lines, at.line, document.text);
  if (!record.spec) return nullptr;
  const auto cursor = static_cast<std::size_t>(std::max(at.character, 0));
  std::string text;
  LspPosition start{at.line, 0};
  LspPosition end{at.line, static_cast<int>(record.keyword_end)};
  if (cursor <= record.keyword_end || record.fields.empty()) {
    text = record_hover(*record.spec);
  } else {
    std::size_t index = 0;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
      // The field shown is the last one starting at or before the cursor, so a cursor in the gap
      // after a field still shows that field. Example: with fields starting at 10 and 20, a cursor
      // at 15 gives index 0.
      if (record.fields[i].start <= cursor) index = i;
    }
    const RecordLine::Field& field = record.fields[index];
    text = field_hover(*record.spec, index, field);
    start.character = static_cast<int>(field.start);
    // Taking the larger value keeps the range from running backwards.
    end.character = static_cast<int>(std::max(field.end, field.start));
  }
  return {{"contents", {{"kind", "markdown"}, {"value", lsp_text_from_1252(text)}}}, {"range", range_json(start, end)}};
}

}  // namespace tools
