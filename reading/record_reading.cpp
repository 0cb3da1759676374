/*
 * Routines the compile runs around each record of a description. find_general_section and
 * read_keyword take fields off the file's FieldReader up to a record's keyword; KeywordWatch looks
 * at each keyword and warns about unknown, misplaced, wrongly cased or other-description words,
 * repeated sections and records after [fine]; the warn_ functions check the text or the record
 * just read for extra fields, out-of-range or off-step values, positions out of order, UTF-8 text
 * and quotes that run over lines. ReadingContext turns a refused record into an error through
 * fail, remembers which record holds each cell, and while a line length is known gathers the
 * diagnostics about positions beyond it, which report_gathered tells one by one or folds into one
 * warning that the length was written in kilometres. reading_failure_diagnostic turns a
 * ReadingFailure into the error the author sees.
 */
#include "reading/record_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/rounding.h"
#include "reading/error_kinds.h"
#include "reading/text.h"
#include "text/blanks.h"
#include "text/escape.h"
#include "text/utf8.h"

namespace compiler {
namespace {

// True when the field at offset is the first thing on its line.
bool starts_line(std::string_view text, std::size_t offset) {
  while (offset > 0 && is_blank(text[offset - 1])) --offset;
  // Blanks before the field are passed, so "  stazione" still starts its line; offset 0 is the
  // start of the first line.
  return offset == 0 || is_line_end(text[offset - 1]);
}

// Any '[' and any ']' anywhere in the field make it a header, whatever their order.
bool is_section_header(std::string_view field) { return contains(field, "[") && contains(field, "]"); }

// The end of the number that starts at from: the reader ends it at a
// blank, a comma or a line end.
std::size_t number_end(std::string_view text, std::size_t from) {
  return scan_to(text, from, kCommaBytes | kBlankBytes | kLineEndBytes);
}

}  // namespace

void ReadingContext::hold(std::int64_t cell, const DescriptionFile& file) {
  // A cell outside the holders is ignored; holding a cell again replaces its holder with the later
  // record.
  if (cell < 0 || static_cast<std::size_t>(cell) >= holders_.size()) return;
  holders_[static_cast<std::size_t>(cell)] = {&file, file.record_start()};
}

const CellHolder* ReadingContext::holder(std::int64_t cell) const {
  if (cell < 0 || static_cast<std::size_t>(cell) >= holders_.size()) return nullptr;
  const CellHolder& holder = holders_[static_cast<std::size_t>(cell)];
  // A cell never held has no file and gives null, as does one out of range.
  return holder.file ? &holder : nullptr;
}

// Builds the error at the given field, marks the record failed and reports it; what the caller
// does next depends on the sink and on stop.
Flow ReadingContext::fail(DescriptionFile& file, ErrorKind kind, std::optional<std::int32_t> position,
                          std::size_t field, std::string message, Flow stop, std::optional<Diagnostic> note) {
  // Blamed on the given field's offset, so the message points at the value rather than at the
  // keyword.
  Diagnostic diagnostic = file.diagnostic_at(file.field_offset(field), Severity::kError, kind, std::move(message));
  diagnostic.position = position;
  if (note) diagnostic.notes.push_back(std::move(*note));
  // The line is read before the diagnostic is moved into the sink.
  const int faulty_line = diagnostic.line;
  file.mark_failed();
  sink.report(std::move(diagnostic));
  // When the sink goes on, stop is ignored and the caller reads on as if the record were absent.
  if (sink.goes_on_after_errors()) return Flow::kNext;
  // The sink is told the reading stopped only when records follow; a failure at the file's last
  // record leaves nothing unread.
  if (records_remain(file)) sink.reading_stopped(file.name(), faulty_line);
  if (stop == Flow::kEndCall) file.close_and_delete();
  return stop;
}

std::optional<Flow> ReadingContext::refuse_position(DescriptionFile& file, const CompiledModel& model,
                                                    std::int64_t position, std::int64_t margin) {
  // The line length is value2 of the train header entry.
  const std::int32_t length = model.scenario_table[kTrainHeaderEntry].value2;
  // Positions are gathered only for a length of at most kKilometreLength whose field offset is
  // known, the case in which report_gathered can tell a length written in kilometres.
  const bool gathering = length > 0 && length <= kKilometreLength && line_length_offset.has_value();
  if (gathering && position > length) {
    // The first record beyond the length is remembered for the note of report_gathered; farthest
    // keeps the largest position seen.
    if (gathered_.beyond_line++ == 0) {
      gathered_.first_file = &file;
      gathered_.first_offset = file.field_offset(0);
    }
    gathered_.farthest = std::max(gathered_.farthest, position);
  }
  // The field's name is looked up only for a message: most records pass.
  if (beyond_route(model, position, margin)) {
    std::string message = file.field_name(0) + " " + std::to_string(position) + " lies beyond the end of the route (" +
                          std::to_string(kCellLength * model.last_cell - margin) + " m at most)";
    // While gathering, the first record beyond the route in each file goes through fail and is
    // told at once; only when the sink goes on are later ones of the same file gathered instead,
    // marked failed and passed over, so they can fold into the kilometres warning.
    if (gathering) {
      ++gathered_.beyond_route;
      auto& told = gathered_.route_error_told;
      if (sink.goes_on_after_errors() && std::find(told.begin(), told.end(), &file) != told.end()) {
        Diagnostic diagnostic =
            file.diagnostic_at(file.field_offset(0), Severity::kError, ErrorKind::kBeyondRoute, std::move(message));
        diagnostic.position = static_cast<std::int32_t>(position);
        gathered_.diagnostics.push_back(std::move(diagnostic));
        file.mark_failed();
        return Flow::kNext;
      }
      told.push_back(&file);
    }
    return fail(file, ErrorKind::kBeyondRoute, static_cast<std::int32_t>(position), 0, std::move(message),
                Flow::kLeaveLoop);
  }
  // Inside the route but beyond the line: only a warning, and the record is still read.
  if (position > length) {
    Diagnostic warning = file.warning_at(file.field_offset(0), WarningRule::kBeyondLineLength,
                                         file.field_name(0) + " " + std::to_string(position) +
                                             " lies beyond the line's length of " + std::to_string(length) +
                                             " m (inside the route, which runs 7000 m further)");
    // Gathered rather than reported, to be told later one by one or replaced by the one kilometres
    // warning.
    if (gathering) {
      gathered_.diagnostics.push_back(std::move(warning));
    } else {
      sink.report(std::move(warning));
    }
  }
  // Not refused: the caller goes on with the record.
  return std::nullopt;
}

void ReadingContext::report_gathered(const CompiledModel& model) {
  // Moved out and reset first, so the context holds nothing gathered even when this returns early.
  Gathered gathered = std::move(gathered_);
  gathered_ = {};
  // Every gathered diagnostic came with a count in beyond_line, so a zero count means none was
  // gathered.
  if (gathered.beyond_line == 0) return;
  const std::int64_t length = model.scenario_table[kTrainHeaderEntry].value2;
  // Far beyond the length in metres, and within it read as kilometres.
  const bool kilometres = gathered.farthest > 10 * length && gathered.farthest <= 1000 * length;
  // Example: a length of 12 with records as far as 11500 m; 11500 lies beyond 120 and within
  // 12000, so 12 reads as kilometres and the replacement offered is 12000. Records reaching 15000
  // m would pass 12000 and be reported one by one, in the order gathered, as they are when no
  // length field is known.
  if (!kilometres || !line_length_offset) {
    for (Diagnostic& diagnostic : gathered.diagnostics) sink.report(std::move(diagnostic));
    return;
  }
  const std::string records = std::to_string(gathered.beyond_line) + (gathered.beyond_line == 1 ? " record" : " records");
  std::string message = "line length " + std::to_string(length) + " m is most likely written in kilometres: " + records +
                        " lie beyond it, as far as " + std::to_string(gathered.farthest) + " m, none beyond " +
                        std::to_string(1000 * length) + " m; the compile takes " + std::to_string(length) +
                        " m and places the records up to the route's end, 7000 m further, beyond the line's end";
  if (gathered.beyond_route > 0) message += ", and the first record beyond the route stops the reading (error 15)";
  message += "; write the length in metres, " + std::to_string(1000 * length);
  // This one warning, on the length field, stands in for every gathered diagnostic, none of which
  // is reported.
  Diagnostic warning = line.warning_at(*line_length_offset, WarningRule::kLengthInKilometres, std::move(message));
  // The replacement covers the length's digits up to the blank, comma or line end that ends them.
  const std::size_t length_end = number_end(line.source().bytes, *line_length_offset);
  warning.fixes.push_back(line.fix_at(*line_length_offset, length_end - *line_length_offset,
                                      std::to_string(1000 * length), "write the length in metres"));
  // The note points at the first record beyond the length and counts those beyond it and beyond
  // the route.
  if (gathered.first_file) {
    std::string counted = "the first of the " + records + " beyond the line's length";
    if (gathered.beyond_route > 0) {
      counted += " (" + std::to_string(gathered.beyond_route) + " of them beyond the route's end)";
    }
    warning.notes.push_back(
        gathered.first_file->diagnostic_at(gathered.first_offset, Severity::kNote, ErrorKind::kNone, counted));
  }
  sink.report(std::move(warning));
}

std::optional<Diagnostic> ReadingContext::holder_note(std::int64_t cell) const {
  // Nothing when the cell is free or out of range; otherwise a note at the start of the record
  // that holds the cell.
  const CellHolder* taken = holder(cell);
  if (!taken) return std::nullopt;
  return taken->file->diagnostic_at(taken->offset, Severity::kNote, ErrorKind::kNone,
                                    "cell " + std::to_string(cell) + " is taken by this record");
}

void KeywordWatch::look_at_section(DescriptionFile& file, std::string_view header, DiagnosticSink& sink) {
  // The section search has taken the first [generale] before any record:
  // one met here is a second.
  if (header == "[generale]") {
    // No note: the first [generale] was taken by the section search and is never stored in
    // sections_.
    sink.report(file.warning_at(file.record_start(), WarningRule::kDuplicateSection,
                                "a second [generale] section: the compile reads its records where they stand, "
                                "as if the two were one; keep the section once"));
    return;
  }
  // The first sighting of each header is stored with its offset; every later one warns, with a
  // note at the first.
  for (const auto& [seen, offset] : sections_) {
    if (seen != header) continue;
    Diagnostic diagnostic = file.warning_at(file.record_start(), WarningRule::kDuplicateSection,
                                            "a second " + std::string(header) +
                                                " section: the compile reads its records where they stand, as if "
                                                "the two were one; keep the section once");
    diagnostic.notes.push_back(
        file.diagnostic_at(offset, Severity::kNote, ErrorKind::kNone, "the first " + std::string(header) + " section"));
    sink.report(std::move(diagnostic));
    return;
  }
  sections_.emplace_back(header, file.record_start());
}

void warn_extra_fields(const DescriptionFile& file, DiagnosticSink& sink) {
  // No record kind was read, so there is no field count to compare with.
  const RecordSpec* spec = file.record_spec();
  if (!spec) return;
  const std::string_view text = file.source().bytes;
  const std::size_t at = std::min(file.reader().offset(), text.size());
  // Most records end with their line: the reader stands at the next one.
  if (at == 0 || is_line_end(text[at - 1])) return;
  std::size_t end = at;
  while (end < text.size() && !is_line_end(text[end])) ++end;
  // The rest of the line after blanks and commas; a line ending in blanks or commas holds nothing
  // more.
  const std::size_t left = text.find_first_not_of(" \t,", at);
  if (left == std::string_view::npos || left >= end) return;
  const std::string left_over(text.substr(left, end - left));
  const std::string tail = "the rest of the line ('" + quoted_field(left_over) +
                           "') is read as the start of another record, not as part of this one";
  // A number with a blank inside reads as two fields: blame that field.
  // What is left over counts as the field after the last one read.
  const std::size_t first = file.spec_first_field();
  // Two fields with no comma or line end between them were split by a blank: in "x, 1 2, 3" the
  // number field ends at the blank, 2 is read as the next field, and the warning blames "1 2". The
  // left-over text stands as the field after the last one read.
  for (std::size_t i = first; i < file.fields_read(); ++i) {
    const std::size_t from = file.field_offset(i);
    const std::size_t to = i + 1 < file.fields_read() ? file.field_offset(i + 1) : left;
    // Offsets that do not move forward or that run past the text are passed over.
    if (to <= from || to > text.size()) continue;
    if (text.substr(from, to - from).find_first_of(",\r\n") != std::string_view::npos) continue;
    std::size_t next_end = to;
    while (next_end < end && !is_blank(text[next_end]) && text[next_end] != ',') ++next_end;
    const std::string split(text.substr(from, next_end - from));
    sink.report(file.warning_at(from, WarningRule::kExtraField,
                                "'" + quoted_field(split) + "' holds a blank, which ends a number: the compile reads " +
                                    "it as two fields, so the " + std::to_string(spec->fields.size()) +
                                    " fields of the record end early and " + tail));
    return;
  }
  // No split number was found: the first left-over byte is blamed as one field too many.
  sink.report(file.warning_at(left, WarningRule::kExtraField,
                              "a field more than the record's " + std::to_string(spec->fields.size()) + ": " + tail));
}

bool ends_general_section(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" \t");
  // A field that starts with a hyphen after its blanks never ends the section, brackets or not:
  // "-[x]" does not.
  if (first != std::string_view::npos && field[first] == '-') return false;
  return contains(field, "[") && contains(field, "]");
}

