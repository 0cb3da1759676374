/*
 * Replays the compile's reading of one description through the compile's own routines and keeps,
 * instead of a model, where each keyword and field stands. LayoutReading gives the text to a
 * ReadingContext as the line or the train file, with an empty text as the other, runs the section
 * search and the record loops, and for each keyword field handle appends a RecordSpan that
 * read_field fills with one FieldSpan per field of every record kind dispatch_record passes.
 * LayoutSink keeps only the first error; a ReadingEnded or ReadingFailure leaving the loops ends
 * the reading, and stop records that error and where the failed record began. record_on_line and
 * section_of_line then search the finished records by line.
 */
#include "reading/record_layout.h"

#include <algorithm>
#include <utility>

#include "reading/description_file.h"
#include "reading/record_reading.h"
#include "reading/text.h"
#include "text/blanks.h"

namespace compiler {
namespace {

// Keeps the first error the reading reports, which is where and why the
// compile stops; warnings are the check's business, not the layout's.
class LayoutSink : public DiagnosticSink {
 public:
  explicit LayoutSink(AfterFailure after_failure) : after_failure_(after_failure) {}
  void report(Diagnostic diagnostic) override {
    // Only the first error is kept; warnings and every later error are dropped.
    if (diagnostic.severity == Severity::kError && !first_error_) first_error_ = std::move(diagnostic);
  }
  // With kGoOn, ReadingContext::fail returns kNext and the reading carries on past a refused
  // record, as the check needs; with kStop the first error ends the loops.
  bool goes_on_after_errors() const override { return after_failure_ == AfterFailure::kGoOn; }
  std::optional<Diagnostic>& first_error() { return first_error_; }

 private:
  AfterFailure after_failure_;
  std::optional<Diagnostic> first_error_;
};

// The lower-case name of a section header field: up to its ']'.
std::string section_name(std::string_view field) {
  // Trimmed, cut after its ']' and lowered: "  [Profilo] x" gives "[profilo]"; a field with no ']'
  // is lowered whole.
  const std::string_view header = text::trimmed(field);
  const std::size_t close = header.find(']');
  return to_lower_1252(header.substr(0, close == std::string_view::npos ? header.size() : close + 1));
}

class LayoutReading {
 public:
  // Members are built in declaration order: source_, empty_ and sink_ before context_, which binds
  // to them, and file_ after context_. The description not being read gets an empty text, so the
  // context still holds both files.
  LayoutReading(std::string_view text, Description description, AfterFailure after_failure)
      : source_(in_memory("", std::string(text))),
        empty_(in_memory("", {})),
        sink_(after_failure),
        context_(description == Description::kLine ? source_ : empty_,
                 description == Description::kLine ? empty_ : source_, sink_),
        file_(description == Description::kLine ? context_.line : context_.train),
        description_(description),
        lines_(source_.bytes),
        watch_(description) {}

  RecordLayout read() {
    file_.open();
    FieldReader& reader = file_.reader();
    // Set before the section search, so the quoted fields the search reads are recorded too.
    reader.keep_quotes(&layout_.quotes);
    std::string field_text;
    try {
      if (!find_general_section(file_, description_, field_text)) {
        layout_.end = ReadingEnd::kNoGeneralSection;
        return std::move(layout_);
      }
      layout_.general_header = span(reader.field_start(), reader.field_end());
      layout_.section_end = reader.offset();
      section_ = "[generale]";
      began_ = reader.offset();
      // The line description reads its general section through its own loop and goes on to the
      // records only when that loop says kNext; the train description has only the record loop.
      if (description_ == Description::kLine) {
        const Flow flow = read_general_loop(file_, context_, field_text, [&](const std::string& keyword) {
          return handle(keyword, RecordGroup::kLineGeneral);
        });
        if (flow == Flow::kNext) {
          read_record_loop(file_, context_, field_text, kRecordHyphenSkips,
                           [&](const std::string& keyword) { return handle(keyword, RecordGroup::kLineRecords); });
        }
      } else {
        read_record_loop(file_, context_, field_text, kTrainHyphenSkips,
                         [&](const std::string& keyword) { return handle(keyword, RecordGroup::kTrain); });
      }
      // The loop read the last field and left it: it is no record.
      const bool field_left = file_.record_start() >= layout_.section_end;
      // Not recorded when the last field read is itself the keyword of the last handled record.
      if (field_left && (layout_.records.empty() || file_.record_start() != layout_.records.back().keyword.offset)) {
        layout_.last_field = span(file_.record_start(), reader.field_end());
      }
    } catch (const ReadingEnded&) {
      // The sink's first error is the one that ended the reading; stop places stop_offset where
      // the reading of the failed record began.
      stop(std::move(sink_.first_error()));
    } catch (const ReadingFailure& failure) {
      // Outside any record: a ruler field read at the file's end.
      stop(reading_failure_diagnostic(file_, failure));
    }
    return std::move(layout_);
  }

