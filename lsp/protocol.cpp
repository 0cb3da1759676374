/*
 * Builds the JSON-RPC envelopes the server sends, each with "jsonrpc": "2.0" and the caller's id
 * unchanged, and converts positions between LspPosition and their JSON form in both directions.
 */
#include "lsp/protocol.h"

#include <utility>

namespace tools {

Json error_response(const Json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json result_response(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json position_json(LspPosition position) { return {{"line", position.line}, {"character", position.character}}; }

Json range_json(LspPosition start, LspPosition end) {
  return {{"start", position_json(start)}, {"end", position_json(end)}};
}

LspPosition position_from(const Json& json) {
  return {json.at("line").get<int>(), json.at("character").get<int>()};
}

}  // namespace tools