bool find_general_section(DescriptionFile& file, Description description, std::string& field_text) {
  FieldReader& reader = file.reader();
  while (!reader.at_end()) {
    field_text = reader.read_text();
    // For the line description, reaching the end after a field is failure before the field is
    // tested, so the file's last field is never taken as the header; the train description may end
    // on it.
    if (description == Description::kLine && reader.at_end()) return false;
    // Any letter case, anywhere in the field: " x[GENERALE]" matches.
    if (contains_ignoring_case(field_text, "[generale]")) return true;
  }
  return false;
}

std::optional<Fix> keyword_fix(const DescriptionFile& file, std::string_view keyword, std::string replacement,
                               std::string label) {
  // The reader skipped the blanks before the field; those after it stay.
  const std::string_view field = text::trimmed(keyword);
  if (field.empty()) return std::nullopt;
  const std::string_view text = file.source().bytes;
  // The trimmed field's place within the read text, added to the record start, gives its place in
  // the file.
  const std::size_t offset = std::min(file.record_start() + static_cast<std::size_t>(field.data() - keyword.data()),
                                      text.size());
  // The bytes there must be the field as read; a quoted keyword, whose read text lacks its quote,
  // gets no replacement.
  if (text.compare(offset, field.size(), field) != 0) return std::nullopt;
  return file.fix_at(offset, field.size(), std::move(replacement), std::move(label));
}

