#include "authoring/formatter.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "naming/file_names.h"
#include "reading/description_file.h"
#include "reading/diagnostics.h"
#include "reading/field_reader.h"
#include "reading/record_layout.h"
#include "reading/records.h"
#include "reading/text.h"
#include "text/blanks.h"

namespace tools {
namespace {

using compiler::Description;
using compiler::FieldSpec;
using compiler::FieldType;
using compiler::RecordSpec;

// Column widths of the canonical layout: a field in metres holds up to the
// longest line, 1000000, with a blank before it; the other fields are
// mostly up to three digits (speeds, gradients, station columns, digits).
constexpr std::size_t kMetresWidth = 8;
constexpr std::size_t kValueWidth = 4;
constexpr std::string_view kLineEnd = "\r\n";

// One line of the text: its bytes from begin to content_end, then its line
// end (CR LF, LF or a lone CR, as the field reader takes them) up to end.
struct Line {
  std::size_t begin = 0;
  std::size_t content_end = 0;
  std::size_t end = 0;
};

std::vector<Line> lines_of(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    Line line;
    line.begin = at;
    line.content_end = compiler::scan_to(text, at, compiler::kLineEndBytes);
    line.end = line.content_end;
    if (line.end < text.size() && text[line.end] == '\r') ++line.end;
    if (line.end < text.size() && text[line.end] == '\n' &&
        (line.end == line.content_end || text[line.end - 1] == '\r')) {
      ++line.end;
    }
    lines.push_back(line);
    at = line.end;
  }
  return lines;
}

// The index of the line that holds offset (a line end belongs to its line).
std::size_t line_index(const std::vector<Line>& lines, std::size_t offset) {
  const auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                      [](std::size_t at, const Line& line) { return at < line.begin; });
  return after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin()) - 1;
}

// A whole number as the field reader takes it: an optional sign, digits.
bool is_number(std::string_view token) {
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) token.remove_prefix(1);
  return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

using QuotedSpan = compiler::FieldReader::QuotedText;
using compiler::RecordLayout;
using compiler::RecordSpan;

// Collects the lines of one file that hold a warning or an error.
class LineMarks : public compiler::DiagnosticSink {
 public:
  explicit LineMarks(std::string file) : file_(std::move(file)) {}
  void report(compiler::Diagnostic diagnostic) override { mark(diagnostic); }
  bool goes_on_after_errors() const override { return true; }
  void mark(const compiler::Diagnostic& diagnostic) {
    if (diagnostic.severity == compiler::Severity::kNote) return;
    if (diagnostic.file != file_ || diagnostic.line <= 0) return;
    lines_.push_back(static_cast<std::size_t>(diagnostic.line) - 1);
  }
  std::vector<std::size_t> take() {
    std::sort(lines_.begin(), lines_.end());
    lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
    return std::move(lines_);
  }

 private:
  std::string file_;
  std::vector<std::size_t> lines_;
};

// The partner the train description is checked with: a line of the longest
// length with nothing on it, so that no record of the train is refused for
// want of room and no board of a line takes a cell it wants.
constexpr std::string_view kEmptyLongestLine = "[generale]\r\nlunghezza percorso, 1000000\r\n[fine]\r\n";

// The 0-based lines of text that the check finds a warning or an error on.
std::vector<std::size_t> lines_with_diagnostics(std::string_view text, Description description) {
  const bool line = description == Description::kLine;
  const std::string name = line ? "S_linea.txt" : "S_T-.txt";
  compiler::CompileRequest request;
  request.scenario_id = "S";
  request.train_id = "T";
  request.j = 1;
  request.sources.line = compiler::in_memory("S_linea.txt", line ? std::string(text) : std::string(kEmptyLongestLine));
  request.sources.train = compiler::in_memory("S_T-.txt", line ? std::string() : std::string(text));
  compiler::CompiledModel model;
  model.track_plan.keep_positions_only();
  LineMarks marks(name);
  const compiler::PassResult pass = compiler::compile_pass(model, request, marks);
  if (pass.stop) marks.mark(*pass.stop);
  return marks.take();
}

// What becomes of one line.
enum class LineForm {
  kVerbatim,  // its bytes as they are
  kRecord,    // the canonical record
  kHeader,    // the section header without blanks around it
  kBlank,     // only blanks: one of a run of blank lines
};

struct LinePlan {
  LineForm form = LineForm::kVerbatim;
  const RecordSpan* record = nullptr;
  // Its line end lies inside a quoted text (it is part of the text), or it
  // is the last line of a part kept as written and has none: it stays as it
  // is. Every other line ends in CR LF.
  bool keep_line_end = false;
};

