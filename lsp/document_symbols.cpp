#include <utility>

#include "lsp/features.h"
#include "lsp/record_docs.h"
#include "lsp/record_line.h"

namespace tools {
namespace {

// The symbols of one outline, at most: a huge file still answers quickly.
constexpr std::size_t kMostSymbols = 10000;

Json symbol(const std::string& name, const std::string& detail, int kind, Json range) {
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
  Json* section = nullptr;
  std::size_t count = 0;
  for (std::size_t i = 0; i < lines.count() && count < kMostSymbols; ++i) {
    const std::string_view line = lines.line(i);
    const std::string_view text = trimmed_view(line);
    if (text.empty()) continue;
    const Json range = range_json({static_cast<int>(i), 0}, {static_cast<int>(i), static_cast<int>(line.size())});
    if (text.front() == '[') {
      Json entry = symbol(lsp_text_from_1252(text), "", 3, range);
      entry["children"] = Json::array();
      symbols.push_back(std::move(entry));
      section = &symbols.back();
      ++count;
      continue;
    }
    const RecordLine record = read_record_line(line, document.description);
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
      if (record.fields.size() == record.spec->fields.size()) {
        name = lsp_text_from_1252(trimmed_view(line.substr(last.start, last.end - last.start)));
      }
      kind = 20;  // key: a place of the timetable
    }
    Json entry = symbol(name, lsp_text_from_1252(detail), kind, range);
    ++count;
    if (section) {
      (*section)["children"].push_back(std::move(entry));
      // The section's range runs to its last record.
      (*section)["range"]["end"] = range["end"];
    } else {
      symbols.push_back(std::move(entry));
    }
  }
  return symbols;
}

}  // namespace tools
