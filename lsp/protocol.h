#pragma once
// The JSON-RPC pieces every part of the language server writes: the error
// codes, the two kinds of response, and positions and ranges.

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/lsp_document.h"

namespace tools {

using Json = nlohmann::json;

// The JSON-RPC error codes the server answers with.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kServerNotInitialized = -32002;

Json error_response(const Json& id, int code, const std::string& message);
Json result_response(const Json& id, Json result);

Json position_json(LspPosition position);
Json range_json(LspPosition start, LspPosition end);
// A position of the parameters; throws Json::exception when it is not one.
LspPosition position_from(const Json& json);

}  // namespace tools
