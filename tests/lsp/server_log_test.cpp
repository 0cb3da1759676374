// What the language server has to say besides the protocol (a message it
// skipped, a notification it could not use) goes to the stream it is
// given, a line each: the command gives its standard error, and nothing is
// written to the process's own streams behind the editor's back.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lsp/lsp_server.h"
#include "lsp/lsp_transport.h"
#include "tools/commands.h"

namespace {

using Kind = tools::LspInput::Kind;

TEST(LspServerLog, SkippedAndUnusableMessagesAreLoggedToTheGivenStream) {
  const struct {
    const char* name;
    tools::LspInput input;
    std::string logged;  // the start of the log; empty: nothing logged
  } cases[] = {
      {"a message above the size limit", {Kind::kTooLarge, ""},
       "scenario_tool lsp: a message above the size limit was skipped\n"},
      {"a header without a Content-Length", {Kind::kBadHeader, ""},
       "scenario_tool lsp: a header without a Content-Length was skipped\n"},
      {"a notification whose parameters have the wrong shape",
       {Kind::kMessage, R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":5}})"},
       "scenario_tool lsp: textDocument/didOpen: bad parameters: "},
      {"a good notification", {Kind::kMessage, R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///S_linea.txt"}}})"}, ""},
      {"a good request", {Kind::kMessage, R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream log;
    tools::LspServer server(log);
    (void)server.handle({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", nlohmann::json::object()}});
    (void)server.receive(c.input);
    if (c.logged.empty()) {
      EXPECT_EQ(log.str(), "");
    } else {
      EXPECT_EQ(log.str().rfind(c.logged, 0), 0u) << log.str();
      EXPECT_EQ(log.str().back(), '\n') << log.str();
    }
  }
}

// The command hands its error stream to the server: a refused header is
// logged there, and the protocol stream holds only the error reply.
TEST(LspServerLog, RunLspLogsToItsErrorStream) {
  std::istringstream in("Content-Type: x\r\n\r\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(tools::run_lsp(in, out, err, /*is_stdin=*/false), 1);
  EXPECT_EQ(err.str(), "scenario_tool lsp: a header without a Content-Length was skipped\n");
  std::istringstream replies(out.str());
  tools::LspReader reader(replies);
  EXPECT_EQ(reader.next().kind, Kind::kMessage);
  EXPECT_EQ(reader.next().kind, Kind::kEnd);
}

}  // namespace
