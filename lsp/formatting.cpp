#include "authoring/formatter.h"
#include "lsp/features.h"

namespace tools {

Json formatting(const OpenDocument& document) {
  const std::string formatted = format_description(document.text, document.description);
  if (formatted == document.text) return Json::array();
  // One edit over the whole text: the formatter gives the whole text.
  const LspLines lines(document.text);
  return Json::array({{{"range", range_json({0, 0}, lines.position(document.text.size()))},
                       {"newText", lsp_text_from_1252(formatted)}}});
}

}  // namespace tools
