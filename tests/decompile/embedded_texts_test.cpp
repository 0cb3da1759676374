// The embedded scenario decompiles to texts its author would recognise: the
// same sections in the same order, and the same records wherever the
// compiled bytes decide them. What the bytes do not keep: the type a
// mountain stretch was given when it starts 150 m or less after the one
// before it (it is compiled as type 3, and the texts say 3), whether a
// stretch shorter than four cells asked for tunnel markers (it has room for
// none), and the time of a signal whose left group is not 2 (never stored).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "compiler/check.h"
#include "compiler/compile.h"
#include "compiler/output.h"
#include "decompiler/decompile.h"
#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"
#include "scenario/description_header.h"
#include "reading/record_layout.h"
#include "scenario/document.h"
#include "scenario/embedded_scenario.h"
#include "scenario/line_description.h"
#include "scenario/train_description.h"
#include "text/blanks.h"

namespace {

// A description as its author reads it, read as the compile reads it: the
// section headers in order, and each record kind's records in order, every
// field as written without its blanks (a curve's keyword, which holds its
// side and radius, as a field of its own).
struct Records {
  std::vector<std::string> sections;
  std::map<std::string, std::vector<std::vector<std::string>>> by_keyword;
};

Records records_of(const std::string& text, compiler::Description description) {
  const compiler::RecordLayout layout = compiler::read_layout(text, description);
  EXPECT_EQ(layout.end, compiler::ReadingEnd::kEnd);
  const auto written = [&](const compiler::FieldSpan& field) {
    return std::string(text::trimmed(std::string_view(text).substr(field.offset, field.length)));
  };
  Records records;
  if (layout.general_header) records.sections.push_back(written(*layout.general_header));
  for (const compiler::RecordSpan& record : layout.records) {
    if (record.specs.empty()) {
      records.sections.push_back(written(record.keyword));
      continue;
    }
    std::string keyword = written(record.keyword);
    std::vector<std::string> fields;
    if (record.specs.front()->id == compiler::RecordId::kCurve) {
      fields.push_back(keyword);
      keyword = "curva";
    }
    for (const compiler::FieldSpan& field : record.fields) fields.push_back(written(field));
    records.by_keyword[keyword].push_back(fields);
  }
  if (layout.last_field) records.sections.push_back(written(*layout.last_field));
  return records;
}

struct Decompiled {
  std::string line;
  std::string train;
};

// Who the texts say wrote them: the caller names itself.
constexpr std::string_view kWrittenBy = "the decompile tests";

Decompiled decompile_embedded() {
  compiler::CompileRequest request;
  request.scenario_id = scenario::kScenarioId;
  request.train_id = scenario::kTrainId;
  request.sources.line = compiler::in_memory("Alvera_Monteluce_linea.txt",
                                             scenario::document_bytes(scenario::line_description_lines()));
  request.sources.train = compiler::in_memory("Alvera_Monteluce_2734-2-.txt",
                                              scenario::document_bytes(scenario::train_description_lines()));
  compiler::CompiledModel model;
  EXPECT_TRUE(compiler::compile_model(model, request));
  EXPECT_FALSE(compiler::stamp(model).has_value());
  const std::string route = compiler::encode_route_file(model.route);
  const std::string table = compiler::encode_scenario_file(model.scenario_table);
  const std::string plan = compiler::encode_line_data_file(model.track_plan);
  const decompiler::Decompiled texts = decompiler::decompile_bytes(
      {"Alvera_Monteluce_2734-2.dat", "Alvera_Monteluce_2734-2.sim", "Alvera_Monteluce_linea.dat", route, table, plan},
      kWrittenBy);
  EXPECT_TRUE(texts.ok());
  EXPECT_EQ(texts.scenario_id, scenario::kScenarioId);
  EXPECT_EQ(texts.train_id, scenario::kTrainId);
  return {texts.line_text, texts.train_text};
}

class EmbeddedTexts : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    decompiled_ = new Decompiled(decompile_embedded());
    const auto kLine = compiler::Description::kLine;
    const auto kTrain = compiler::Description::kTrain;
    line_ = new Records(records_of(decompiled_->line, kLine));
    train_ = new Records(records_of(decompiled_->train, kTrain));
    embedded_line_ = new Records(records_of(scenario::document_bytes(scenario::line_description_lines()), kLine));
    embedded_train_ = new Records(records_of(scenario::document_bytes(scenario::train_description_lines()), kTrain));
  }
  static Decompiled* decompiled_;
  static Records* line_;
  static Records* train_;
  static Records* embedded_line_;
  static Records* embedded_train_;
};
Decompiled* EmbeddedTexts::decompiled_ = nullptr;
Records* EmbeddedTexts::line_ = nullptr;
Records* EmbeddedTexts::train_ = nullptr;
Records* EmbeddedTexts::embedded_line_ = nullptr;
Records* EmbeddedTexts::embedded_train_ = nullptr;

