/*
 * Offers completions for the first field of a line. When the typed text starts with '[', the
 * offers are section headers. Otherwise they are the record keywords allowed in the section that
 * holds the line, each inserted as a snippet with its hover text as documentation.
 */
#include <algorithm>

#include "lsp/features.h"
#include "lsp/record_docs.h"
#include "lsp/record_line.h"
#include "text/blanks.h"

namespace tools {

Json completion(const OpenDocument& document, LspPosition at) {
  Json items = Json::array();
  const LspLines lines(document.text);
  if (at.line < 0 || static_cast<std::size_t>(at.line) >= lines.count()) return items;
  const std::string_view line = lines.line(static_cast<std::size_t>(at.line));
  // The cursor column is clamped to the line, so a negative character takes none of it and one
  // past the end takes all of it.
  const std::string_view before = line.substr(0, std::min(line.size(), static_cast<std::size_t>(std::max(at.character, 0))));
  // Only the first field of a line takes a keyword or a header.
  if (before.find(',') != std::string_view::npos) return items;
  const std::string_view typed = text::trimmed(before);
  if (!typed.empty() && typed.front() == '[') {
    for (const std::string_view header : compiler::section_headers(document.description)) {
      // Each header's edit replaces the whole line, so the '[' already typed and anything after
      // the cursor are overwritten. Kind 9 is the protocol's Module and 14 below is its Keyword.
      items.push_back({{"label", std::string(header)}, {"kind", 9}, {"filterText", std::string(header)},
                       {"textEdit", {{"range", range_json({at.line, 0}, {at.line, static_cast<int>(line.size())})},
                                     {"newText", std::string(header)}}}});
    }
    return items;
  }
  // section_of_line counts lines from 1, while the editor's lines count from 0.
  const std::string section =
      compiler::section_of_line(document_layout(document), at.line + 1);
  for (const compiler::RecordSpec& spec : compiler::record_specs()) {
    if (!belongs_under(spec, document.description, section)) continue;
    items.push_back({{"label", std::string(spec.keyword)},
                     {"kind", 14},
                     {"detail", std::string(spec.title)},
                     {"documentation", {{"kind", "markdown"}, {"value", lsp_text_from_1252(record_hover(spec))}}},
                     {"insertTextFormat", 2},
                     {"insertText", record_snippet(spec)}});
  }
  return items;
}

}  // namespace tools
