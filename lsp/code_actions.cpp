/*
 * Answers a code action request by matching each diagnostic the editor sends back against the
 * fixes the last check stored for the document. Every match becomes a quick fix whose edit changes
 * this document only.
 */
#include "lsp/features.h"

namespace tools {

Json code_actions(const OpenDocument& document, const Json& context, const std::vector<OfferedFix>& offered) {
  Json actions = Json::array();
  // The fixes of the diagnostics published at the range and with the code
  // of each diagnostic the editor names.
  for (const Json& diagnostic : context.value("diagnostics", Json::array())) {
    const LspPosition start = position_from(diagnostic.at("range").at("start"));
    const LspPosition end = position_from(diagnostic.at("range").at("end"));
    const Json code = diagnostic.value("code", Json());
    for (const OfferedFix& fix : offered) {
      // A fix matches only on the exact start and end and an equal code. A diagnostic sent without
      // a code reads as null, so it matches only fixes stored with a null code.
      if (fix.start.line != start.line || fix.start.character != start.character || fix.end.line != end.line ||
          fix.end.character != end.character || fix.code != code) {
        continue;
      }
      actions.push_back({{"title", fix.title},
                         {"kind", "quickfix"},
                         {"diagnostics", Json::array({diagnostic})},
                         {"isPreferred", fix.only},
                         {"edit", {{"changes", {{document.uri, Json::array({fix.edit})}}}}}});
    }
  }
  return actions;
}

}  // namespace tools
