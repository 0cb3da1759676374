/*
 * Turns a diagnostic into a JSON object whose keys are always present, with null standing for an
 * absent value rather than a dropped key. The exception is the repeat pair, added only when the
 * diagnostic has repeats. Notes go through diagnostics_json, which calls diagnostic_json again for
 * each note, so notes at any depth share the outer shape. diagnostics_json keeps the input order
 * and gives an empty array for no diagnostics.
 */
#include "authoring/diagnostic_json.h"

#include <string>
#include <string_view>

#include "text/escape.h"
#include "text/utf8.h"

namespace tools {

nlohmann::json diagnostic_json(const compiler::Diagnostic& diagnostic) {
  nlohmann::json object;
  object["file"] = text::json_text(diagnostic.file);
  // The file name decides placement: an empty name gives null line and column, whatever the line
  // fields hold.
  const bool placed = !diagnostic.file.empty();
  object["line"] = placed ? nlohmann::json(compiler::shown_line(diagnostic)) : nlohmann::json(nullptr);
  object["column"] = placed ? nlohmann::json(compiler::shown_column(diagnostic)) : nlohmann::json(nullptr);
  object["severity"] = std::string(compiler::severity_name(diagnostic.severity));
  // A kind is reported only for errors. Warnings and notes get null even if their kind field is
  // set, and so does an error whose kind is kNone.
  const bool has_kind =
      diagnostic.severity == compiler::Severity::kError && diagnostic.kind != compiler::ErrorKind::kNone;
  object["kind"] = has_kind ? nlohmann::json(compiler::number(diagnostic.kind)) : nlohmann::json(nullptr);
  const std::string_view rule = compiler::rule_name(diagnostic.rule);
  // rule_name gives an empty view where there is no rule, which becomes null rather than "".
  object["rule"] = rule.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::string(rule));
  object["message"] = text::json_text(diagnostic.message);
  object["notes"] = diagnostics_json(diagnostic.notes);
  // Started as an explicit array so a diagnostic without fixes prints [] instead of null.
  nlohmann::json fixes = nlohmann::json::array();
  for (const compiler::Fix& fix : diagnostic.fixes) {
    // The replacement is bytes of the file: always Windows-1252.
    fixes.push_back({{"line", fix.line},
                     {"column", fix.column},
                     {"length", fix.length},
                     {"replacement", text::windows1252_to_utf8(fix.replacement)},
                     {"label", text::json_text(fix.label)}});
  }
  object["fixes"] = std::move(fixes);
  // The same diagnostic on the following lines, counted on this one.
  if (diagnostic.repeats > 0) {
    object["repeats"] = diagnostic.repeats;
    object["last_repeat_line"] = diagnostic.last_repeat_line;
  }
  return object;
}

nlohmann::json diagnostics_json(const std::vector<compiler::Diagnostic>& diagnostics) {
  nlohmann::json array = nlohmann::json::array();
  for (const compiler::Diagnostic& diagnostic : diagnostics) array.push_back(diagnostic_json(diagnostic));
  return array;
}

}  // namespace tools
