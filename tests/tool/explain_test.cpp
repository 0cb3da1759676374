// scenario_tool explain, through the built executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::ProgramRun;

ProgramRun tool(const std::vector<std::string>& arguments) {
  return testing_support::run_program(SCENARIO_TOOL_EXE, arguments);
}

TEST(ToolExplain, PrintsTheKindWithItsExamples) {
  const ProgramRun run = tool({"explain", "16"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  // rfind(text, 0) == 0 tests that the output starts with the heading.
  EXPECT_EQ(run.standard_output.rfind("error 16: the cell of this signal is already taken\n", 0), 0u)
      << run.standard_output;
  EXPECT_NE(run.standard_output.find("\nWrong (train description"), std::string::npos);
  EXPECT_NE(run.standard_output.find("\nCorrected:\n"), std::string::npos);
  EXPECT_EQ(run.standard_error, "");
}

TEST(ToolExplain, StampingErrorsAreExplainedToo) {
  const ProgramRun run = tool({"explain", "1251"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output.rfind("error 1251: ", 0), 0u) << run.standard_output;
}

TEST(ToolExplain, WithoutAKindListsEveryKind) {
  const ProgramRun run = tool({"explain"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  // Kinds are listed one per line as number, tab, text; "\n14\t" must be absent because 14 is not
  // a kind, as the usage message below also lists.
  for (const char* line : {"1\tline length above", "25\t", "103\t", "1250\t", "1251\t"}) {
    EXPECT_NE(run.standard_output.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(run.standard_output.find("\n14\t"), std::string::npos);
  // Warning rules are listed by name on their own lines, alongside the numbered kinds.
  for (const char* line : {"\nvalue-wraps\t", "\nunknown-keyword\t", "\nno-station\t"}) {
    EXPECT_NE(run.standard_output.find(line), std::string::npos) << line;
  }
}

TEST(ToolExplain, ExplainsAWarningRuleByItsName) {
  const ProgramRun run = tool({"explain", "value-wraps"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output.rfind("warning value-wraps: ", 0), 0u) << run.standard_output;
  EXPECT_NE(run.standard_output.find("pendenza,  0,   200"), std::string::npos) << run.standard_output;
}

// The forms an author copies from a message name the same kind or rule as
// the bare number or name, given as one argument or as several words.
TEST(ToolExplain, TakesTheFormsMessagesPrint) {
  struct Case {
    std::vector<std::string> arguments;
    std::string same_as;
  };
  const Case cases[] = {
      {{"explain", "error 16"}, "16"},
      {{"explain", "error", "16"}, "16"},
      {{"explain", "error 16:"}, "16"},
      {{"explain", " 16 "}, "16"},
      {{"explain", "(scenario_tool explain 16)"}, "16"},
      {{"explain", "[value-wraps]"}, "value-wraps"},
      {{"explain", "warning value-wraps:"}, "value-wraps"},
  };
  for (const Case& c : cases) {
    const ProgramRun bare = tool({"explain", c.same_as});
    const ProgramRun run = tool(c.arguments);
    EXPECT_EQ(run.exit_status, 0) << c.arguments.back() << "\n" << run.standard_error;
    EXPECT_EQ(run.standard_output, bare.standard_output) << c.arguments.back();
    EXPECT_FALSE(run.standard_output.empty());
  }
}

// A record keyword gives the record's part of the reference page: its file
// and section, each field with its unit and range, an example and what the
// compiler does with it.
TEST(ToolExplain, ARecordKeywordGivesItsFieldsUnitsAndExample) {
  const ProgramRun run = tool({"explain", "stazione"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const std::string& text = run.standard_output;
  EXPECT_EQ(text.rfind("stazione: station (train description)\n", 0), 0u) << text;
  for (const char* part :
       {"Section [stazioni].", "\n  position   m     a multiple of 50, increasing", "\n  hours      h     0 to 23",
        "\n  name             text to the line end, no comma", "\n  25 and above\n      Stop cell: none",
        "\nExample:\n\n    stazione,    2750, 12,", "\nWhat the compiler does: ", "\nErrors: 15 ("}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  // No line of the text is wider than a terminal.
  std::size_t widest = 0;
  // Measures each line between newlines; the loop ends when start steps past the newline at the
  // end of the text.
  for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    widest = std::max(widest, end - start);
  }
  // 84 columns is the widest line allowed.
  EXPECT_LE(widest, 84u);

  // Letter case, runs of blanks and the keyword as the reader matches it.
  struct Case {
    std::vector<std::string> arguments;
    const char* heading;
  };
  // Case and runs of blanks are ignored, and separate words are joined; the last two cases show
  // the keyword named by its heading, as the reader matches it.
  const Case cases[] = {
      {{"explain", "Lunghezza  percorso"}, "lunghezza percorso: line length (line description)\n"},
      {{"explain", "lunghezza", "percorso"}, "lunghezza percorso: line length (line description)\n"},
      {{"explain", "curvad3"}, "curva: curve (line description)\n"},
      {{"explain", "ripetizione segnali 9 codici"}, "ripetizione segnali 4 codici: cab-signal repetition"},
  };
  for (const Case& c : cases) {
    const ProgramRun named = tool(c.arguments);
    EXPECT_EQ(named.exit_status, 0) << c.heading << named.standard_error;
    EXPECT_EQ(named.standard_output.rfind(c.heading, 0), 0u) << named.standard_output;
  }
}

// A name that is none of them gets the nearest rules or keywords.
TEST(ToolExplain, AMisspeltNameGetsTheNearest) {
  struct Case {
    const char* typed;
    const char* suggestion;
  };
  const Case cases[] = {
      {"stazoine", "(did you mean 'stazione'?)"},
      {"value-wrap", "(did you mean 'value-wraps'?)"},
      {"Value-Wraps", "(did you mean 'value-wraps'?)"},
      {"[valeu-wraps]", "(did you mean 'value-wraps'?)"},
      {"sfondo tue", "(did you mean 'sfondo due' or 'sfondo tre'?)"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = tool({"explain", c.typed});
    // 64 is the conventional usage-error status from sysexits.h; the suggestion and the keyword
    // list go to standard error.
    EXPECT_EQ(run.exit_status, 64) << c.typed;
    EXPECT_NE(run.standard_error.find(c.suggestion), std::string::npos) << run.standard_error;
    EXPECT_NE(run.standard_error.find("; the keywords are lunghezza percorso,"), std::string::npos);
  }
  // A name too far from any keyword or rule gets no suggestion, only the list.
  EXPECT_EQ(tool({"explain", "abc"}).standard_error.find("did you mean"), std::string::npos);
}

TEST(ToolExplain, AnUnknownKindIsAUsageError) {
  // The cases cover gaps in the numbering (14, 23), zero and negative numbers, trailing junk, a
  // number too large to fit, and rule names that do not match exactly.
  for (const char* kind : {"14", "23", "0", "-1", "16x", "abc", "99999999999", "value-wrap", "Value-Wraps"}) {
    const ProgramRun run = tool({"explain", kind});
    EXPECT_EQ(run.exit_status, 64) << kind;
    EXPECT_EQ(run.standard_output, "") << kind;
    // The message lists the valid kinds as ranges, followed by the rule names.
    EXPECT_NE(run.standard_error.find("the kinds are 1 to 13, 15 to 22, 24, 25, 101 to 103, 1250, 1251; the rules "
                                      "are utf8-text, byte-order-mark,"),
              std::string::npos)
        << run.standard_error;
  }
}

}  // namespace
