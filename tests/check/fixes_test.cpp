// The fixes a diagnostic carries: where a replacement is certain, the
// diagnostic holds its span and its text, and applying it makes the pair
// check clean; where the author must choose, it holds none.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compiler/check.h"
#include "reading/diagnostics.h"

namespace {

using compiler::Diagnostic;
using compiler::Fix;
using compiler::WarningRule;

// Each call checks the pair afresh from two in-memory sources labelled "L" and "T", so no case
// sees state left by another.
compiler::CheckResult check_texts(const std::string& line, const std::string& train) {
  compiler::DescriptionSources sources;
  sources.line = compiler::in_memory("L", line);
  sources.train = compiler::in_memory("T", train);
  return compiler::check_descriptions(sources);
}

// A line description that checks clean with the train below, with general
// records and body records put in.
std::string line_text(const std::string& general = "", const std::string& body = "",
                      const std::string& length = "10000") {
  return "[generale]\r\nlunghezza percorso,    " + length + "\r\n" + general + "[pendenze]\r\npendenza,  0,   2\r\n" +
         body + "[fine]\r\n";
}

std::string train_text(const std::string& general = "", const std::string& body = "",
                       const std::string& name = "PRIMA") {
  return "[generale]\r\nvelocita,   0,   100\r\naderenza,   0,   100\r\n" + general +
         "[stazioni]\r\nstazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,   0, 0, 0, " + name + "\r\n" +
         body + "[fine]\r\n";
}

// The text with fix applied, as an editor applies it: the span must lie on
// its line (CR LF, LF or a lone CR end a line, as the compiler reads them).
std::optional<std::string> applied(std::string text, const Fix& fix) {
  // Returns nullopt instead of throwing when the text lacks the line or the span overruns it, so
  // the test can report it as a failed assertion.
  std::size_t start = 0;
  // Steps past fix.line - 1 line ends. A CR LF pair is one end and moves 2 bytes; a lone CR or LF
  // moves 1, matching the compiler's line count.
  for (int line = 1; line < fix.line; ++line) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  // Past the last line end, find_first_of gives npos, and min clamps it to the text size, so a
  // final line without a terminator still has an end.
  const std::size_t line_end = std::min(text.find_first_of("\r\n", start), text.size());
  // Columns count from 1. A span may end exactly at line_end, so a zero-length fix there inserts
  // at the end of the line, as the unclosed-quote fix does; it may never reach into the line end
  // bytes.
  const std::size_t from = start + static_cast<std::size_t>(fix.column - 1);
  if (fix.column < 1 || from + fix.length > line_end) return std::nullopt;
  // A zero length inserts and an empty replacement deletes; the byte-order-mark fix removes 3
  // bytes at 1:1.
  return text.replace(from, fix.length, fix.replacement);
}

// Gives the first diagnostic of the rule, or nullptr. The pointer points into result and is valid
// only while result lives.
const Diagnostic* find_rule(const compiler::CheckResult& result, WarningRule rule) {
  for (const Diagnostic& d : result.diagnostics) {
    if (d.rule == rule) return &d;
  }
  return nullptr;
}

// Concatenates every rendered diagnostic. An empty string means neither errors nor warnings, so
// the same text serves as the clean check and as the failure message.
std::string listed(const compiler::CheckResult& result) {
  std::string text;
  for (const Diagnostic& d : result.diagnostics) text += compiler::render_diagnostic(d);
  return text;
}

TEST(DiagnosticFixes, ACertainReplacementTravelsWithItsDiagnostic) {
  // in_line picks the text the fix applies to. The expected fix is written as a Fix value and then
  // compared field by field.
  const struct {
    const char* what;
    bool in_line;  // the fix is in the line description, else in the train's
    std::string line;
    std::string train;
    WarningRule rule;
    Fix fix;
  } cases[] = {
      {"a misspelt keyword", false, line_text(),
       train_text("", "[segnali]\r\nsegnael,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n"),
       WarningRule::kUnknownKeyword, {7, 1, 7, "segnale", "replace 'segnael' with 'segnale'"}},
      {"a misspelt keyword in capitals between blanks", true, line_text("", "  Pendenze ,  4000,   0\r\n"),
       train_text(), WarningRule::kUnknownKeyword, {5, 3, 8, "pendenza", "replace 'Pendenze' with 'pendenza'"}},
      {"a misspelt section header", true, line_text("", "[curvve]\r\n"), train_text(), WarningRule::kUnknownSection,
       {5, 1, 8, "[curve]", "replace '[curvve]' with '[curve]'"}},
      {"a chainage keyword given twice", true,
       line_text("progressiva chilometrica tre,    2000,    2000,    0\r\n"
                 "progressiva chilometrica tre,    6000,    6000,    0\r\n"),
       train_text(), WarningRule::kRepeatedChainage,
       {4, 1, 28, "progressiva chilometrica uno", "replace the keyword with 'progressiva chilometrica uno'"}},
      {"a keyword recognised only in small letters", true, line_text("Sfondo Uno,    1\r\n"), train_text(),
       WarningRule::kLetterCase, {3, 1, 10, "sfondo uno", "write 'Sfondo Uno' in small letters"}},
      {"a speed rounded to its step", false, line_text(), train_text("", "[vel_limite]\r\nvelocita,   3000,   102\r\n"),
       WarningRule::kNotAMultiple, {7, 21, 3, "100", "write 100, the value the compile stores"}},
      {"a quote never closed", false, line_text(), train_text("", "", "\"PRIMA  "), WarningRule::kUnclosedQuote,
       {5, 80, 0, "\"", "close the quote at the end of its line"}},
      {"a byte-order mark", true, "\xef\xbb\xbf" + line_text(), train_text(), WarningRule::kByteOrderMark,
       {1, 1, 3, "", "delete the byte-order mark"}},
      {"UTF-8 letters", true, line_text("", "[indicazioni]\r\ncartello_indicatore,  2450,   (CITT\xc3\x80)(S\xc3\xa9)\r\n"),
       train_text(), WarningRule::kUtf8Text,
       {6, 36, 7, "\xc0)(S\xe9", "write the letters of this line in Windows-1252"}},
      {"a line length in kilometres", true, line_text("", "pendenza,  4000,   0\r\npendenza,  6000,   1\r\n", "10"),
       train_text(), WarningRule::kLengthInKilometres, {2, 24, 2, "10000", "write the length in metres"}},
  };
  // The base pair must check clean first, so every diagnostic met later comes from what a case
  // added or changed.
  ASSERT_EQ(listed(check_texts(line_text(), train_text())), "") << "the base pair checks clean";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const compiler::CheckResult result = check_texts(c.line, c.train);
    const Diagnostic* d = find_rule(result, c.rule);
    ASSERT_NE(d, nullptr) << listed(result);
    // A certain replacement is exactly one fix; zero or several would leave the editor to choose.
    ASSERT_EQ(d->fixes.size(), 1u) << compiler::render_diagnostic(*d);
    const Fix& fix = d->fixes[0];
    EXPECT_EQ(fix.line, c.fix.line);
    EXPECT_EQ(fix.column, c.fix.column);
    EXPECT_EQ(fix.length, c.fix.length);
    EXPECT_EQ(fix.replacement, c.fix.replacement);
    EXPECT_EQ(fix.label, c.fix.label);
    // The fix is applied to the text that holds the faulty record, and the other text is left
    // unchanged.
    const std::optional<std::string> fixed = applied(c.in_line ? c.line : c.train, fix);
    ASSERT_TRUE(fixed) << "the span lies on its line";
    const compiler::CheckResult after =
        c.in_line ? check_texts(*fixed, c.train) : check_texts(c.line, *fixed);
    EXPECT_EQ(listed(after), "") << "the fixed pair checks clean:\n" << *fixed;
  }
}