std::optional<std::string> read_keyword(DescriptionFile& file, int max_discards, bool end_test) {
  FieldReader& reader = file.reader();
  if (reader.at_end()) return std::nullopt;
  std::string field = reader.read_text();
  file.mark_record();
  // The file's last field is marked as the record start but returned as no keyword, so the record
  // loop never handles it.
  if (reader.at_end()) return std::nullopt;
  // Up to max_discards fields holding a hyphen are passed over, each marking the record start
  // anew; with end_test, reaching the end after one also ends the reading. A field still holding a
  // hyphen after the last discard is returned as the keyword.
  for (int discarded = 0; discarded < max_discards && contains(field, "-"); ++discarded) {
    field = reader.read_text();
    file.mark_record();
    if (end_test && reader.at_end()) return std::nullopt;
  }
  return field;
}

namespace {

// The comment marker a field starts with, as authors used to other formats
// write one; empty when it starts with none.
std::string_view comment_marker(std::string_view field) {
  // Tested in this order: "//x" gives "//", ";x" gives ";".
  if (field.starts_with("//")) return "//";
  if (field.starts_with(";")) return ";";
  if (field.starts_with("#")) return "#";
  return {};
}

// A record kind whose keyword is recognised only in its own letter case and
// that field would match in another case.
const RecordSpec* cased_record_in_other_case(Description description, std::string_view field) {
  const KeywordField lower(field);
  for (const RecordSpec& spec : record_specs()) {
    if (!spec.cased || description_of(spec.group) != description) continue;
    // A copy with cased cleared tests the field as an uncased record kind would; the first such
    // kind of this description is returned.
    RecordSpec uncased = spec;
    uncased.cased = false;
    if (keyword_matches(uncased, lower)) return &spec;
  }
  return nullptr;
}

}  // namespace

