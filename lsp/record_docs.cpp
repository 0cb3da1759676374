/*
 * Renders entries of the records table as editor text. A field hover joins the spec's meaning,
 * unit and range with the value read from the line, decoded by its unit and flagged when a checked
 * bound is crossed. Record hovers and snippets walk the spec's fields in order, and the section
 * filter matches a spec's group and section.
 */
#include "lsp/record_docs.h"

namespace tools {
namespace {

// Only positive values get an explicit plus; 5 gives "+5", 0 gives "0" and -3 gives "-3".
std::string signed_text(std::int64_t value) { return (value > 0 ? "+" : "") + std::to_string(value); }

}  // namespace

std::string decoded_value(const compiler::FieldSpec& field, std::int64_t value) {
  const std::string unit(field.unit);
  if (unit == "m") {
    // Division truncates toward zero, so the three-digit fraction comes from the absolute value.
    // 1234 gives "1234 m (km 1.234)" and 5 gives "km 0.005". For -250, whole is 0 and would lose
    // the sign, so the minus is written by hand: "km -0.250".
    const std::int64_t whole = value / 1000;
    const std::int64_t part = (value < 0 ? -value : value) % 1000;
    std::string metres = std::to_string(part);
    metres.insert(0, 3 - metres.size(), '0');
    return std::to_string(value) + " m (km " + (value < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." +
           metres + ")";
  }
  if (unit == "per mille") return signed_text(value) + " per mille";
  if (unit.empty()) return std::to_string(value);
  return std::to_string(value) + " " + unit;
}

std::string field_hover(const compiler::RecordSpec& spec, std::size_t index, const RecordLine::Field& read) {
  const compiler::FieldSpec& field = spec.fields[index];
  std::string text = "**" + std::string(spec.keyword) + "** (" + std::string(spec.title) + "), field " +
                     std::to_string(index + 1) + " of " + std::to_string(spec.fields.size()) + ": `" +
                     std::string(field.name) + "`\n\n" + std::string(field.meaning) + ".";
  if (!field.unit.empty()) text += " Unit: " + std::string(field.unit) + ".";
  if (!field.range.empty()) text += " Range: " + std::string(field.range) + ".";
  if (read.value) {
    text += "\n\nValue: " + decoded_value(field, *read.value);
    const compiler::FieldBounds& bounds = field.bounds;
    if (bounds.checked && (*read.value < bounds.low || *read.value > bounds.high)) text += " (outside its range)";
  }
  return text;
}

std::string record_hover(const compiler::RecordSpec& spec) {
  std::string text = "**" + std::string(spec.keyword) + "** (" + std::string(spec.title) + ", in " +
                     std::string(spec.section) + ")\n\n" + std::string(spec.summary) + "\n\nFields: ";
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    text += (i > 0 ? ", " : "") + std::string("`") + std::string(spec.fields[i].name) + "`";
  }
  text += "\n\nExample: `" + std::string(spec.example) + "`";
  return text;
}

std::string record_snippet(const compiler::RecordSpec& spec) {
  std::string snippet(spec.keyword);
  // Only the clock kind separates later fields by two blanks; the first field still follows a
  // comma, so fields a and b give the keyword, then ",  ${1:a}  ${2:b}".
  const bool blanks = spec.id == compiler::RecordId::kClock;
  for (std::size_t i = 0; i < spec.fields.size(); ++i) {
    snippet += blanks && i > 0 ? "  " : ",  ";
    snippet += "${" + std::to_string(i + 1) + ":" + std::string(spec.fields[i].name) + "}";
  }
  return snippet;
}

bool belongs_under(const compiler::RecordSpec& spec, compiler::Description description, const std::string& section) {
  if (compiler::description_of(spec.group) != description) return false;
  // With no section given, only kinds whose section is "[generale]" belong.
  if (section.empty()) return spec.section == "[generale]";
  return spec.section == section;
}

}  // namespace tools
