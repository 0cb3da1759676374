/*
 * Builds a document's outline from its record layout. Each section header becomes a namespace
 * symbol (kind 3), and the records under it become its children. Records before any header stand
 * at the top level. A record is named by its keyword, with its first field's value as detail when
 * that field is in metres. A station is named by its last field and shown as a key (kind 20). The
 * outline stops at kMostSymbols entries.
 */
#include <utility>

#include "lsp/features.h"
#include "lsp/record_docs.h"
#include "lsp/record_line.h"
#include "text/blanks.h"

namespace tools {
namespace {

// The symbols of one outline, at most: a huge file still answers quickly.
constexpr std::size_t kMostSymbols = 10000;

Json symbol(const std::string& name, const std::string& detail, int kind, Json range) {
  // The protocol requires a non-empty symbol name.
  return {{"name", name.empty() ? std::string("?") : name},
          {"detail", detail},
          {"kind", kind},
          {"range", range},
          {"selectionRange", range}};
}

}  // namespace

Json document_symbols(const OpenDocument& document) {
  Json symbols = Json::array();
  const LspLines lines(document.text);
  const compiler::RecordLayout& layout = document_layout(document);
  const std::string_view text = document.text;
  // Points at the last section pushed, and records go under it from then on. While it is set, only
  // add_section pushes to symbols, and add_section resets it, so the pointer never outlives a
  // push.
  Json* section = nullptr;
  std::size_t count = 0;
  // A record's whole line is its range.
  const auto line_range = [&](std::size_t offset) {
    const int line = lines.position(offset).line;
    const std::size_t size = lines.line(static_cast<std::size_t>(line)).size();
    return range_json({line, 0}, {line, static_cast<int>(size)});
  };
  const auto written = [&](const compiler::FieldSpan& field) {
    return text::trimmed(text.substr(field.offset, field.length));
  };
  const auto is_header = [&](const compiler::FieldSpan& field) {
    const std::string_view header = written(field);
    return !header.empty() && header.front() == '[';
  };
  // A section header, as the section search or the record loop met it.
  const auto add_section = [&](const compiler::FieldSpan& header) {
    Json entry = symbol(lsp_text_from_1252(written(header)), "", 3, line_range(header.offset));
    entry["children"] = Json::array();
    symbols.push_back(std::move(entry));
    section = &symbols.back();
    ++count;
  };
  if (layout.general_header && is_header(*layout.general_header)) add_section(*layout.general_header);
  for (const compiler::RecordSpan& span : layout.records) {
    if (count >= kMostSymbols) break;
    // A span with no specs is a line that matched no record kind. Among such lines, only a header
    // opens a section.
    if (span.specs.empty()) {
      if (is_header(span.keyword)) add_section(span.keyword);
      continue;
    }
    const int line = lines.position(span.keyword.offset).line;
    const RecordLine record = record_line_of(span, lines, text);
    // Lines whose record kind could not be resolved are left out of the outline.
    if (!record.spec) continue;
    std::string name(record.spec->keyword);
    std::string detail;
    if (!record.fields.empty() && record.fields[0].value && !record.spec->fields.empty() &&
        record.spec->fields[0].unit == "m") {
      detail = decoded_value(record.spec->fields[0], *record.fields[0].value);
    }
    int kind = 13;  // variable
    if (record.spec->id == compiler::RecordId::kStation && !record.fields.empty()) {
      const RecordLine::Field& last = record.fields.back();
      // A station takes its name only when the line has as many fields as its spec, so the last
      // field read is the one that holds the name.
      if (record.fields.size() == record.spec->fields.size()) {
        const std::string_view on_line = lines.line(static_cast<std::size_t>(line));
        name = lsp_text_from_1252(text::trimmed(on_line.substr(last.start, last.end - last.start)));
      }
      kind = 20;  // key: a place of the timetable
    }
    const Json range = line_range(span.keyword.offset);
    Json entry = symbol(name, lsp_text_from_1252(detail), kind, range);
    // The count includes records placed under a section, so the limit bounds the whole outline.
    ++count;
    if (section) {
      (*section)["children"].push_back(std::move(entry));
      // The section's range runs to its last record.
      (*section)["range"]["end"] = range["end"];
    } else {
      symbols.push_back(std::move(entry));
    }
  }
  // The closing header is the file's last field, which no record reads.
  if (layout.last_field && count < kMostSymbols && is_header(*layout.last_field)) add_section(*layout.last_field);
  return symbols;
}

}  // namespace tools