void KeywordWatch::look(DescriptionFile& file, std::string_view keyword, bool matched, DiagnosticSink& sink) {
  const std::string_view text = file.source().bytes;
  // A line that looks like a comment but names a record is compiled.
  if (matched && !comment_marker(text::trimmed(keyword)).empty() && starts_line(text, file.record_start())) {
    // Only a field that starts its line and names a record warns, since that record is compiled
    // despite its marker.
    sink.report(file.warning_at(
        file.record_start(), WarningRule::kCommentLike,
        "this line starts with '" + std::string(comment_marker(text::trimmed(keyword))) +
            "' as a comment would, but description files have no comments: the compile reads it as a '" +
            std::string(file.record_spec() ? file.record_spec()->keyword : text::trimmed(keyword)) + "' record"));
  }
  // Most fields are records in their place: they cost no more than this.
  if (matched && !after_end_) return;
  // A field further along a line is no keyword of its own and is not looked at.
  if (!starts_line(text, file.record_start())) return;
  const std::string_view field = text::trimmed(keyword);
  if (field.empty()) return;
  const std::string lower = to_lower_1252(field);
  // Only an exact match with a known header, after lowering: "[FINE]" sets after_end_ and nothing
  // more is said of it.
  for (const std::string_view header : section_headers(description_)) {
    if (lower != header) continue;
    if (header == "[fine]") {
      after_end_ = true;
    } else {
      look_at_section(file, header, sink);
    }
    return;
  }
  // Only the first line-start field after [fine] that is no section header warns; later ones would
  // repeat it.
  if (after_end_ && !warned_after_end_) {
    warned_after_end_ = true;
    sink.report(file.warning_at(file.record_start(), WarningRule::kAfterEndMarker,
                                "a record after the end marker [fine]: the file should end there"));
  }
  // A record that matched gets no more than the warning about [fine].
  if (matched) return;
  // A number or a hyphen line is no misspelt keyword.
  if (field.find_first_not_of("0123456789+-., ") == std::string_view::npos) return;
  const bool header = is_section_header(field);
  if (!header) {
    // The letter-case test comes before the nearest-word search, and is never made for a header.
    if (const RecordSpec* spec = cased_record_in_other_case(description_, field)) {
      Diagnostic warning = file.warning_at(file.record_start(), WarningRule::kLetterCase,
                                           "'" + quoted_field(field) + "' is the keyword '" +
                                               std::string(spec->keyword) +
                                               "' in other letters: this record is recognised only in small "
                                               "letters, so the compile passes over it");
      // The field in small letters holds the keyword's words as the record
      // kind recognises them.
      if (std::optional<Fix> fix =
              keyword_fix(file, keyword, lower, "write '" + quoted_field(field) + "' in small letters")) {
        warning.fixes.push_back(std::move(*fix));
      }
      sink.report(std::move(warning));
      return;
    }
  }
  const std::optional<std::string>& nearest = nearest_word(lower);
  // The nearest known word being the field itself means a known keyword of this description in a
  // place where it names no record.
  if (nearest && *nearest == lower) {
    sink.report(file.warning_at(file.record_start(), WarningRule::kWrongSection,
                                "'" + quoted_field(field) +
                                    "' stands in the wrong part of the file: the compile passes over it here"));
    return;
  }
  if (!header) {
    // A record of the other description: say where it belongs.
    const KeywordField typed(field);
    // The first record kind of the other description that takes the field says where it belongs,
    // naming its keyword when the field is written differently.
    for (const RecordSpec& spec : record_specs()) {
      if (description_of(spec.group) == description_ || !keyword_matches(spec, typed)) continue;
      const std::string other(description_name(description_of(spec.group)));
      sink.report(file.warning_at(
          file.record_start(), WarningRule::kWrongFile,
          "'" + quoted_field(field) + "' is a record of the " + other + " description" +
              (lower == spec.keyword ? "" : " ('" + std::string(spec.keyword) + "')") + ": the " +
              std::string(description_name(description_)) +
              " description has no such record, and the compile passes over it and its fields; move it into the " +
              other + " description"));
      return;
    }
  }
  // What is left is an unknown word or header, with the nearest known word as a suggestion and a
  // replacement when the field's bytes can be located.
  std::string message = std::string(header ? "unknown section header '" : "unknown keyword '") + quoted_field(field) +
                        "': the " + std::string(description_name(description_)) + " description has no such " +
                        (header ? "section" : "record") + " and the compile passes over it";
  if (nearest) message += "; did you mean '" + *nearest + "'?";
  Diagnostic warning = file.warning_at(
      file.record_start(), header ? WarningRule::kUnknownSection : WarningRule::kUnknownKeyword, std::move(message));
  if (nearest) {
    if (std::optional<Fix> fix =
            keyword_fix(file, keyword, *nearest, "replace '" + quoted_field(field) + "' with '" + *nearest + "'")) {
      warning.fixes.push_back(std::move(*fix));
    }
  }
  sink.report(std::move(warning));
}

