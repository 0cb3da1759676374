/*
 * Turns a description file into a SourceText and builds diagnostics and fixes that point into its
 * bytes. read_source reports a missing file and a FileError as states with a reason instead of
 * letting them leave. Byte offsets become lines and columns through one LineIndex, built lazily
 * over the caller's bytes.
 */
#include "reading/description_file.h"

#include <algorithm>

#include "platform/files.h"

namespace compiler {

SourceText read_source(const std::string& path) {
  SourceText source;
  source.name = path;
  try {
    std::optional<std::string> bytes = platform::read_file(path);
    if (bytes) {
      source.bytes = std::move(*bytes);
    } else {
      source.state = SourceState::kMissing;
      source.reason = "No such file or directory";
    }
  } catch (const platform::FileError& error) {
    source.state = SourceState::kUnreadable;
    source.reason = error.reason();
  }
  return source;
}

void DescriptionFile::open() {
  // Before open the reader sees an empty view; here it is rebuilt over the source bytes.
  reader_ = FieldReader(source_.bytes);
  open_ = true;
}

std::string DescriptionFile::field_name(std::size_t index) const {
  // The fallback applies when no spec is set or index lies past its fields: index 2 gives "field
  // 3".
  if (spec_ && index < spec_->fields.size()) return std::string(spec_->fields[index].name);
  return "field " + std::to_string(index + 1);
}

const LineIndex& DescriptionFile::lines() const {
  // Built once and then reused; the mutable member lets const methods build it.
  if (!lines_) lines_ = std::make_unique<LineIndex>(source_.bytes);
  return *lines_;
}

Diagnostic DescriptionFile::diagnostic_at(std::size_t offset, Severity severity, ErrorKind kind,
                                          std::string message) const {
  Diagnostic diagnostic;
  diagnostic.severity = severity;
  diagnostic.kind = kind;
  diagnostic.file = source_.name;
  diagnostic.line = lines().line_of(offset);
  diagnostic.column = lines().column_of(offset);
  diagnostic.message = std::move(message);
  diagnostic.excerpt = lines().excerpt(offset);
  return diagnostic;
}

Fix DescriptionFile::fix_at(std::size_t offset, std::size_t length, std::string replacement,
                            std::string label) const {
  Fix fix;
  fix.line = lines().line_of(offset);
  fix.column = lines().column_of(offset);
  // The span stops at the end of its line.
  fix.length = std::min(length, lines().line_end(offset) - std::min(offset, lines().line_end(offset)));
  fix.replacement = std::move(replacement);
  fix.label = std::move(label);
  return fix;
}

// Line and column stay 0 and no excerpt is set, so it is shown at 1:1 without a source line.
Diagnostic DescriptionFile::diagnostic_for_file(Severity severity, ErrorKind kind, std::string message) const {
  Diagnostic diagnostic;
  diagnostic.severity = severity;
  diagnostic.kind = kind;
  diagnostic.file = source_.name;
  diagnostic.message = std::move(message);
  return diagnostic;
}

Diagnostic DescriptionFile::warning_at(std::size_t offset, WarningRule rule, std::string message) const {
  Diagnostic diagnostic = diagnostic_at(offset, Severity::kWarning, ErrorKind::kNone, std::move(message));
  diagnostic.rule = rule;
  return diagnostic;
}

Diagnostic DescriptionFile::warning_for_file(WarningRule rule, std::string message) const {
  Diagnostic diagnostic = diagnostic_for_file(Severity::kWarning, ErrorKind::kNone, std::move(message));
  diagnostic.rule = rule;
  return diagnostic;
}

}  // namespace compiler
