#include <algorithm>
#include <optional>

#include "lsp/features.h"
#include "lsp/record_line.h"
#include "reading/field_reader.h"

namespace tools {
namespace {

// The did-you-mean word of an unknown-keyword message, if it has one.
std::optional<std::string> suggested_word(const std::string& message) {
  const std::string marker = "did you mean '";
  const std::size_t at = message.rfind(marker);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + marker.size();
  const std::size_t end = message.find('\'', start);
  if (end == std::string::npos || end == start) return std::nullopt;
  return message.substr(start, end - start);
}

}  // namespace

Json code_actions(const OpenDocument& document, const Json& context) {
  Json actions = Json::array();
  const LspLines lines(document.text);
  for (const Json& diagnostic : context.value("diagnostics", Json::array())) {
    const std::string code = diagnostic.contains("code") && diagnostic["code"].is_string() ? diagnostic["code"].get<std::string>() : "";
    const Json& range = diagnostic.at("range");
    Json edit;
    std::string title;
    if (code == "unknown-keyword" || code == "unknown-section") {
      const std::optional<std::string> word = suggested_word(diagnostic.value("message", ""));
      if (!word) continue;
      // The whole keyword field is replaced, its blanks before the comma kept out.
      const LspPosition start = position_from(range.at("start"));
      const std::string_view line = lines.line(static_cast<std::size_t>(std::max(start.line, 0)));
      const std::size_t end = field_end(line, static_cast<std::size_t>(std::max(start.character, 0)), false);
      edit = {{"range", range_json(start, {start.line, static_cast<int>(end)})}, {"newText", *word}};
      title = "Change to '" + *word + "'";
    } else if (code == "unclosed-quote") {
      // The quote closes at the end of its own line.
      const LspPosition start = position_from(range.at("start"));
      const std::string_view line = lines.line(static_cast<std::size_t>(std::max(start.line, 0)));
      std::size_t end = line.size();
      while (end > 0 && compiler::is_blank(line[end - 1])) --end;
      edit = {{"range", range_json({start.line, static_cast<int>(end)}, {start.line, static_cast<int>(end)})},
              {"newText", "\""}};
      title = "Close the quote on its line";
    } else {
      continue;
    }
    actions.push_back({{"title", title},
                       {"kind", "quickfix"},
                       {"diagnostics", Json::array({diagnostic})},
                       {"isPreferred", true},
                       {"edit", {{"changes", {{document.uri, Json::array({edit})}}}}}});
  }
  return actions;
}

}  // namespace tools