const std::optional<std::string>& KeywordWatch::nearest_word(const std::string& lower) {
  // A file often repeats the same unknown word on many lines (a block of
  // records put in the wrong description): each is compared with the known
  // words once. The memory stays bounded whatever the file holds.
  constexpr std::size_t kRemembered = 256;
  const auto known = nearest_.find(lower);
  if (known != nearest_.end()) return known->second;
  // When full, the memory is emptied whole rather than trimmed, then the new word is stored; a
  // file with more than 256 distinct unknown words compares some of them again.
  if (nearest_.size() >= kRemembered) nearest_.clear();
  return nearest_.emplace(lower, nearest_known_word(description_, lower)).first->second;
}

bool records_remain(const DescriptionFile& file) {
  const std::string_view text = file.source().bytes;
  // The rest of the current record's line is no record of its own.
  std::size_t at = std::max(file.reader().offset(), file.line_end(file.record_start()));
  // Starts after the current record's line or after the reader, whichever is later.
  while (at < text.size()) {
    const std::size_t end = scan_to(text, at, kLineEndBytes);
    const std::string_view line = text::trimmed(text.substr(at, end - at));
    // A line of only blanks, or one that starts with '[' and holds a ']', is no record.
    if (!line.empty() && !(line.front() == '[' && line.find(']') != std::string_view::npos)) return true;
    // end + 1 passes one line-end byte; the LF of a CR LF then reads as an empty line and is
    // passed over.
    at = end + 1;
  }
  return false;
}

namespace {

// The first byte at or after from that is not ASCII, or text.size(). Eight
// bytes are tested at a time: most description files are ASCII throughout.
std::size_t next_non_ascii(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const char* const bytes = text.data();
  std::size_t at = from;
  // memcpy loads eight bytes whatever their alignment; any set high bit stops the block, and the
  // byte loop below finds which byte it was.
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) >= 0x80) return at;
  }
  return text.size();
}

}  // namespace

void warn_utf8_lines(const DescriptionFile& file, DiagnosticSink& sink) {
  const std::string_view text = file.source().bytes;
  // A byte-order mark is told as such, and its bytes are no letters.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::size_t from = 0;
  if (text.starts_with(kByteOrderMark)) {
    Diagnostic warning = file.warning_at(0, WarningRule::kByteOrderMark,
                                         "the file starts with a UTF-8 byte-order mark, but description files are "
                                         "Windows-1252");
    warning.fixes.push_back(file.fix_at(0, kByteOrderMark.size(), "", "delete the byte-order mark"));
    sink.report(std::move(warning));
    // The scan for non-ASCII bytes starts after the mark, so its bytes do not also warn as UTF-8
    // text.
    from = kByteOrderMark.size();
  }
  // Only the lines that hold a byte beyond ASCII are looked at, from that byte
  // to their end: the bytes before it are ASCII, valid UTF-8 as they are.
  for (std::size_t first = next_non_ascii(text, from); first < text.size();) {
    // Tested from the first non-ASCII byte to the line's end; a line whose high bytes are not
    // valid UTF-8 gets no warning.
    const std::size_t line_end = scan_to(text, first, kLineEndBytes);
    const std::string_view stretch_line = text.substr(first, line_end - first);
    if (text::is_utf8(stretch_line)) {
      Diagnostic warning = file.warning_at(first, WarningRule::kUtf8Text,
                                           "this line holds UTF-8 text, but description files are Windows-1252: "
                                           "its letters beyond ASCII will show garbled");
      // The letters written again in Windows-1252, when it has every one of
      // them: the stretch up to the last byte of the last sequence.
      std::size_t last = stretch_line.size();
      while (last > 0 && static_cast<unsigned char>(stretch_line[last - 1]) < 0x80) --last;
      // In "città, 12" the stretch starts at à and, its trailing ", 12" cut off, is that one
      // letter, whose two bytes are replaced by its single Windows-1252 byte.
      const std::string_view stretch = stretch_line.substr(0, last);
      // No replacement when some letter has no Windows-1252 byte.
      if (const std::optional<std::string> letters = text::utf8_to_1252(stretch)) {
        warning.fixes.push_back(
            file.fix_at(first, stretch.size(), *letters, "write the letters of this line in Windows-1252"));
      }
      sink.report(std::move(warning));
    }
    // The next search starts at this line's end, so each line is looked at once.
    first = next_non_ascii(text, line_end);
  }
}