TEST_F(EmbeddedTexts, StartWithTheHeaderThatNamesTheirCaller) {
  EXPECT_TRUE(decompiled_->line.starts_with(scenario::line_description_header(kWrittenBy))) << decompiled_->line;
  EXPECT_TRUE(decompiled_->train.starts_with(scenario::train_description_header(kWrittenBy))) << decompiled_->train;
}

TEST_F(EmbeddedTexts, KeepTheSectionsInTheirOrder) {
  EXPECT_EQ(line_->sections, embedded_line_->sections);
  EXPECT_EQ(train_->sections, embedded_train_->sections);
}

TEST_F(EmbeddedTexts, HoldTheSameRecordsWhereTheBytesDecideThem) {
  for (const auto& [texts, embedded, keywords] :
       {std::tuple{line_, embedded_line_,
                   std::vector<std::string>{"lunghezza percorso", "progressiva chilometrica uno",
                                            "progressiva chilometrica due", "progressiva chilometrica tre",
                                            "sfondo uno", "sfondo due", "sfondo tre", "ripetizione segnali 4 codici",
                                            "curva", "pendenza", "indicatori_vmax", "cartello_indicatore"}},
        std::tuple{train_, embedded_train_,
                   std::vector<std::string>{"numero vetture", "percentuale massa frenata", "sabbia", "orologio",
                                            "aderenza", "velocita", "stazione", "segnale"}}}) {
    for (const std::string& keyword : keywords) {
      SCOPED_TRACE(keyword);
      ASSERT_TRUE(embedded->by_keyword.count(keyword));
      std::vector<std::vector<std::string>> expected = embedded->by_keyword.at(keyword);
      if (keyword == "segnale") {
        for (std::vector<std::string>& fields : expected) {
          if (fields[1] != "2") fields[10] = "0";
        }
      }
      EXPECT_EQ(texts->by_keyword[keyword], expected);
    }
  }
  EXPECT_EQ(train_->by_keyword.count("rallentamento"), 0u);
  EXPECT_EQ(train_->by_keyword.count("abbattimento"), 0u);
}

TEST_F(EmbeddedTexts, KeepEveryMountainStretchWithItsTypeWhereItIsNotJoined) {
  const auto& stretches = line_->by_keyword["montagna"];
  const auto& embedded = embedded_line_->by_keyword.at("montagna");
  ASSERT_EQ(stretches.size(), embedded.size());
  for (std::size_t i = 0; i < embedded.size(); ++i) {
    SCOPED_TRACE(embedded[i][0] + " to " + embedded[i][1]);
    EXPECT_EQ(stretches[i][0], embedded[i][0]);
    EXPECT_EQ(stretches[i][1], embedded[i][1]);
    const int start = std::stoi(embedded[i][0]);
    const int end = std::stoi(embedded[i][1]);
    const int type = std::stoi(embedded[i][2]);
    const bool joined = i > 0 && start - std::stoi(embedded[i - 1][1]) <= 150;
    // Every stretch of the embedded line starts and ends on the 50 m grid, so
    // it covers (end - start) / 50 cells.
    const bool room_for_markers = (end - start) / 50 >= 4;
    const int base = joined ? 3 : (type > 10 ? type - 10 : type);
    EXPECT_EQ(stretches[i][2], std::to_string(base + (type > 10 && room_for_markers ? 10 : 0)));
  }
}

TEST_F(EmbeddedTexts, CheckWithoutAWarning) {
  const compiler::CheckResult result = compiler::check_descriptions(
      {compiler::in_memory("Alvera_Monteluce_linea.txt", decompiled_->line),
       compiler::in_memory("Alvera_Monteluce_2734-2-.txt", decompiled_->train)});
  EXPECT_EQ(result.errors, 0u);
  EXPECT_EQ(result.warnings, 0u);
}

}  // namespace
