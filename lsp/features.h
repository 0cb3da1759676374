#pragma once
// The language server's features, one file each (hover.cpp, completion.cpp,
// ...): each answers one kind of request from an open document, the one
// reading and the records table, and knows nothing of the protocol's
// framing or of the other features. lsp_server.cpp routes the requests to
// them.

#include <map>
#include <string>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tools {

// A fix of a published diagnostic, as a quick fix offers it: the
// diagnostic's range and code find it again when the editor asks.
struct OfferedFix {
  LspPosition start;
  LspPosition end;
  Json code;
  std::string title;
  Json edit;  // a TextEdit of the document
  bool only;  // the diagnostic's one fix
};

// What one check publishes for one file: its diagnostics (an empty array
// for a file without any) and the fixes they carry.
struct FileDiagnostics {
  Json diagnostics = Json::array();
  std::vector<OfferedFix> fixes;
};

// textDocument/publishDiagnostics: the check of a line description and its
// train description as one, what each file gets by its URI.
std::map<std::string, FileDiagnostics> pair_diagnostics(const Workspace& workspace, const DescriptionPair& pair);

// textDocument/hover: the record kind under the keyword, or the field under
// the cursor with its value; null elsewhere.
Json hover(const OpenDocument& document, LspPosition at);

// textDocument/completion: the section headers after '[', else the record
// kinds that belong in the section above the line.
Json completion(const OpenDocument& document, LspPosition at);

// textDocument/documentSymbol: the sections with their records.
Json document_symbols(const OpenDocument& document);

// textDocument/codeAction: the quick fixes of the diagnostics given, from
// the fixes the last check published for the document (offered).
Json code_actions(const OpenDocument& document, const Json& context, const std::vector<OfferedFix>& offered);

// textDocument/formatting: one edit to the formatter's layout, none when
// the text has it already.
Json formatting(const OpenDocument& document);

}  // namespace tools