void warn_field_values(const DescriptionFile& file, DiagnosticSink& sink) {
  const RecordSpec* spec = file.record_spec();
  if (!spec) return;
  const std::size_t first = file.spec_first_field();
  // Only the fields this record kind actually read are checked; a record cut short is checked up
  // to where it stopped.
  for (std::size_t i = 0; i < spec->fields.size() && first + i < file.fields_read(); ++i) {
    const FieldSpec& field = spec->fields[i];
    const FieldBounds& bounds = field.bounds;
    const std::size_t index = first + i;
    if (field.type == FieldType::kText) {
      // The text runs to a comma or the line end; a tab inside it is kept.
      const std::string_view text = file.source().bytes;
      const std::size_t from = file.field_offset(index);
      const std::size_t end = scan_to(text, from, kCommaBytes | kLineEndBytes);
      // Searched from the field's start in the text cut at the field's end, so only a tab inside
      // this field counts.
      const std::size_t tab = text.substr(0, end).find('\t', from);
      if (tab != std::string_view::npos) {
        sink.report(file.warning_at(tab, WarningRule::kTabInText,
                                    "a tab inside the " + std::string(field.name) +
                                        ": the compile stores it as one control byte of the text, which the "
                                        "simulator shows as no letter and no blank; write blanks instead"));
      }
      // Text fields have no bounds to check.
      continue;
    }
    if (!bounds.checked) continue;
    const std::int64_t value = file.field_value(index);
    const bool outside_range = value < bounds.low || value > bounds.high;
    // A value in range and on its step needs no message.
    if (!outside_range && value % bounds.step == 0) continue;
    // Only a value at fault costs its message.
    const std::string read = std::string(field.name) + " " + std::to_string(value);
    if (outside_range) {
      const std::string outside =
          read + " lies outside " + std::to_string(bounds.low) + " to " + std::to_string(bounds.high);
      if (bounds.wraps) {
        const std::int64_t width = bounds.high - bounds.low + 1;
        // The byte keeps the value modulo the range's width: with 0 to 255, 300 is stored as 44
        // and -1 as 255.
        const std::int64_t stored = bounds.low + ((value - bounds.low) % width + width) % width;
        sink.report(file.warning_at(file.field_offset(index), WarningRule::kValueWraps,
                                    outside + ": it does not fit its byte and is stored as " +
                                        std::to_string(stored)));
      } else {
        sink.report(file.warning_at(file.field_offset(index), WarningRule::kOutOfRange,
                                    outside + "; the compile takes it unchecked"));
      }
    } else if (value % bounds.step != 0) {
      // The multiple of the step that round_div gives is the value stored, unless the field keeps
      // off-step values as written.
      const std::int64_t rounded = round_div(value, bounds.step) * bounds.step;
      const std::string stored = bounds.kept_off_step ? "the compile stores it as it stands"
                                                      : "it is stored as " + std::to_string(rounded);
      Diagnostic warning = file.warning_at(file.field_offset(index), WarningRule::kNotAMultiple,
                                           read + " is not a multiple of " + std::to_string(bounds.step) + ": " +
                                               stored);
      // A value rounded to its step: writing the stored value changes no
      // byte. One stored as it stands is the author's to choose.
      if (!bounds.kept_off_step && rounded >= bounds.low && rounded <= bounds.high) {
        // Offered only when that multiple lies in range, so writing it draws no warning of its
        // own.
        const std::size_t from = file.field_offset(index);
        warning.fixes.push_back(file.fix_at(from, number_end(file.source().bytes, from) - from,
                                            std::to_string(rounded),
                                            "write " + std::to_string(rounded) + ", the value the compile stores"));
      }
      sink.report(std::move(warning));
    }
  }
}

