#include <algorithm>
#include <utility>

#include "authoring/hints.h"
#include "compiler/check.h"
#include "lsp/features.h"
#include "lsp/record_line.h"
#include "reading/description_file.h"

namespace tools {

std::map<std::string, Json> pair_diagnostics(const Workspace& workspace, const DescriptionPair& pair) {
  std::map<std::string, Json> by_uri;
  if (pair.line_path.empty()) {
    const Json diagnostic = {
        {"range", range_json({0, 0}, {0, 0})},
        {"severity", 3},
        {"source", "scenario_tool"},
        {"message", "no line description beside this file (NAME_linea.txt for NAME_T-.txt): a train description "
                    "is checked together with its line"}};
    by_uri[workspace.uri_of(pair.train_path)] = Json::array({diagnostic});
    return by_uri;
  }
  // A file's text from the editor or the disk; a missing file is the
  // check's to report.
  const auto source = [&workspace](const std::string& path) {
    const std::optional<std::string> text = workspace.text_of(path);
    compiler::SourceText read = compiler::in_memory(path, text.value_or(""));
    if (!text) read.state = compiler::SourceState::kMissing;
    return read;
  };
  compiler::CompileRequest request;
  request.sources.line = source(pair.line_path);
  if (!pair.train_path.empty()) {
    request.sources.train = source(pair.train_path);
  } else {
    // No train beside the line: the line is checked alone, and what the
    // check says of the missing train (a file of no editor's) is not shown.
    request.sources.train = compiler::in_memory("(no train description)", "");
    request.sources.train.state = compiler::SourceState::kMissing;
  }
  compiler::CompiledModel model;
  model.track_plan.keep_positions_only();
  const compiler::CheckResult result = compiler::check_compile(model, request);

  by_uri[workspace.uri_of(pair.line_path)] = Json::array();
  if (!pair.train_path.empty()) by_uri[workspace.uri_of(pair.train_path)] = Json::array();
  const auto lines_of = [&](const std::string& path) -> std::string {
    if (path == pair.line_path) return request.sources.line.bytes;
    if (path == pair.train_path) return request.sources.train.bytes;
    return {};
  };
  const auto range_of = [&](const compiler::Diagnostic& d) {
    if (d.line <= 0) return range_json({0, 0}, {0, 0});
    const std::string text = lines_of(d.file);
    const LspLines lines(text);
    const std::string_view line = lines.line(static_cast<std::size_t>(d.line - 1));
    const std::size_t start = std::min(static_cast<std::size_t>(std::max(d.column - 1, 0)), line.size());
    std::size_t end = field_end(line, start, false);
    if (end <= start) end = std::min(start + 1, line.size());
    return range_json({d.line - 1, static_cast<int>(start)}, {d.line - 1, static_cast<int>(end)});
  };
  for (const compiler::Diagnostic& d : result.diagnostics) {
    const bool ours = d.file == pair.line_path || (!pair.train_path.empty() && d.file == pair.train_path) ||
                      d.file.empty();
    if (!ours) continue;
    Json diagnostic;
    diagnostic["range"] = range_of(d);
    diagnostic["severity"] = d.severity == compiler::Severity::kError ? 1 : 2;
    diagnostic["source"] = "scenario_tool";
    std::string message = lsp_text_from_1252(d.message);
    if (d.severity == compiler::Severity::kError && d.kind != compiler::ErrorKind::kNone) {
      diagnostic["code"] = compiler::number(d.kind);
      message += explain_hint(d.kind);
    } else if (d.rule != compiler::WarningRule::kNone) {
      diagnostic["code"] = std::string(compiler::rule_name(d.rule));
    }
    if (d.repeats > 0) {
      message += " (and " + std::to_string(d.repeats) + " more like this, up to line " +
                 std::to_string(d.last_repeat_line) + ")";
    }
    diagnostic["message"] = message;
    Json related = Json::array();
    for (const compiler::Diagnostic& note : d.notes) {
      related.push_back({{"location", {{"uri", workspace.uri_of(note.file.empty() ? pair.line_path : note.file)},
                                       {"range", range_of(note)}}},
                         {"message", lsp_text_from_1252(note.message)}});
    }
    if (!related.empty()) diagnostic["relatedInformation"] = related;
    by_uri[workspace.uri_of(d.file.empty() ? pair.line_path : d.file)].push_back(std::move(diagnostic));
  }
  return by_uri;
}

}  // namespace tools
