// The decoded fields that `scenario_tool dump` prints beside the raw ones.
// Whether its JSON fits docs/dump.schema.json is checked by a real JSON
// Schema validator in dump_schema_test.py.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

#include "model/cell_kinds.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using testing_support::ProgramRun;
using testing_support::TempDir;

// Runs the built tool with the suite's shared folder as its working folder, so the names passed to
// it resolve inside that folder.
ProgramRun tool(const std::vector<std::string>& arguments, const std::string& folder) {
  return testing_support::run_program(SCENARIO_TOOL_EXE, arguments, folder);
}

// The embedded scenario compiled once, by the tool, for every test here.
class DumpSchema : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, and the shared folder outlives every test. The order
  // matters: the sources step runs first in the folder, and then the compile reads the two
  // description files by name from it.
  static void SetUpTestSuite() {
    // Allocated with new because a static member must outlive each test; TearDownTestSuite deletes
    // it.
    folder_ = new TempDir;
    // Its exit status is not checked here; if this step fails, the compile below fails and every
    // test stops in SetUp.
    tool({"sources", "."}, folder_->path());
    compile_status_ = tool({"compile", "Alvera_Monteluce_linea.txt", "Alvera_Monteluce_2734-2-.txt"}, folder_->path())
                          .exit_status;
  }
  static void TearDownTestSuite() { delete folder_; }
  // Every test stops at once if the shared compile failed, rather than failing later on a dump of
  // missing files; the -1 start value also fails here if the compile never ran.
  void SetUp() override { ASSERT_EQ(compile_status_, 0); }

  // Shared by the tests to read one compiled file as JSON; output that is not JSON makes parse
  // throw, and gtest then fails the test.
  static json dump(const std::string& name) {
    const ProgramRun run = tool({"dump", name}, folder_->path());
    // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    return json::parse(run.standard_output);
  }

  static TempDir* folder_;
  static int compile_status_;
};

TempDir* DumpSchema::folder_ = nullptr;
int DumpSchema::compile_status_ = -1;

TEST_F(DumpSchema, RouteCellsCarryTheirMeanings) {
  const json cells = dump("Alvera_Monteluce_2734-2.dat")["cells"];
  // Cell 22 holds the signal at 1050 m: values 40, 10, 0, packed kinds 6.
  const json& signal = cells[22];
  // The expected metres imply 50 m per cell: index 22 gives 22 × 50 = 1100, and index 1 gives 50,
  // which matches the CSV row checked in the test below.
  EXPECT_EQ(signal["metre"], 1100);
  EXPECT_EQ(signal["kind_name"], "signal");
  EXPECT_EQ(signal["object"], "signal, values (left/right) 4/0 1/0 0/0, tens digit 0, left group kind 2, "
                              "right group kind 0");
  // Its approach markers stand 100 m apart before it.
  EXPECT_EQ(cells[20]["marker"], 61);
  EXPECT_EQ(cells[20]["marker_meaning"], "signal approach 1, left group kind 2, right group kind 0");
  // Cell 1: 30 km/h and 2 per mille (bytes 6 and 102).
  EXPECT_EQ(cells[1]["speed_limit"], 6);
  EXPECT_EQ(cells[1]["speed_limit_kmh"], 30);
  EXPECT_EQ(cells[1]["gradient"], 102);
  EXPECT_EQ(cells[1]["gradient_per_mille"], 2);
  // A cell with no object prints the field as JSON null, not as an empty string.
  EXPECT_EQ(cells[1]["object"], nullptr);
  EXPECT_EQ(cells[1]["tunnel_meaning"], "open line");
}

TEST_F(DumpSchema, ScenarioEntriesCarryTheirRolesAndTimes) {
  const json entries = dump("Alvera_Monteluce_2734-2.sim")["entries"];
  EXPECT_EQ(entries[0]["role"], "unused");
  EXPECT_EQ(entries[1]["role"], "station");
  EXPECT_EQ(entries[1]["text"], "ALVERA LEVANTE");
  EXPECT_EQ(entries[16]["role"], "station");
  EXPECT_EQ(entries[17]["role"], "empty");
  EXPECT_EQ(entries[80]["role"], "board text");
  EXPECT_EQ(entries[85]["role"], "scenario header");
  // The null time, checked alongside the raw field, shows that entry 85 is decoded by its role
  // rather than converted from its seconds.
  EXPECT_EQ(entries[85]["time"], nullptr) << "entry 85's seconds hold a code, not a time";
  for (int entry = 1; entry <= 16; ++entry) {
    const int seconds = entries[entry]["seconds"];
    char expected[16];
    // Rebuilds the expected clock text from the raw seconds, for example 3725 → 3725/3600 = 1,
    // 3725/60%60 = 2, 3725%60 = 5 → "01:02:05".
    std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    EXPECT_EQ(entries[entry]["time"], expected) << entry;
  }
  // Entry 86 keeps its time as three separate words, read here as hours, minutes and seconds,
  // rather than as a count of seconds.
  const json& clock = entries[86];
  char expected[16];
  std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", clock["word3"].get<int>(), clock["word4"].get<int>(),
                clock["word5"].get<int>());
  EXPECT_EQ(clock["time"], expected);
}

TEST_F(DumpSchema, CsvKeepsItsRawColumnsUnlessDecodedIsAsked) {
  const ProgramRun raw = tool({"dump", "Alvera_Monteluce_2734-2.dat", "--csv"}, folder_->path());
  // Compares only the header row: the text up to the first newline, or the whole output if there
  // is none.
  EXPECT_EQ(raw.standard_output.substr(0, raw.standard_output.find('\n')),
            "index,kind,param1,param2,param3,param4,param5,marker,tunnel,speed_limit,gradient,adhesion");
  const ProgramRun decoded = tool({"dump", "Alvera_Monteluce_2734-2.dat", "--csv", "--decoded"}, folder_->path());
  EXPECT_EQ(decoded.standard_output.substr(0, decoded.standard_output.find('\n')),
            "index,metre,kind,kind_name,param1,param2,param3,param4,param5,object,marker,marker_meaning,tunnel,"
            "tunnel_meaning,speed_limit,speed_limit_kmh,gradient,gradient_per_mille,adhesion");
  // The leading newline anchors a data row rather than a header. Row 1 shows the decoded columns
  // placed between the raw ones: metre 50, kind 0 named none, then param1 5121.
  EXPECT_NE(decoded.standard_output.find("\n1,50,0,none,5121,"), std::string::npos);
}

// The schema lists the kind names a dump may print: the model's table of
// cell kinds, and "unknown" for a byte the table has no row for.
TEST(DumpSchemaFile, KindNamesAreThoseOfTheCellKindTable) {
  // TEST_SOURCE_DIR is the tests folder, so the schema is looked up in the docs folder beside it.
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../docs/dump.schema.json");
  ASSERT_TRUE(in) << "docs/dump.schema.json is missing";
  const json schema = json::parse(in);
  std::set<std::string> listed;
  for (const json& name : schema["$defs"]["cell"]["properties"]["kind_name"]["enum"]) listed.insert(name);
  // "unknown" is added by hand because the kind table has no row for it.
  std::set<std::string> named = {"unknown"};
  for (const compiler::CellKindRow& row : compiler::cell_kinds()) named.insert(std::string(row.name));
  // Set comparison fails on a name missing from either side, but not on names repeated within one
  // side.
  EXPECT_EQ(listed, named);
}

}  // namespace
