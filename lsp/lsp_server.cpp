/*
 * Turns framed input into protocol messages and answers them. receive parses the body, and handle
 * tells requests from notifications and turns bad parameters into errors or log lines. on_request
 * refuses everything before initialize and after shutdown, and it routes document requests through
 * kDocumentRequests. on_notification keeps the workspace and the dirty set current. No check runs
 * during an edit: flush later checks each dirty pair once, stores the fixes per URI for code
 * actions, and hands diagnostics to publish.
 */
#include "lsp/lsp_server.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <utility>

#include "lsp/features.h"
#include "text/escape.h"

namespace tools {
namespace {

// A request that reads one open document: the feature's answer, or what
// the request gets when the document is not open. offered: the fixes the
// last check published for the document.
struct DocumentRequest {
  std::string_view method;
  bool at_position;  // the request names a position in the document
  // Only the codeAction entry reads offered; the other entries ignore it.
  Json (*answer)(const OpenDocument& document, const Json& params, const std::vector<OfferedFix>& offered);
  // For a document that is not open, hover and formatting answer null and the others answer an
  // empty array. Either way it is a result, not an error.
  Json (*not_open)();
};

Json null_answer() { return nullptr; }
Json empty_answer() { return Json::array(); }

// Requests are matched by their exact method name, and the first matching entry answers.
const DocumentRequest kDocumentRequests[] = {
    {"textDocument/hover", true,
     [](const OpenDocument& document, const Json& params, const std::vector<OfferedFix>&) {
       return hover(document, position_from(params.at("position")));
     },
     null_answer},
    {"textDocument/completion", true,
     [](const OpenDocument& document, const Json& params, const std::vector<OfferedFix>&) {
       return completion(document, position_from(params.at("position")));
     },
     empty_answer},
    {"textDocument/documentSymbol", false,
     [](const OpenDocument& document, const Json&, const std::vector<OfferedFix>&) {
       return document_symbols(document);
     },
     empty_answer},
    {"textDocument/codeAction", false,
     [](const OpenDocument& document, const Json& params, const std::vector<OfferedFix>& offered) {
       return params.contains("context") ? code_actions(document, params["context"], offered) : Json::array();
     },
     empty_answer},
    {"textDocument/formatting", false,
     [](const OpenDocument& document, const Json&, const std::vector<OfferedFix>&) { return formatting(document); },
     null_answer},
};

}  // namespace

std::vector<Json> LspServer::receive(const LspInput& input) {
  switch (input.kind) {
    case LspInput::Kind::kEnd:
      return {};
    case LspInput::Kind::kTooLarge:
      log_ << "scenario_tool lsp: a message above the size limit was skipped" << std::endl;
      // The id cannot be read from a skipped message, so its error carries a null id.
      return {error_response(nullptr, kInvalidRequest, "the message is larger than the server takes; it was skipped")};
    case LspInput::Kind::kBadHeader:
      log_ << "scenario_tool lsp: a header without a Content-Length was skipped" << std::endl;
      return {error_response(nullptr, kParseError, "the header has no usable Content-Length")};
    case LspInput::Kind::kMessage:
      break;
  }
  Json message;
  try {
    message = Json::parse(input.body);
  } catch (const Json::exception&) {
    // A body that fails to parse gets a ParseError response with a null id.
    return {error_response(nullptr, kParseError, "the message is no JSON")};
  }
  return handle(message);
}

std::vector<Json> LspServer::handle(const Json& message) {
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // A response to a request of ours (there are none) is passed over.
    if (message.is_object() && message.contains("id") && (message.contains("result") || message.contains("error"))) {
      return {};
    }
    const Json id = message.is_object() && message.contains("id") ? message["id"] : Json(nullptr);
    // An id that is neither an integer nor a string is replaced by null in the error.
    return {error_response(id.is_number_integer() || id.is_string() ? id : Json(nullptr), kInvalidRequest,
                           "a message needs a method")};
  }
  const std::string method = message["method"];
  const Json params = message.contains("params") ? message["params"] : Json::object();
  if (!message.contains("id")) {
    try {
      // A notification never gets an answer. A parameter error is only logged, with the method
      // name passed through terminal_text.
      on_notification(method, params);
    } catch (const Json::exception& error) {
      log_ << "scenario_tool lsp: " << text::terminal_text(method) << ": bad parameters: " << error.what() << std::endl;
    }
    return {};
  }
  const Json& id = message["id"];
  if (!id.is_number_integer() && !id.is_string()) return {error_response(nullptr, kInvalidRequest, "a bad id")};
  try {
    return {on_request(method, id, params)};
  } catch (const Json::exception& error) {
    return {error_response(id, kInvalidParams, std::string("bad parameters: ") + error.what())};
  }
}

