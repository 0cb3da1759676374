#pragma once
// The language server's features, one file each (hover.cpp, completion.cpp,
// ...): each answers one kind of request from an open document, the one
// reading and the records table, and knows nothing of the protocol's
// framing or of the other features. lsp_server.cpp routes the requests to
// them.

#include <map>
#include <string>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tools {

// textDocument/publishDiagnostics: the check of a line description and its
// train description as one, the diagnostics of each file by its URI (an
// empty array for a file without any).
std::map<std::string, Json> pair_diagnostics(const Workspace& workspace, const DescriptionPair& pair);

// textDocument/hover: the record kind under the keyword, or the field under
// the cursor with its value; null elsewhere.
Json hover(const OpenDocument& document, LspPosition at);

// textDocument/completion: the section headers after '[', else the record
// kinds that belong in the section above the line.
Json completion(const OpenDocument& document, LspPosition at);

// textDocument/documentSymbol: the sections with their records.
Json document_symbols(const OpenDocument& document);

// textDocument/codeAction: the quick fixes of the diagnostics given.
Json code_actions(const OpenDocument& document, const Json& context);

// textDocument/formatting: one edit to the formatter's layout, none when
// the text has it already.
Json formatting(const OpenDocument& document);

}  // namespace tools