void warn_out_of_order(const DescriptionFile& file, DiagnosticSink& sink, std::int64_t position,
                       std::int64_t previous, std::string_view record, std::int64_t reached_cell) {
  // Both positions become cells the same way; a position at or after the previous one in the same
  // cell is the same place.
  const std::int64_t cell = round_div(position, kCellLength);
  // With 50 m cells, 1000 then 1010 share cell 20 and warn of the same place; a position before
  // the previous one always warns of order instead, whatever its cell.
  if (position >= previous && cell == round_div(previous, kCellLength)) {
    // Two records of one profile in one cell: only one value can hold
    // there. The message names no line, so that a run of such records is
    // told once with its count.
    const std::string place = cell == 0 ? "at the route's start" : "in the same 50 m cell (cell " +
                                                                        std::to_string(cell) + ")";
    sink.report(file.warning_at(
        file.field_offset(0), WarningRule::kSamePlace,
        "the " + std::string(record) + " record before this one stands " + place + ": " +
            (cell == 0 ? "this one replaces it, so it has no effect"
                       : "its value holds only one cell (50 m) before this one takes over")));
    return;
  }
  // A later position in a later cell is in order.
  if (position >= previous) return;
  sink.report(file.warning_at(
      file.field_offset(0), WarningRule::kOutOfOrder,
      "position " + std::to_string(position) + " lies before " + std::to_string(previous) + ", the position of the " +
          std::string(record) + " record before it: the compile lays the records in file order, so this one takes "
          "effect only from cell " + std::to_string(reached_cell) + " (" + std::to_string(reached_cell * kCellLength) +
          " m), where the profile stands"));
}

void warn_spanning_quote(DescriptionFile& file, DiagnosticSink& sink) {
  // Taken, so one quote warns once, after the record it belongs to.
  const std::optional<FieldReader::SpanningQuote> quote = file.reader().take_spanning_quote();
  if (!quote) return;
  const std::string_view text = file.source().bytes;
  const int opened = file.line_of(quote->open);
  const bool closed = quote->close < text.size();
  // Never closed: the text runs to the last line that holds anything.
  std::size_t end = closed ? quote->close : text.size();
  while (!closed && end > quote->open && is_line_end(text[end - 1])) --end;
  const int last = file.line_of(end);
  const int swallowed = last - opened;
  // The records among the swallowed lines: those whose first field a
  // record kind of the file would take.
  std::size_t records = 0;
  const RecordSpec* current = file.record_spec();
  // Each line after the quote's own, up to end, is tested by its text before the first comma, as a
  // keyword would be read; line ends between lines are passed over.
  for (std::size_t at = text.find_first_of("\r\n", quote->open); at < end;) {
    const std::size_t start = text.find_first_not_of("\r\n", at);
    if (start >= end) break;
    const std::size_t line_end = std::min(text.find_first_of("\r\n", start), end);
    const std::string_view line = text.substr(start, line_end - start);
    const KeywordField field(line.substr(0, line.find(',')));
    for (const RecordSpec& spec : record_specs()) {
      // Without a current record kind, the kinds of both descriptions count.
      const bool same_file = !current || description_of(spec.group) == description_of(current->group);
      if (same_file && !is_section_header(field.text) &&
          keyword_matches(spec, field)) {
        ++records;
        break;
      }
    }
    at = line_end;
  }
  const std::string lines = std::to_string(swallowed) + (swallowed == 1 ? " line" : " lines") + ", " +
                            std::to_string(records) + (records == 1 ? " record" : " records");
  std::string message = closed ? "this quote is closed only on line " + std::to_string(last) + ": the " + lines +
                                     " after it are read as part of one text, and no record on them is compiled"
                               : "this quote is never closed: the rest of the file (" + lines +
                                     ") is read as part of one text, and no record on it is compiled";
  Diagnostic warning = file.warning_at(quote->open, WarningRule::kUnclosedQuote, std::move(message));
  // A quote never closed, on a line whose text runs to its end (no comma
  // after the quote): the text closes at the line's end, its blanks left
  // out. A quote closed on a later line, or one followed by more fields, may
  // mean other things.
  const std::size_t line_end = file.line_end(quote->open);
  if (!closed && scan_to(text, quote->open, kCommaBytes | kLineEndBytes) == line_end) {
    std::size_t close_at = line_end;
    while (close_at > quote->open + 1 && is_blank(text[close_at - 1])) --close_at;
    // close_at stops after the last non-blank byte and never goes back onto the opening quote
    // itself.
    warning.fixes.push_back(file.fix_at(close_at, 0, "\"", "close the quote at the end of its line"));
  }
  sink.report(std::move(warning));
}

std::string quoted_field(std::string_view text) {
  // At most 40 bytes are shown, and "..." marks a longer text; control bytes and DEL are escaped
  // so a tab or CR cannot break the message, while bytes above 0x7F are copied as they are.
  constexpr std::size_t kShown = 40;
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      shown += text::escaped_byte(byte);
    } else {
      shown += static_cast<char>(byte);
    }
  }
  if (text.size() > kShown) shown += "...";
  return shown;
}