Json LspServer::on_request(const std::string& method, const Json& id, const Json& params) {
  // After shutdown, every request is refused, including another initialize.
  if (shutdown_) return error_response(id, kInvalidRequest, "the server is shutting down");
  if (method == "initialize") {
    // A second initialize is answered again and resets nothing.
    initialized_ = true;
    return result_response(id, initialize_result());
  }
  if (!initialized_) return error_response(id, kServerNotInitialized, "initialize first");
  if (method == "shutdown") {
    shutdown_ = true;
    return result_response(id, nullptr);
  }
  for (const DocumentRequest& request : kDocumentRequests) {
    if (request.method != method) continue;
    // The position is read before the document is looked up: a request
    // without one is refused as bad parameters either way.
    if (request.at_position) position_from(params.at("position"));
    const OpenDocument* document = workspace_.document(params);
    if (!document) return result_response(id, request.not_open());
    // The empty list is static so that the reference below stays valid while the answer is built.
    static const std::vector<OfferedFix> kNoFixes;
    const auto found = fixes_.find(document->uri);
    const std::vector<OfferedFix>& offered = found == fixes_.end() ? kNoFixes : found->second;
    return result_response(id, request.answer(*document, params, offered));
  }
  return error_response(id, kMethodNotFound, "no such method: " + method);
}

void LspServer::on_notification(const std::string& method, const Json& params) {
  // The exit notification is taken in any state, even before initialize.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") {
    // A reopened document's old fixes are dropped until the next flush publishes new ones.
    const std::string& uri = workspace_.open(params)->uri;
    fixes_.erase(uri);
    dirty_.insert(uri);
  } else if (method == "textDocument/didChange") {
    if (const OpenDocument* document = workspace_.change(params)) {
      fixes_.erase(document->uri);
      dirty_.insert(document->uri);
    }
  } else if (method == "textDocument/didClose") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    if (!workspace_.find(uri)) return;
    // The partner is checked again with the file as it stands on disk.
    workspace_.close(uri);
    dirty_.erase(uri);
    fixes_.erase(uri);
    // Every other open document is marked, since it may be the closed file's partner and must now
    // be checked against that file as it is on disk.
    for (const auto& [other_uri, other] : workspace_.documents()) dirty_.insert(other_uri);
  }
}

Json LspServer::initialize_result() const {
  return {{"capabilities",
           {{"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
            {"hoverProvider", true},
            {"completionProvider", {{"triggerCharacters", Json::array({"["})}}},
            {"documentSymbolProvider", true},
            {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
            {"documentFormattingProvider", true}}},
          {"serverInfo", {{"name", "scenario_tool"}}}};
}

std::vector<Json> LspServer::flush() {
  std::vector<DescriptionPair> pairs;
  for (const std::string& uri : dirty_) {
    const OpenDocument* document = workspace_.find(uri);
    if (!document) continue;
    // Files of the same pair give one entry, so two dirty partners are checked once.
    const DescriptionPair pair = workspace_.pair_of(*document);
    const bool seen = std::any_of(pairs.begin(), pairs.end(), [&](const DescriptionPair& other) {
      return other.line_path == pair.line_path && other.train_path == pair.train_path;
    });
    if (!seen) pairs.push_back(pair);
  }
  // The dirty set is cleared before any check runs.
  dirty_.clear();
  std::vector<Json> messages;
  for (const DescriptionPair& pair : pairs) {
    for (auto& [uri, file] : pair_diagnostics(workspace_, pair)) {
      // A URI's fixes are replaced by the new check's fixes. A URI the check gives no entry keeps
      // the fixes it had.
      fixes_[uri] = std::move(file.fixes);
      for (Json& message : publish(uri, std::move(file.diagnostics))) messages.push_back(std::move(message));
    }
  }
  return messages;
}

std::vector<Json> LspServer::publish(const std::string& uri, Json diagnostics) {
  const bool any = !diagnostics.empty();
  // A file that had none and still has none is not told again.
  if (!any && !published_[uri]) return {};
  // A new URI reads as false here, so a first publish with no diagnostics is skipped too.
  published_[uri] = any;
  return {{{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", std::move(diagnostics)}}}}};
}

}  // namespace tools
