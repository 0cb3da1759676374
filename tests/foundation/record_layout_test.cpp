// The one reading of a description as data: each record's keyword and field
// spans and its section, the lines the compile passes over, and where and
// why the reading stops.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reading/error_kinds.h"
#include "reading/record_layout.h"

namespace compiler {
namespace {

// The bytes a span covers.
std::string written(std::string_view text, const FieldSpan& span) {
  return std::string(text.substr(span.offset, span.length));
}

// A record as a test expects it: its keyword as written, the record kinds
// it names, its fields as written and its section.
struct ExpectedRecord {
  std::string keyword;
  std::vector<RecordId> kinds;
  std::vector<std::string> fields;
  std::string section;
};

struct LayoutCase {
  std::string name;
  Description description;
  std::string text;
  std::vector<ExpectedRecord> records;
  std::string last_field;  // empty: none
};

class RecordLayoutReads : public testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayoutReads, EachRecordWithItsFieldsAndSection) {
  const LayoutCase& c = GetParam();
  const RecordLayout layout = read_layout(c.text, c.description);
  EXPECT_EQ(layout.end, ReadingEnd::kEnd);
  ASSERT_TRUE(layout.general_header.has_value());
  EXPECT_EQ(written(c.text, *layout.general_header), "[generale]");
  ASSERT_EQ(layout.records.size(), c.records.size());
  for (std::size_t i = 0; i < c.records.size(); ++i) {
    const RecordSpan& record = layout.records[i];
    const ExpectedRecord& expected = c.records[i];
    SCOPED_TRACE(expected.keyword);
    EXPECT_EQ(written(c.text, record.keyword), expected.keyword);
    std::vector<RecordId> kinds;
    for (const RecordSpec* spec : record.specs) kinds.push_back(spec->id);
    EXPECT_EQ(kinds, expected.kinds);
    std::vector<std::string> fields;
    for (const FieldSpan& field : record.fields) fields.push_back(written(c.text, field));
    EXPECT_EQ(fields, expected.fields);
    EXPECT_EQ(record.section, expected.section);
    EXPECT_FALSE(record.failed);
  }
  if (c.last_field.empty()) {
    EXPECT_FALSE(layout.last_field.has_value());
  } else {
    ASSERT_TRUE(layout.last_field.has_value());
    EXPECT_EQ(written(c.text, *layout.last_field), c.last_field);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, RecordLayoutReads,
    testing::Values(
        LayoutCase{"LineSections", Description::kLine,
                   "[generale]\r\nlunghezza percorso,  10000\r\n[pendenze]\r\n  pendenza,  0,  2 \r\n[fine]\r\n",
                   {{"lunghezza percorso", {RecordId::kLineLength}, {"10000"}, "[generale]"},
                    {"[pendenze]", {}, {}, "[pendenze]"},
                    {"pendenza", {RecordId::kGradient}, {"0", "2"}, "[pendenze]"}},
                   "[fine]"},
        // A train text field keeps its trailing blanks, as the compile does;
        // a quoted one spans its quotes.
        LayoutCase{"TrainTexts", Description::kTrain,
                   "text before the section\r\n[generale]\r\nvelocita, 0, 100\r\n[stazioni]\r\n"
                   "stazione, 2000, 12, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, PRIMA  \r\n"
                   "stazione, 6000, 12, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, \"SECONDA, BIS\"\r\n[fine]",
                   {{"velocita", {RecordId::kSpeedLimit}, {"0", "100"}, "[generale]"},
                    {"[stazioni]", {}, {}, "[stazioni]"},
                    {"stazione",
                     {RecordId::kStation},
                     {"2000", "12", "400", "0", "0", "0", "0", "0", "0", "0", "0", "0", "8", "0", "0", "0", "PRIMA  "},
                     "[stazioni]"},
                    {"stazione",
                     {RecordId::kStation},
                     {"6000", "12", "400", "0", "0", "0", "0", "0", "0", "0", "0", "0", "8", "0", "0", "0",
                      "\"SECONDA, BIS\""},
                     "[stazioni]"}},
                   "[fine]"},
        // What the compile passes over: a ruler field before a keyword, and
        // a word no record kind names (read, matched by none). A record's
        // fields may run on to the next line.
        LayoutCase{"PassedOver", Description::kLine,
                   "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\n-----, pendenza, 0, 2\r\n"
                   "pendenze, 100, 3\r\npendenza, 200,\r\n 4\r\n[fine]\r\n",
                   {{"lunghezza percorso", {RecordId::kLineLength}, {"10000"}, "[generale]"},
                    {"[pendenze]", {}, {}, "[pendenze]"},
                    {"pendenza", {RecordId::kGradient}, {"0", "2"}, "[pendenze]"},
                    {"pendenze", {}, {}, "[pendenze]"},
                    {"100", {}, {}, "[pendenze]"},
                    {"3", {}, {}, "[pendenze]"},
                    {"pendenza", {RecordId::kGradient}, {"200", "4"}, "[pendenze]"}},
                   "[fine]"}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

TEST(RecordLayout, SpansGiveTheLineAndColumnDiagnosticsUse) {
  const std::string text = "[generale]\r\nvelocita,   0,   100\r\n\taderenza, 5,\t60\r\n[fine]\r\n";
  const RecordLayout layout = read_layout(text, Description::kTrain);
  ASSERT_EQ(layout.records.size(), 2u);
  const RecordSpan& second = layout.records[1];
  EXPECT_EQ(second.keyword.line, 3);
  EXPECT_EQ(second.keyword.column, 2);
  ASSERT_EQ(second.fields.size(), 2u);
  EXPECT_EQ(second.fields[1].offset, text.find("60"));
  EXPECT_EQ(second.fields[1].line, 3);
  EXPECT_EQ(second.fields[1].column, 15);
  EXPECT_EQ(second.fields[1].value, 60);
  EXPECT_EQ(second.end, text.find("[fine]"));
}

TEST(RecordLayout, StopsWhereTheCompileStopsAndSaysWhy) {
  const std::string text =
      "[generale]\r\nlunghezza percorso, 10000\r\n[pendenze]\r\npendenza, 0, 2\r\npendenza, 4000, 2x\r\n"
      "pendenza, 5000, 3\r\n[fine]\r\n";
  const RecordLayout stopped = read_layout(text, Description::kLine);
  EXPECT_EQ(stopped.end, ReadingEnd::kReadingFailure);
  // The reading of the faulty record began after the record before it.
  EXPECT_EQ(stopped.stop_offset, text.find("pendenza, 4000"));
  ASSERT_TRUE(stopped.stop.has_value());
  EXPECT_EQ(stopped.stop->kind, ErrorKind::kReadingFailure);
  EXPECT_EQ(stopped.stop->line, 5);
  EXPECT_EQ(stopped.stop->column, 17);
  ASSERT_EQ(stopped.records.size(), 4u);
  EXPECT_TRUE(stopped.records.back().failed);
  EXPECT_EQ(stopped.records.back().fields.size(), 1u) << "the field before the faulty one was read";
  EXPECT_FALSE(stopped.last_field.has_value());

  // Going on as the check does, the faulty record is passed over.
  const RecordLayout went_on = read_layout(text, Description::kLine, AfterFailure::kGoOn);
  EXPECT_EQ(went_on.end, ReadingEnd::kEnd);
  ASSERT_EQ(went_on.records.size(), 5u);
  EXPECT_TRUE(went_on.records[3].failed);
  EXPECT_FALSE(went_on.records[4].failed);
  EXPECT_EQ(went_on.records[4].keyword.line, 6);
  EXPECT_EQ(went_on.records[4].fields.size(), 2u);
}

TEST(RecordLayout, ReadsNoRecordWithoutAGeneralSection) {
  struct Case {
    std::string text;
    Description description;
    ReadingEnd end;
  };
  // The line description's section search never takes the file's last
  // field; the train description's does.
  const Case cases[] = {
      {"lunghezza percorso, 10000\r\n", Description::kLine, ReadingEnd::kNoGeneralSection},
      {"", Description::kTrain, ReadingEnd::kNoGeneralSection},
      {"pendenza, 0, 2\r\n[generale]\r\n", Description::kLine, ReadingEnd::kNoGeneralSection},
      {"pendenza, 0, 2\r\n[generale]\r\n", Description::kTrain, ReadingEnd::kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RecordLayout layout = read_layout(c.text, c.description);
    EXPECT_EQ(layout.end, c.end);
    EXPECT_TRUE(layout.records.empty());
    EXPECT_EQ(layout.general_header.has_value(), c.end == ReadingEnd::kEnd);
  }
}

TEST(RecordLayout, KeepsTheQuotedTextsAndWhatTheyHide) {
  // The quote runs over the line end: the record on the next line is part
  // of the text, not a record.
  const std::string text =
      "[generale]\r\nlunghezza percorso, 10000\r\n[indicazioni]\r\ncartello_indicatore, 100, \"A\r\n"
      "pendenza, 0, 2\", 5\r\n[fine]\r\n";
  const RecordLayout layout = read_layout(text, Description::kLine);
  EXPECT_EQ(layout.end, ReadingEnd::kEnd);
  ASSERT_EQ(layout.quotes.size(), 1u);
  EXPECT_EQ(layout.quotes[0].open, text.find('"'));
  EXPECT_EQ(layout.quotes[0].close, text.rfind('"'));
  EXPECT_TRUE(layout.quotes[0].closed);
  for (const RecordSpan& record : layout.records) {
    EXPECT_EQ(record.keyword_text.find("pendenza"), std::string::npos);
  }
}

TEST(RecordLayout, SectionOfALineIsTheLastHeaderReadAboveIt) {
  const std::string text = "intro\r\n[generale]\r\nvelocita, 0, 100\r\n\r\n[segnali]\r\nseg\r\n\r\n[fine]\r\n";
  const RecordLayout layout = read_layout(text, Description::kTrain);
  EXPECT_EQ(section_of_line(layout, 1), "");
  EXPECT_EQ(section_of_line(layout, 2), "[generale]");
  EXPECT_EQ(section_of_line(layout, 4), "[generale]");
  EXPECT_EQ(section_of_line(layout, 5), "[segnali]");
  EXPECT_EQ(section_of_line(layout, 7), "[segnali]");
  ASSERT_NE(record_on_line(layout, 6), nullptr);
  EXPECT_EQ(record_on_line(layout, 6)->keyword_text, "seg");
  EXPECT_EQ(record_on_line(layout, 4), nullptr);
}

}  // namespace
}  // namespace compiler
