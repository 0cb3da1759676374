/*
 * Reads a description's text field by field, with one position, pos_, that each read moves
 * forward. require_more skips blanks and line ends and notes where the field starts; read_text or
 * read_number takes the field and notes where its written bytes end; consume_delimiter then eats
 * one comma or one line end, so the next read starts at the next field. Quoted texts are appended
 * to the vector lent through keep_quotes, and the first one that crosses a line end is held until
 * take_spanning_quote.
 */
#include "reading/field_reader.h"

#include <algorithm>

#include "reading/text.h"

namespace compiler {

// Looks ahead without moving pos_, so a caller can test for the end between fields.
bool FieldReader::at_end() const { return scan_over(text_, pos_, kBlankBytes | kLineEndBytes) == text_.size(); }

void FieldReader::skip_blanks() { pos_ = scan_over(text_, pos_, kBlankBytes); }

void FieldReader::skip_blanks_and_line_ends() { pos_ = scan_over(text_, pos_, kBlankBytes | kLineEndBytes); }

// A CR followed by LF counts as one line end, and a lone CR ends a line just as a lone LF does.
bool FieldReader::consume_line_end() {
  if (!more()) return false;
  if (peek() == '\r') {
    ++pos_;
    if (more() && peek() == '\n') ++pos_;
    return true;
  }
  if (peek() == '\n') {
    ++pos_;
    return true;
  }
  return false;
}

void FieldReader::require_more() {
  skip_blanks_and_line_ends();
  // The failure carries no field text and a limit of 0; reading_failure_diagnostic names the
  // missing field from the record being read.
  if (!more()) throw ReadingFailure(ReadingFailure::Problem::kMissing, {}, 0);
  field_start_ = pos_;
}

std::string FieldReader::read_text() {
  require_more();
  std::string field;
  if (peek() == '"') {
    const std::size_t begin = pos_ + 1;
    // The closing quote is searched for across line ends, so a quote left open swallows the lines
    // after it.
    std::size_t close = text_.find('"', begin);
    const bool closed = close != std::string_view::npos;
    if (!closed) close = text_.size();  // an unclosed quote runs to the end
    field.assign(text_.substr(begin, close - begin));
    if (quotes_) quotes_->push_back({pos_, close, closed});
    if (!spanning_quote_ && field.find_first_of("\r\n") != std::string::npos) {
      spanning_quote_ = SpanningQuote{pos_, close};
    }
    // Just past the closing quote; for an unclosed quote close is text_.size(), and pos_ stops
    // there rather than one beyond.
    pos_ = std::min(close + 1, text_.size());
    field_end_ = pos_;
    // Whatever follows the closing quote before the delimiter is passed over and not kept:
    // "ab"cd,x reads ab.
    skip_to_delimiter();
  } else {
    const std::size_t begin = pos_;
    skip_to_delimiter();
    field_end_ = pos_;
    field.assign(text_.substr(begin, pos_ - begin));
  }
  consume_delimiter();
  return field;
}

void FieldReader::resume_after_line_of(std::size_t offset) {
  std::size_t next = scan_to(text_, offset, kLineEndBytes);
  if (next < text_.size() && text_[next] == '\r') ++next;
  if (next < text_.size() && text_[next] == '\n') ++next;
  // Never moves backwards, so a reader that already read into a later line keeps its place.
  pos_ = std::max(pos_, next);
}

void FieldReader::restart_after_line_of(std::size_t offset) {
  std::size_t next = scan_to(text_, offset, kLineEndBytes);
  if (next < text_.size() && text_[next] == '\r') ++next;
  if (next < text_.size() && text_[next] == '\n') ++next;
  pos_ = next;
}

void FieldReader::skip_to_delimiter() { pos_ = scan_to(text_, pos_, kCommaBytes | kLineEndBytes); }

void FieldReader::consume_delimiter() {
  if (more() && peek() == ',') {
    ++pos_;
  } else {
    consume_line_end();
  }
}

std::int64_t FieldReader::read_number(std::int64_t min, std::int64_t max) {
  require_more();
  std::int64_t value = 0;
  // A comma right after the skipped blanks is an empty field: it reads 0 and is not compared with
  // min or max.
  if (peek() != ',') {
    const std::size_t begin = pos_;
    // The field as the author wrote it, for the report of a failure.
    const auto field_text = [&] {
      const std::size_t end = scan_to(text_, begin, kCommaBytes | kBlankBytes | kLineEndBytes);
      return std::string(text_.substr(begin, end - begin));
    };
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      ++pos_;
    }
    const std::size_t digits_start = pos_;
    bool too_large = false;
    while (more() && peek() >= '0' && peek() <= '9') {
      // Once the value passes 2^40, no further digit is added, so the int64 cannot overflow; such
      // a field is then refused as above max, or as below min when it has a minus sign.
      if (value > (std::int64_t{1} << 40)) too_large = true;
      if (!too_large) value = value * 10 + (peek() - '0');
      ++pos_;
    }
    // No digit at all ("+", "abc"), or digits followed by anything but a blank, comma or line end
    // ("12a", "1.5"), is not a number. For read_byte, "300" fails as above 255 and "-1" as below
    // 0.
    if (pos_ == digits_start || (more() && peek() != ',' && !is_blank(peek()) && !is_line_end(peek()))) {
      throw ReadingFailure(ReadingFailure::Problem::kNotANumber, field_text(), 0);
    }
    if (too_large && negative) throw ReadingFailure(ReadingFailure::Problem::kBelow, field_text(), min);
    if (negative) value = -value;
    if (too_large || value > max) throw ReadingFailure(ReadingFailure::Problem::kAbove, field_text(), max);
    if (value < min) throw ReadingFailure(ReadingFailure::Problem::kBelow, field_text(), min);
  }
  field_end_ = pos_;
  // Blanks after the digits are passed, so "12 ," still consumes its comma; "12 34" consumes
  // nothing and leaves 34 to be read as the next field.
  skip_blanks();
  consume_delimiter();
  return value;
}

}  // namespace compiler
