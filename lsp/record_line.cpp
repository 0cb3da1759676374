#include "lsp/record_line.h"

#include <cstdint>

#include "reading/field_reader.h"
#include "reading/text.h"

namespace tools {
namespace {

const compiler::RecordSpec* record_kind(std::string_view keyword, compiler::Description description) {
  const compiler::KeywordField field(keyword);
  for (const compiler::RecordSpec& spec : compiler::record_specs()) {
    if (compiler::description_of(spec.group) == description && compiler::keyword_matches(spec, field)) return &spec;
  }
  return nullptr;
}

}  // namespace

std::string_view trimmed_view(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::size_t field_end(std::string_view line, std::size_t start, bool number) {
  std::size_t end = start;
  while (end < line.size() && line[end] != ',' && !(number && compiler::is_blank(line[end]) && end > start)) ++end;
  while (end > start && compiler::is_blank(line[end - 1])) --end;
  return end;
}

RecordLine read_record_line(std::string_view line, compiler::Description description) {
  RecordLine record;
  const std::size_t comma = line.find(',');
  const std::string_view keyword = line.substr(0, comma);
  if (trimmed_view(keyword).empty() || trimmed_view(keyword).front() == '[') return record;
  record.spec = record_kind(keyword, description);
  record.keyword_end = keyword.size();
  if (!record.spec || comma == std::string_view::npos) return record;
  compiler::FieldReader reader(line.substr(comma + 1));
  const std::size_t base = comma + 1;
  for (const compiler::FieldSpec& field : record.spec->fields) {
    if (reader.at_end()) break;
    RecordLine::Field read;
    try {
      if (field.type == compiler::FieldType::kText) {
        reader.read_text();
      } else {
        read.value = reader.read_number(INT64_MIN / 2, INT64_MAX / 2);
      }
    } catch (const compiler::ReadingFailure&) {
      read.value.reset();
    }
    read.start = base + reader.field_start();
    read.end = field_end(line, read.start, field.type != compiler::FieldType::kText);
    record.fields.push_back(read);
  }
  return record;
}

std::string section_at(const LspLines& lines, std::size_t line_index) {
  for (std::size_t i = line_index + 1; i-- > 0;) {
    const std::string_view text = trimmed_view(lines.line(i));
    if (!text.empty() && text.front() == '[') {
      const std::size_t close = text.find(']');
      return compiler::to_lower_1252(text.substr(0, close == std::string_view::npos ? text.size() : close + 1));
    }
  }
  return {};
}

}  // namespace tools