// The quoted texts follow one another without overlapping, as the reading
// met them, so their closing quotes come in order too: the one quoted text
// that can hold offset is the first that does not close before it.
const QuotedSpan* quote_at_or_after(const std::vector<QuotedSpan>& quotes, std::size_t offset) {
  const auto found = std::lower_bound(quotes.begin(), quotes.end(), offset,
                                      [](const QuotedSpan& quote, std::size_t at) { return quote.close < at; });
  return found == quotes.end() ? nullptr : &*found;
}

// True when a byte from from to to (not included) lies in a quoted text,
// its quotes included.
bool overlaps_quote(const std::vector<QuotedSpan>& quotes, std::size_t from, std::size_t to) {
  const QuotedSpan* quote = quote_at_or_after(quotes, from);
  return quote != nullptr && quote->open < to;
}

// True when the line end at offset (the text's size for a last line without
// one) belongs to a quoted text: a line end before the closing quote, or
// anything after a quote that is never closed.
bool line_end_quoted(const std::vector<QuotedSpan>& quotes, std::size_t offset) {
  const QuotedSpan* quote = quote_at_or_after(quotes, offset);
  return quote != nullptr && quote->open < offset && (offset < quote->close || !quote->closed);
}

// Where a field that cannot be read stopped the reading: the formatter
// leaves the rest as it is, from where the reading of that record began.
std::optional<std::size_t> stop_of(const RecordLayout& layout) {
  if (layout.end != compiler::ReadingEnd::kReadingFailure) return std::nullopt;
  return layout.stop_offset;
}

class Formatter {
 public:
  Formatter(std::string_view text, Description description)
      : text_(text), description_(description), lines_(lines_of(text)) {}

  std::string run() {
    // The text as the compile reads it: up to its first error, it reads
    // what the compile reads; an error stops the compile's reading of the
    // file, so what follows it cannot change the compiled files.
    const RecordLayout layout = compiler::read_layout(text_, description_);
    if (!layout.general_header) return std::string(text_);
    const std::vector<std::size_t> marked = lines_with_diagnostics(text_, description_);
    const auto has_diagnostic = [&](std::size_t line) {
      return std::binary_search(marked.begin(), marked.end(), line);
    };
    // The [generale] line and everything before it stay as they are, and so
    // does everything from a field that cannot be read; only their line ends
    // become CR LF, so that the file has one kind of line end throughout.
    const std::size_t first = line_index(lines_, layout.section_end - 1) + 1;
    const std::optional<std::size_t> stopped_at = stop_of(layout);
    const std::size_t stop = stopped_at ? line_index(lines_, *stopped_at) : lines_.size();
    const std::vector<QuotedSpan> quotes = with_quotes_after_stop(layout);
    std::vector<LinePlan> plans(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      LinePlan& plan = plans[i];
      const bool kept_as_written = i < first || i >= stop;
      plan.keep_line_end = line_end_quoted(quotes, line.content_end) ||
                           (kept_as_written && line.end == line.content_end);
      const std::string_view content = text_.substr(line.begin, line.content_end - line.begin);
      if (i >= first && i < stop && text::only_blanks(content) && !overlaps_quote(layout.quotes, line.begin, line.end)) {
        plan.form = LineForm::kBlank;
      }
    }
    for (const RecordSpan& record : layout.records) {
      const std::size_t i = line_index(lines_, record.keyword.offset);
      if (i < first || i >= stop || has_diagnostic(i)) continue;
      const Line& line = lines_[i];
      const std::string_view content = text_.substr(line.begin, line.content_end - line.begin);
      // The record starts its line and ends with it, and no quote is near.
      const std::size_t indent = content.find_first_not_of(" \t");
      if (indent == std::string_view::npos || record.keyword.offset != line.begin + indent) continue;
      if (record.end != line.end) continue;
      if (content.find('"') != std::string_view::npos) continue;
      if (record.specs.empty()) {
        if (is_known_header(content)) plans[i].form = LineForm::kHeader;
      } else if (is_plain_record(record, content)) {
        plans[i].form = LineForm::kRecord;
        plans[i].record = &record;
      }
    }
    return emit(plans);
  }

 private:
  // The quoted texts of the reading and, after the place where it stopped
  // (which no reading tells), each double quote opening a text that runs to
  // the next one, as the field reader would take it at the start of a
  // field: their line ends are the texts' own.
  std::vector<QuotedSpan> with_quotes_after_stop(const RecordLayout& layout) const {
    std::vector<QuotedSpan> quotes = layout.quotes;
    const std::optional<std::size_t> stopped_at = stop_of(layout);
    if (!stopped_at) return quotes;
    std::size_t at = *stopped_at;
    if (!quotes.empty()) at = quotes.back().closed ? std::max(at, quotes.back().close + 1) : text_.size();
    for (;;) {
      const std::size_t open = text_.find('"', at);
      if (open == std::string_view::npos) break;
      const std::size_t close = text_.find('"', open + 1);
      if (close == std::string_view::npos) {
        quotes.push_back({open, text_.size(), false});
        break;
      }
      quotes.push_back({open, close, true});
      at = close + 1;
    }
    return quotes;
  }

