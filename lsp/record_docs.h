#pragma once
// The records table's words as the editor shows them: a record's summary
// and fields, one field with its value read as the author means it, and a
// record to insert with a placeholder per field.

#include <cstddef>
#include <cstdint>
#include <string>

#include "lsp/record_line.h"
#include "reading/records.h"

namespace tools {

// A field's value as the author means it, with its unit.
std::string decoded_value(const compiler::FieldSpec& field, std::int64_t value);
// The Markdown of one field of a record line.
std::string field_hover(const compiler::RecordSpec& spec, std::size_t index, const RecordLine::Field& read);
// The Markdown of a record kind.
std::string record_hover(const compiler::RecordSpec& spec);
// A snippet of a record: its keyword and a placeholder per field; the
// clock's numbers are separated by blanks, as it reads them.
std::string record_snippet(const compiler::RecordSpec& spec);
// The record kinds that belong under a section header of a description.
bool belongs_under(const compiler::RecordSpec& spec, compiler::Description description, const std::string& section);

}  // namespace tools
