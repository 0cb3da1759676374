// scenario_tool decompile as an author runs it: a folder (or the files) in,
// the two description texts out under the naming rule, compiling to the
// same files; a set no text gives refused with nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::TempDir;

// folder is passed on to run_program; the by_name case uses it to give bare file names.
ProgramRun tool(const std::vector<std::string>& arguments, const std::string& folder = {}) {
  return testing_support::run_program(SCENARIO_TOOL_EXE, arguments, folder);
}

// Three files come from one compile. The line data file is named by the scenario identifier alone;
// the .sim and .dat carry the scenario and train identifiers.
const char* const kCompiledFiles[] = {"Alvera_Monteluce_linea.dat", "Alvera_Monteluce_2734-2.sim",
                                      "Alvera_Monteluce_2734-2.dat"};

// The embedded scenario compiled into dir/compiled, with no text beside it.
void compile_embedded(const TempDir& dir, const std::vector<std::string>& options = {}) {
  // A fatal assertion inside this void helper returns from the helper only, so callers go on even
  // if the setup failed.
  ASSERT_EQ(tool({"sources", dir.file("sources")}).exit_status, 0);
  std::filesystem::create_directories(dir.file("compiled"));
  std::vector<std::string> arguments = {"compile", dir.file("sources/Alvera_Monteluce_linea.txt"),
                                        dir.file("sources/Alvera_Monteluce_2734-2-.txt"), "-o", dir.file("compiled")};
  // Extra options such as "--no-plan" go after the output folder.
  arguments.insert(arguments.end(), options.begin(), options.end());
  ASSERT_EQ(tool(arguments).exit_status, 0);
}

// Keeps the text up to the first CR LF; with none, find gives npos and substr keeps the whole
// text.
std::string first_line(const std::string& text) { return text.substr(0, text.find("\r\n")); }

TEST(DecompileCommand, AFolderComesBackAsTextsThatCompileToTheSameFiles) {
  TempDir dir;
  compile_embedded(dir);
  // dump reads a compiled set that has no texts beside it.
  EXPECT_EQ(tool({"dump", dir.file("compiled/Alvera_Monteluce_2734-2.dat"), "--csv"}).exit_status, 0);

  const ProgramRun run = tool({"decompile", dir.file("compiled"), "-o", dir.file("texts")});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  // The report is one exact line naming both written texts, line description first.
  EXPECT_EQ(run.standard_output, "wrote " + dir.file("texts/Alvera_Monteluce_linea.txt") + " and " +
                                     dir.file("texts/Alvera_Monteluce_2734-2-.txt") + "\n");
  std::filesystem::create_directories(dir.file("again"));
  const ProgramRun compiled = tool({"compile", dir.file("texts/Alvera_Monteluce_linea.txt"),
                                    dir.file("texts/Alvera_Monteluce_2734-2-.txt"), "-o", dir.file("again")});
  EXPECT_EQ(compiled.exit_status, 0) << compiled.standard_error;
  EXPECT_EQ(compiled.standard_error, "") << "the texts compile without a warning";
  // The recompiled files must match the first compile byte for byte.
  for (const char* name : kCompiledFiles) {
    EXPECT_EQ(dir.read(std::string("again/") + name), dir.read(std::string("compiled/") + name)) << name;
  }

  // They are in the layout fmt gives already.
  const ProgramRun formatted = tool({"fmt", "--check", dir.file("texts/Alvera_Monteluce_linea.txt"),
                                     dir.file("texts/Alvera_Monteluce_2734-2-.txt")});
  // With --check, fmt exits 0 only when the files already have its layout.
  EXPECT_EQ(formatted.exit_status, 0) << formatted.standard_output << formatted.standard_error;

  // The texts start with the comment header of the new command's template.
  ASSERT_EQ(tool({"new", "Nuova", "-o", dir.file("new")}).exit_status, 0);
  const std::string line = dir.read("texts/Alvera_Monteluce_linea.txt");
  const std::string train = dir.read("texts/Alvera_Monteluce_2734-2-.txt");
  // The template's texts are "Nuova_linea.txt" and "Nuova_1-.txt". The comparison covers only
  // their first line, where the shared header starts.
  EXPECT_EQ(first_line(line), first_line(dir.read("new/Nuova_linea.txt")));
  EXPECT_EQ(first_line(train), first_line(dir.read("new/Nuova_1-.txt")));
  // If "[generale]" were missing, find would give npos and the check would pass. The test counts
  // on the base texts having that section.
  EXPECT_LT(line.find("Written by scenario_tool decompile"), line.find("[generale]"));
  // "[fine]" and CR LF are 8 bytes together, so the text must end right after the closing header.
  EXPECT_EQ(line.substr(line.size() - 8), "[fine]\r\n");
}

