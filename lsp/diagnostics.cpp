/*
 * Checks a line description together with its train description, taking each file's text from the
 * editor when it is open and from disk otherwise. The check's diagnostics become protocol
 * diagnostics, grouped by file URI. Each range runs from the diagnostic's column to the end of its
 * field. Error kinds and warning rules become codes, and each compiler fix becomes an OfferedFix
 * that the code action request later finds by the diagnostic's range and code. A train file with
 * no line description beside it gets a single hint and is not checked.
 */
#include <algorithm>
#include <utility>

#include "authoring/hints.h"
#include "compiler/check.h"
#include "lsp/features.h"
#include "lsp/record_line.h"
#include "reading/description_file.h"

namespace tools {
namespace {

// The title of a quick fix: its label, starting with a capital letter.
std::string fix_title(const std::string& label) {
  std::string title = lsp_text_from_1252(label);
  // Only an ASCII lowercase first byte is raised. The label is already UTF-8 here, so a non-ASCII
  // first letter is a multibyte sequence and stays as it is.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') title[0] = static_cast<char>(title[0] - 'a' + 'A');
  return title;
}

// The range of a fix in a text. Every Windows-1252 byte is one UTF-16
// unit, so the byte columns are the editor's characters; the span is
// clamped to its line.
Json fix_range(const LspLines& lines, const compiler::Fix& fix) {
  // Fix lines and columns count from 1. A line past the text's end has size 0, so its range
  // collapses to column 0. Example: column 5 and length 10 on an 8-byte line give start 4 and end
  // 8.
  const int line = std::max(fix.line - 1, 0);
  const std::size_t size =
      static_cast<std::size_t>(line) < lines.count() ? lines.line(static_cast<std::size_t>(line)).size() : 0;
  const std::size_t start = std::min(static_cast<std::size_t>(std::max(fix.column - 1, 0)), size);
  const std::size_t end = std::min(start + fix.length, size);
  return range_json({line, static_cast<int>(start)}, {line, static_cast<int>(end)});
}

}  // namespace

std::map<std::string, FileDiagnostics> pair_diagnostics(const Workspace& workspace, const DescriptionPair& pair) {
  std::map<std::string, FileDiagnostics> by_uri;
  if (pair.line_path.empty()) {
    // Severity 3 is the protocol's Information level.
    const Json diagnostic = {
        {"range", range_json({0, 0}, {0, 0})},
        {"severity", 3},
        {"source", "scenario_tool"},
        {"message", "no line description beside this file (NAME_linea.txt for NAME_T-.txt): a train description "
                    "is checked together with its line"}};
    by_uri[workspace.uri_of(pair.train_path)].diagnostics = Json::array({diagnostic});
    return by_uri;
  }
  // A file's text from the editor or the disk; a missing file is the
  // check's to report.
  const auto source = [&workspace](const std::string& path) {
    const std::optional<std::string> text = workspace.text_of(path);
    compiler::SourceText read = compiler::in_memory(path, text.value_or(""));
    // An absent file reads as empty text marked missing, so the check reports it in its own words.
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

  // Both files get an entry even without diagnostics, so the caller publishes an empty list that
  // clears the ones shown before.
  by_uri[workspace.uri_of(pair.line_path)];
  if (!pair.train_path.empty()) by_uri[workspace.uri_of(pair.train_path)];
  const auto lines_of = [&](const std::string& path) -> std::string {
    // Ranges are taken from the same bytes the check read, so columns agree with what the compiler
    // counted.
    if (path == pair.line_path) return request.sources.line.bytes;
    if (path == pair.train_path) return request.sources.train.bytes;
    return {};
  };
  const auto range_of = [&](const compiler::Diagnostic& d) {
    // A diagnostic without a line sits at the file's start.
    if (d.line <= 0) return range_json({0, 0}, {0, 0});
    const std::string text = lines_of(d.file);
    const LspLines lines(text);
    const std::string_view line = lines.line(static_cast<std::size_t>(d.line - 1));
    const std::size_t start = std::min(static_cast<std::size_t>(std::max(d.column - 1, 0)), line.size());
    // The range covers the field that starts at the column. When that field is empty it covers one
    // byte, or nothing at the end of the line.
    std::size_t end = field_end(line, start, false);
    if (end <= start) end = std::min(start + 1, line.size());
    return range_json({d.line - 1, static_cast<int>(start)}, {d.line - 1, static_cast<int>(end)});
  };
  for (const compiler::Diagnostic& d : result.diagnostics) {
    // Diagnostics with no file belong to the pair and are shown in the line description.
    // Diagnostics about any other file are dropped.
    const bool ours = d.file == pair.line_path || (!pair.train_path.empty() && d.file == pair.train_path) ||
                      d.file.empty();
    if (!ours) continue;
    Json diagnostic;
    diagnostic["range"] = range_of(d);
    // The protocol's 1 is Error and 2 is Warning.
    diagnostic["severity"] = d.severity == compiler::Severity::kError ? 1 : 2;
    diagnostic["source"] = "scenario_tool";
    std::string message = lsp_text_from_1252(d.message);
    // An error carries its kind's number as its code, with the hint appended to its message. A
    // warning carries its rule's name.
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
    FileDiagnostics& file = by_uri[workspace.uri_of(d.file.empty() ? pair.line_path : d.file)];
    if (!d.fixes.empty()) {
      const std::string text = lines_of(d.file);
      const LspLines lines(text);
      // The offered fix keeps the diagnostic's range, not the fix's own, because that range is
      // what the editor sends back in a code action request.
      const LspPosition start = position_from(diagnostic["range"]["start"]);
      const LspPosition end = position_from(diagnostic["range"]["end"]);
      for (const compiler::Fix& fix : d.fixes) {
        file.fixes.push_back({start, end, diagnostic.value("code", Json()), fix_title(fix.label),
                              {{"range", fix_range(lines, fix)}, {"newText", lsp_text_from_1252(fix.replacement)}},
                              d.fixes.size() == 1});
      }
    }
    file.diagnostics.push_back(std::move(diagnostic));
  }
  return by_uri;
}

}  // namespace tools