  // A section header of this description alone on its line.
  bool is_known_header(std::string_view content) const {
    const std::string lower = compiler::to_lower_1252(text::trimmed(content));
    for (const std::string_view header : compiler::section_headers(description_)) {
      if (lower == header) return true;
    }
    return false;
  }

  // One record kind, every field on the line between commas: the keyword
  // (no hyphen, which would make the compile pass over it), numbers
  // without anything else, and a text field only at the end.
  static bool is_plain_record(const RecordSpan& record, std::string_view content) {
    if (record.specs.size() != 1) return false;
    const RecordSpec& spec = *record.specs.front();
    if (record.fields.size() != spec.fields.size()) return false;
    const std::string_view keyword = text::trimmed(content.substr(0, content.find(',')));
    if (keyword.empty() || keyword.find('-') != std::string_view::npos) return false;
    std::size_t at = content.find(',');
    for (std::size_t i = 0; i < spec.fields.size(); ++i) {
      if (at == std::string_view::npos) return false;
      const std::size_t next = content.find(',', at + 1);
      const std::string_view field = content.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
      if (spec.fields[i].type == FieldType::kText) {
        if (i + 1 != spec.fields.size() || next != std::string_view::npos || text::only_blanks(field)) return false;
      } else if (!is_number(text::trimmed(field))) {
        return false;
      }
      at = next;
    }
    return at == std::string_view::npos;
  }

  std::string canonical_record(const RecordSpan& record, std::string_view content) const {
    const RecordSpec& spec = *record.specs.front();
    std::size_t at = content.find(',');
    std::string out(text::trimmed(content.substr(0, at)));
    for (const FieldSpec& field_spec : spec.fields) {
      const std::size_t next = content.find(',', at + 1);
      const std::string_view field = content.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
      out += ',';
      if (field_spec.type == FieldType::kText) {
        // The text as the field reader takes it: from its first byte that is
        // not a blank to the line end, trailing blanks included.
        out += ' ';
        out += field.substr(field.find_first_not_of(" \t"));
      } else {
        const std::string_view number = text::trimmed(field);
        const std::size_t width = field_spec.unit == "m" ? kMetresWidth : kValueWidth;
        out.append(width > number.size() ? width - number.size() : 1, ' ');
        out += number;
      }
      at = next;
    }
    return out;
  }

  std::string emit(const std::vector<LinePlan>& plans) const {
    std::string out;
    out.reserve(text_.size() + text_.size() / 8);
    bool blank_pending = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      const LinePlan& plan = plans[i];
      const std::string_view content = text_.substr(line.begin, line.content_end - line.begin);
      if (plan.form == LineForm::kBlank) {
        blank_pending = true;
        continue;
      }
      // One blank line for a run; the blank lines at the end go.
      if (blank_pending) out += kLineEnd;
      blank_pending = false;
      switch (plan.form) {
        case LineForm::kRecord:
          out += canonical_record(*plan.record, content);
          break;
        case LineForm::kHeader:
          out += text::trimmed(content);
          break;
        case LineForm::kVerbatim:
        case LineForm::kBlank:
          out += content;
          break;
      }
      if (plan.keep_line_end) {
        out += text_.substr(line.content_end, line.end - line.content_end);
      } else {
        out += kLineEnd;
      }
    }
    return out;
  }

  std::string_view text_;
  Description description_;
  std::vector<Line> lines_;
};

}  // namespace

std::string format_description(std::string_view text, Description description) {
  return Formatter(text, description).run();
}

Description description_of_file(std::string_view path, std::string_view text) {
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  if (name.ends_with(naming::kLineDescriptionEnd)) return Description::kLine;
  if (name.ends_with(naming::kTrainDescriptionEnd)) return Description::kTrain;
  std::size_t line_records = 0;
  std::size_t train_records = 0;
  for (const Line& line : lines_of(text)) {
    const std::string_view content = text.substr(line.begin, line.content_end - line.begin);
    const compiler::KeywordField field(text::trimmed(content.substr(0, content.find(','))));
    if (field.text.empty() || field.text.front() == '[') continue;
    for (const RecordSpec& spec : compiler::record_specs()) {
      if (!compiler::keyword_matches(spec, field)) continue;
      ++(compiler::description_of(spec.group) == Description::kLine ? line_records : train_records);
      break;
    }
  }
  return line_records > train_records ? Description::kLine : Description::kTrain;
}

}  // namespace tools