 private:
  FieldSpan span(std::size_t begin, std::size_t end) const {
    FieldSpan field;
    field.offset = begin;
    // Zero length when end is not past begin, as for a number field left empty before its comma.
    field.length = end > begin ? end - begin : 0;
    field.line = lines_.line_of(begin);
    field.column = lines_.column_of(begin);
    return field;
  }

  void stop(std::optional<Diagnostic> diagnostic) {
    layout_.end = ReadingEnd::kReadingFailure;
    layout_.stop_offset = began_;
    layout_.stop = std::move(diagnostic);
  }

  // One keyword field: every record kind it names reads its fields, through
  // the compile's dispatch.
  Flow handle(const std::string& keyword, RecordGroup group) {
    FieldReader& reader = file_.reader();
    // The record is appended and marked failed before its fields are read, so a failure thrown out
    // of dispatch_record leaves it in the layout, failed, holding the fields read so far.
    RecordSpan& record = layout_.records.emplace_back();
    record.keyword = span(reader.field_start(), reader.field_end());
    record.keyword_text = keyword;
    record.end = reader.offset();
    record.section = section_;
    record.failed = true;  // until its fields are read
    // dispatch_record may pass several record kinds whose keyword test the field passes; each
    // appends its own fields after the previous one's.
    dispatch_record(file_, group, keyword, watch_, sink_, [&](const RecordSpec& spec) {
      record.specs.push_back(&spec);
      for (const FieldSpec& field : spec.fields) read_field(record, field.type);
      return Flow::kNext;
    });
    // Reached only when dispatch_record returned normally.
    record.failed = false;
    record.end = reader.offset();
    const std::string_view written = text::trimmed(keyword);
    // A field that named no record kind and starts with '[' opens a new section, and the header's
    // own record stands under it; an unknown word leaves the section as it was.
    if (record.specs.empty() && !written.empty() && written.front() == '[') section_ = section_name(keyword);
    record.section = section_;
    // The next record's reading begins here, and stop reports this offset if that record fails.
    began_ = reader.offset();
    return Flow::kNext;
  }

  // Each field's span is taken from the reader right after the read, so it covers exactly the
  // bytes the compile read; text fields keep no value.
  void read_field(RecordSpan& record, FieldType type) {
    std::optional<std::int64_t> value;
    switch (type) {
      case FieldType::kInt32:
        value = file_.int32();
        break;
      case FieldType::kInt16:
        value = file_.int16();
        break;
      case FieldType::kByte:
        value = file_.byte();
        break;
      case FieldType::kText:
        file_.text();
        break;
    }
    const FieldReader& reader = file_.reader();
    FieldSpan field = span(reader.field_start(), reader.field_end());
    field.value = value;
    record.fields.push_back(std::move(field));
  }

  SourceText source_;
  SourceText empty_;
  LayoutSink sink_;
  ReadingContext context_;
  DescriptionFile& file_;
  Description description_;
  LineIndex lines_;
  KeywordWatch watch_;
  RecordLayout layout_;
  std::string section_;
  std::size_t began_ = 0;  // where the reading of the current record began
};

}  // namespace

RecordLayout read_layout(std::string_view text, Description description, AfterFailure after_failure) {
  return LayoutReading(text, description, after_failure).read();
}

// Both searches need records in non-decreasing keyword line. lower_bound finds the first record on
// or after line, kept only when it stands on line itself.
const RecordSpan* record_on_line(const RecordLayout& layout, int line) {
  const auto found = std::lower_bound(layout.records.begin(), layout.records.end(), line,
                                      [](const RecordSpan& record, int at) { return record.keyword.line < at; });
  return found != layout.records.end() && found->keyword.line == line ? &*found : nullptr;
}

std::string section_of_line(const RecordLayout& layout, int line) {
  const auto after = std::upper_bound(layout.records.begin(), layout.records.end(), line,
                                      [](int at, const RecordSpan& record) { return at < record.keyword.line; });
  if (after != layout.records.begin()) return std::prev(after)->section;
  if (layout.general_header && layout.general_header->line <= line) return "[generale]";
  return {};
}

}  // namespace compiler