// Where the replacement is the author's to choose, the diagnostic says so
// in words and carries no fix.
TEST(DiagnosticFixes, NoneWhereTheAuthorMustChoose) {
  // No fix is expected here, so each case holds only the texts and the rule to find.
  const struct {
    const char* what;
    std::string line;
    std::string train;
    WarningRule rule;
  } cases[] = {
      {"a slowdown's speed, stored as written", line_text(),
       train_text("", "[rallentamenti]\r\nrallentamento,    3000,   62,   400,  0,  1,  0\r\n"), WarningRule::kNotAMultiple},
      {"a quote closed on a later line", line_text(),
       train_text("", "[segnali]\r\nsegnale,    5050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n\"\r\n", "\"PRIMA"),
       WarningRule::kUnclosedQuote},
      {"a misspelt keyword in quotes", line_text("", "\"pendenze\",  4000,   0\r\n"), train_text(),
       WarningRule::kUnknownKeyword},
      {"UTF-8 letters that Windows-1252 lacks", line_text("", "[indicazioni]\r\ncartello_indicatore,  2450,   (\xc4\x80)\r\n"),
       train_text(), WarningRule::kUtf8Text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const compiler::CheckResult result = check_texts(c.line, c.train);
    const Diagnostic* d = find_rule(result, c.rule);
    ASSERT_NE(d, nullptr) << listed(result);
    // gtest evaluates the streamed message only when the expectation fails, so fixes[0] is read
    // only when at least one fix exists.
    EXPECT_TRUE(d->fixes.empty()) << d->fixes[0].label;
  }
}

}  // namespace
