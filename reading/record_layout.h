#pragma once
// What the compile's record loop sees of one description, as plain data:
// each record's keyword and field spans, the section it stands under, and
// where the reading stopped and why. It is read by the compile's own code
// (the section search, the keyword reading, the dispatch against the records
// table, the field reader, the guard around each record), so the formatter,
// the language server and any other tool see exactly what the compile sees.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/diagnostics.h"
#include "reading/field_reader.h"
#include "reading/records.h"

namespace compiler {

// Where one field stands in the text: its written bytes from offset (after
// the blanks before it) for length bytes; line and column are 1-based, as
// diagnostics give them, the column counting bytes. A number's value as
// read; nothing for a text or a keyword.
struct FieldSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
  int line = 0;
  int column = 0;
  std::optional<std::int64_t> value;
};

// One keyword field the record loop met, and the fields read after it.
struct RecordSpan {
  FieldSpan keyword;
  std::string keyword_text;  // the keyword field as read
  // The record kinds whose keyword test it passed, in the records table's
  // order; none for a section header, an unknown word or a ruler field.
  std::vector<const RecordSpec*> specs;
  // The fields those kinds read, one kind's after the other's.
  std::vector<FieldSpan> fields;
  // The section header the record stands under, lower-case up to its ']':
  // "[generale]" from the section search on, then the last header read.
  std::string section;
  std::size_t end = 0;  // where the reading stood after the record
  bool failed = false;  // one of its fields could not be read
};

// Why the reading of a description ended.
enum class ReadingEnd {
  kEnd,               // the file was read to its last field
  kNoGeneralSection,  // no field holds "[generale]": no record is read
  kReadingFailure,    // a field could not be read, and the compile stops there
};

// A description as the compile reads it.
struct RecordLayout {
  // The field that holds "[generale]", as the section search found it, and
  // where the reading stood after it.
  std::optional<FieldSpan> general_header;
  std::size_t section_end = 0;
  // Every keyword field handled, in reading order.
  std::vector<RecordSpan> records;
  // Every quoted text field read (the section search's and ruler fields'
  // too), in reading order.
  std::vector<FieldReader::QuotedText> quotes;
  // The file's last field, which the record loop reads but never handles
  // (the closing "[fine]" takes that place).
  std::optional<FieldSpan> last_field;
  ReadingEnd end = ReadingEnd::kEnd;
  // With kReadingFailure: where the reading of the record that failed
  // began (the reader's place after the record before it), and the error as
  // the compile reports it.
  std::size_t stop_offset = 0;
  std::optional<Diagnostic> stop;
};

// What the reading does at a field that cannot be read: end there, as the
// compile does, or go on at the next line as if the record were absent, as
// the check does (the failed record keeps the fields read before it).
enum class AfterFailure { kStop, kGoOn };

// Reads text as the compile reads the line or the train description. Every
// record kind a keyword names reads its fields as the records table lists
// them (a curve record too, as a compile with the track plan reads it); what
// a record means for the model (the route's end, a cell taken) is not looked
// at. Bounded by the text: every loop advances the field reader.
RecordLayout read_layout(std::string_view text, Description description,
                         AfterFailure after_failure = AfterFailure::kStop);

// The record of layout whose keyword stands on line (1-based); the first
// when two share it. Nothing when no record starts there.
const RecordSpan* record_on_line(const RecordLayout& layout, int line);

// The section a line (1-based) stands under: that of the last record whose
// keyword stands on or before it; "[generale]" after the header the search
// found; empty before it.
std::string section_of_line(const RecordLayout& layout, int line);

}  // namespace compiler
