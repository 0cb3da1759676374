#pragma once
// The language server's shell, apart from its wire: each message from the
// editor goes in, the messages to send come out. It keeps the lifecycle
// (initialize, shutdown, exit), the open documents (workspace.h) and which
// of them changed, and routes each request to its feature (features.h, one
// file per feature).
//
// Checks are not made on every change: changes mark their scenario dirty,
// and flush() checks what is dirty and publishes the diagnostics. The loop
// calls flush() once no message is waiting, so a flood of changes costs
// one check of the latest text.

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lsp/features.h"
#include "lsp/lsp_transport.h"
#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tools {

class LspServer {
 public:
  using Json = nlohmann::json;

  // log takes what the server has to tell besides the protocol (a message
  // it skipped, a notification with bad parameters), a line each; the
  // command gives its standard error.
  explicit LspServer(std::ostream& log) : log_(log) {}

  // The messages to send in answer to one input of the reader (a message's
  // body, or a header or size the reader refused).
  std::vector<Json> receive(const LspInput& input);
  // The messages to send in answer to one message (already parsed).
  std::vector<Json> handle(const Json& message);

  // Checks the scenarios changed since the last flush and gives the
  // diagnostics to publish.
  std::vector<Json> flush();

  // After "exit": the process ends with exit_code().
  bool exited() const { return exited_; }
  int exit_code() const { return shutdown_ ? 0 : 1; }

 private:
  Json on_request(const std::string& method, const Json& id, const Json& params);
  void on_notification(const std::string& method, const Json& params);
  Json initialize_result() const;
  std::vector<Json> publish(const std::string& uri, Json diagnostics);

  std::ostream& log_;
  Workspace workspace_;
  std::set<std::string> dirty_;            // URIs changed since the last flush
  std::map<std::string, bool> published_;  // URIs with diagnostics shown
  // By URI, the fixes of the diagnostics published last; a change drops a
  // document's, as their spans belong to the text that was checked.
  std::map<std::string, std::vector<OfferedFix>> fixes_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

}  // namespace tools