namespace {

// The record's keyword field: from its start to the first comma or line end.
std::string_view keyword_field(const DescriptionFile& file) {
  const std::string_view text = file.source().bytes;
  const std::size_t start = std::min(file.record_start(), text.size());
  // Raw bytes: quotes and blanks after the words stay, unlike in the text the reader returns.
  return text.substr(start, scan_to(text, start, kCommaBytes | kLineEndBytes) - start);
}

}  // namespace

std::optional<std::size_t> misplaced_separator(const DescriptionFile& file, const ReadingFailure& failure) {
  using Problem = ReadingFailure::Problem;
  // A failure blamed on an offset, or one met before the file was open, is not put down to a
  // separator.
  if (failure.offset() || !file.is_open()) return std::nullopt;
  // Only a missing field or text in a number's place can come from fields joined by another
  // separator.
  if (failure.problem() != Problem::kNotANumber && failure.problem() != Problem::kMissing) return std::nullopt;
  const std::string_view keyword = keyword_field(file);
  const std::size_t semicolon = keyword.find(';');
  // A ';' anywhere in the keyword field means the line up to its first comma was read as the
  // keyword, as "stazione;1200" is.
  if (semicolon != std::string_view::npos) return file.record_start() + semicolon;
  // A tab after the keyword's words, with more after it: a tab-separated line.
  const std::size_t tab = keyword.find('\t');
  // A tab counts only when words follow it; one at the keyword's end does not.
  if (tab != std::string_view::npos && keyword.find_first_not_of(" \t", tab) != std::string_view::npos) {
    return file.record_start() + tab;
  }
  if (failure.problem() != Problem::kNotANumber) return std::nullopt;
  const std::size_t at = file.reader().field_start();
  const std::size_t in_field = failure.field_text().find(';');
  // For a field that is not a number, a ';' in its text on the record's own line is blamed, as in
  // "12;300".
  if (in_field == std::string::npos || file.line_of(at) != file.line_of(file.record_start())) return std::nullopt;
  return at + in_field;
}

Diagnostic reading_failure_diagnostic(const DescriptionFile& file, const ReadingFailure& failure) {
  using Problem = ReadingFailure::Problem;
  // A failure blamed on a byte offset keeps its own message.
  if (failure.offset())
    return file.diagnostic_at(*failure.offset(), Severity::kError, ErrorKind::kReadingFailure, failure.what());
  if (!file.is_open()) {
    return file.diagnostic_for_file(Severity::kError, ErrorKind::kReadingFailure, failure.what());
  }
  // Without a field index, the failure falls on the field being read, the one after those already
  // read.
  const std::size_t field = failure.field().value_or(file.fields_read());
  const std::string name = file.field_name(field);
  if (const std::optional<std::size_t> separator = misplaced_separator(file, failure)) {
    const std::string_view keyword = keyword_field(file);
    // In the keyword field the whole record is put down to its separators; in a number field only
    // that field is.
    const bool in_keyword = *separator < file.record_start() + keyword.size();
    const std::string by = file.source().bytes[*separator] == ';' ? "';'" : "tabs";
    const std::string message =
        in_keyword ? "the fields of this record are separated by " + by + ", not by commas: the compile reads '" +
                         quoted_field(keyword) + "' whole as its keyword and finds no " + name +
                         " after it on its line; separate the fields with commas"
                   : name + " '" + quoted_field(failure.field_text()) +
                         "' is not a whole number: a ';' separates the fields here, where a comma belongs";
    return file.diagnostic_at(*separator, Severity::kError, ErrorKind::kReadingFailure, message);
  }
  // A failure the parser raised on a field it read is blamed there; one raised by the reader,
  // where the reader began the field.
  std::size_t offset = failure.field() ? file.field_offset(field) : file.reader().field_start();
  std::string message;
  switch (failure.problem()) {
    case Problem::kOther:
      message = failure.what();
      break;
    case Problem::kMissing:
      // The file ended: blamed on the last field read, or on the keyword when none was, since
      // nothing stands where the missing field would.
      offset = file.fields_read() > 0 ? file.field_offset(file.fields_read() - 1) : file.record_start();
      message = "the file ends inside the record: " + name + " is missing";
      break;
    case Problem::kNotANumber:
      // The reader passed a line end to find the field, so the error is placed at the end of the
      // record's own line.
      if (file.line_of(offset) != file.line_of(file.record_start())) {
        // The line ended before the record's fields: what was read in the
        // field's place belongs to the next line.
        message = name + " is missing at the end of the line (the field read in its place, '" +
                  quoted_field(failure.field_text()) + "', is not a whole number)";
        offset = file.line_end(file.record_start());
      } else {
        message = name + " '" + quoted_field(failure.field_text()) + "' is not a whole number";
      }
      break;
    case Problem::kAbove:
      message = name + " " + quoted_field(failure.field_text()) + " is above " + std::to_string(failure.limit());
      break;
    case Problem::kBelow:
      message = name + " " + quoted_field(failure.field_text()) + " is below " + std::to_string(failure.limit());
      break;
  }
  return file.diagnostic_at(offset, Severity::kError, ErrorKind::kReadingFailure, std::move(message));
}

}  // namespace compiler