TEST(DecompileCommand, TakesTheFilesByNameAndAFolderOfSeveralScenariosByIdentifiers) {
  TempDir dir;
  compile_embedded(dir);
  // A second scenario beside the first: the folder no longer names one.
  ASSERT_EQ(tool({"new", "Altra", "-o", dir.file("compiled")}).exit_status, 0);
  ASSERT_EQ(tool({"compile", "Altra_linea.txt", "Altra_1-.txt"}, dir.file("compiled")).exit_status, 0);
  const ProgramRun several = tool({"decompile", dir.file("compiled"), "-o", dir.file("out")});
  // Status 64 is the usage error here: two scenarios in one folder need identifiers to choose
  // between them.
  EXPECT_EQ(several.exit_status, 64);
  EXPECT_NE(several.standard_error.find("holds several scenarios; give --scenario-id and --train-id"),
            std::string::npos)
      << several.standard_error;

  const ProgramRun chosen = tool({"decompile", dir.file("compiled"), "--scenario-id", "Altra", "--train-id", "1",
                                  "-o", dir.file("altra")});
  EXPECT_EQ(chosen.exit_status, 0) << chosen.standard_error;
  EXPECT_TRUE(dir.exists("altra/Altra_linea.txt"));
  EXPECT_TRUE(dir.exists("altra/Altra_1-.txt"));

  const ProgramRun by_name =
      tool({"decompile", "Alvera_Monteluce_2734-2.sim", "Alvera_Monteluce_2734-2.dat", "Alvera_Monteluce_linea.dat",
            "-o", dir.file("named")},
           dir.file("compiled"));
  EXPECT_EQ(by_name.exit_status, 0) << by_name.standard_error;
  EXPECT_TRUE(dir.exists("named/Alvera_Monteluce_2734-2-.txt"));
}

// A set compiled without its plan gives texts without curves, which give
// the same two files compiled without the plan.
TEST(DecompileCommand, ASetWithoutItsPlanGivesTextsWithoutCurves) {
  TempDir dir;
  // Compiled with --no-plan, the folder holds only the .sim and the .dat.
  compile_embedded(dir, {"--no-plan"});
  const ProgramRun run = tool({"decompile", dir.file("compiled"), "-o", dir.file("texts")});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_NE(run.standard_output.find("no line data file: the line description holds no curves"), std::string::npos);
  EXPECT_EQ(dir.read("texts/Alvera_Monteluce_linea.txt").find("curva"), std::string::npos);
  std::filesystem::create_directories(dir.file("again"));
  ASSERT_EQ(tool({"compile", dir.file("texts/Alvera_Monteluce_linea.txt"),
                  dir.file("texts/Alvera_Monteluce_2734-2-.txt"), "-o", dir.file("again"), "--no-plan"})
                .exit_status,
            0);
  // Only the two files the no-plan compile writes are compared.
  for (const char* name : {"Alvera_Monteluce_2734-2.sim", "Alvera_Monteluce_2734-2.dat"}) {
    EXPECT_EQ(dir.read(std::string("again/") + name), dir.read(std::string("compiled/") + name)) << name;
  }
}

TEST(DecompileCommand, RefusesASetNoTextGivesAndLeavesTheTextsThereAsTheyWere) {
  TempDir dir;
  compile_embedded(dir);
  // Cell 40 of the route becomes a kind no compile writes.
  std::string route = dir.read("compiled/Alvera_Monteluce_2734-2.dat");
  // Sets the byte at offset 600. The expected error reports cell 40 at 2000 m, with kind 7.
  route[40 * 15] = 7;
  dir.write("compiled/Alvera_Monteluce_2734-2.dat", route);
  std::filesystem::create_directories(dir.file("texts"));
  dir.write("texts/Alvera_Monteluce_linea.txt", "mine");
  const ProgramRun run = tool({"decompile", dir.file("compiled"), "-o", dir.file("texts")});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, dir.file("compiled/Alvera_Monteluce_2734-2.dat") +
                                    ":1:1: error: cell 40 (2000 m), kind: 7 is no kind the compile writes\n"
                                    "no description texts give these files; nothing written\n");
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(dir.read("texts/Alvera_Monteluce_linea.txt"), "mine");
  EXPECT_FALSE(dir.exists("texts/Alvera_Monteluce_2734-2-.txt"));
  // Counting entries shows that only the "mine" file remains: no new text and no temporary file.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("texts"))) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST(DecompileCommand, UsageAndMissingFiles) {
  TempDir dir;
  compile_embedded(dir);
  // Status 64 marks a malformed command line; status 2 marks a file or folder that is not there.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"decompile", dir.file("compiled"), "--scenario-id", "Alvera_Monteluce"}, 64,
       "give --scenario-id and --train-id together"},
      {{"decompile", dir.file("compiled/Alvera_Monteluce_2734-2.sim")}, 64, "give a folder, or the route file"},
      {{"decompile", dir.file("compiled/notes.txt")}, 64, "not a folder nor a compiled file name"},
      {{"decompile", dir.file("compiled/Alvera_Monteluce_2734-2.dat"), dir.file("compiled/Alvera_Monteluce_2734-2.sim"),
        dir.file("compiled/Alvera_Monteluce_linea.dat"), dir.file("compiled/Alvera_Monteluce_linea.dat")},
       64, "Alvera_Monteluce_linea.dat: a second file of the same kind"},
      {{"decompile", dir.file("sources")}, 2, "no scenario file (S_T.sim) in this folder"},
      {{"decompile", dir.file("compiled"), "--scenario-id", "Altra", "--train-id", "1"}, 2, "no such file"},
  };
  // The last argument differs in each case, so it names the case in the trace.
  for (const auto& [arguments, status, error] : cases) {
    SCOPED_TRACE(arguments.back());
    const ProgramRun run = tool(arguments);
    EXPECT_EQ(run.exit_status, status);
    EXPECT_NE(run.standard_error.find(error), std::string::npos) << run.standard_error;
  }
}

// Help needs no files, so no compile comes first.
TEST(DecompileCommand, HelpSaysWhatCannotComeBack) {
  const ProgramRun run = tool({"decompile", "--help"});
  EXPECT_EQ(run.exit_status, 0);
  for (const char* words : {"What the compiled files do not hold cannot come back", "comments",
                            "compile them with --no-plan", "Exit status"}) {
    EXPECT_NE(run.standard_output.find(words), std::string::npos) << words;
  }
}

}  // namespace
