// Every message of scenario_tool that names a path shows it escaped: a file
// or folder name may hold control bytes (an escape sequence that recolours
// or clears the terminal) or bytes that are no UTF-8, and those are shown as
// \xNN, in the messages on standard error and in the lines on standard
// output alike.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::TempDir;

ProgramRun tool(const std::vector<std::string>& arguments, const std::string& folder) {
  return testing_support::run_program(SCENARIO_TOOL_EXE, arguments, folder);
}

// A folder with two compiled scenarios, one of them under a hostile name.
void two_scenarios(const TempDir& dir) {
  ASSERT_EQ(tool({"sources", "texts"}, dir.path()).exit_status, 0);
  ASSERT_EQ(tool({"compile", "texts/Alvera_Monteluce_linea.txt", "texts/Alvera_Monteluce_2734-2-.txt", "-o",
                  "texts"},
                 dir.path())
                .exit_status,
            0);
  const std::string table = dir.read("texts/Alvera_Monteluce_2734-2.sim");
  std::filesystem::create_directories(dir.file("two"));
  dir.write("two/Alvera_Monteluce_2734-2.sim", table);
  dir.write("two/B\x1b[2J_1.sim", table);
}

TEST(ToolPathMessages, PathsAreEscapedInEveryMessage) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string standard_error;  // the whole of it
  } cases[] = {
      {"dump: a missing file", {"dump", "a\x1b[31m_T.dat"}, 2,
       "scenario_tool dump: a\\x1b[31m_T.dat: no such file\n"},
      {"dump: no compiled file name", {"dump", "notes\x07.txt"}, 64,
       "scenario_tool dump: notes\\x07.txt: not a compiled file name (S_linea.dat, S_T.sim or S_T.dat)\n"},
      {"plot: a missing folder", {"plot", "no\xff" "dir"}, 2, "scenario_tool plot: no\\xffdir: no such folder\n"},
      {"serve: a missing compiled folder", {"serve", "--compiled", "gone\x1b"}, 2,
       "scenario_tool serve: gone\\x1b: no such folder\n"},
      {"fmt: a missing file", {"fmt", "x\x07.txt"}, 2, "scenario_tool fmt: x\\x07.txt does not exist\n"},
      {"compile: a missing output folder", {"compile", "S_linea.txt", "S_T-.txt", "-o", "out\x1b"}, 2,
       "scenario_tool compile: the output folder out\\x1b does not exist; nothing written; make it first or give "
       "another with -o\n"},
      {"decompile: no compiled file name", {"decompile", "z\x01.txt"}, 64,
       "scenario_tool decompile: z\\x01.txt: not a folder nor a compiled file name (S_linea.dat, S_T.sim or "
       "S_T.dat)\n"},
      {"decompile: several scenarios, one named with an escape sequence", {"decompile", "two"}, 64,
       "scenario_tool decompile: two holds several scenarios; give --scenario-id and --train-id to choose one of "
       "Alvera_Monteluce_2734-2.sim, B\\x1b[2J_1.sim\n"},
      {"plot: the same scenarios", {"plot", "two"}, 64,
       "scenario_tool plot: two holds several scenarios; give --scenario-id and --train-id to choose one of "
       "Alvera_Monteluce_2734-2.sim, B\\x1b[2J_1.sim\n"},
  };
  TempDir dir;
  two_scenarios(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = tool(c.arguments, dir.path());
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.standard_error, c.standard_error);
  }
}

// The files a command writes for authors: the refusal names each file that
// holds other bytes, and the report of what was written names the folder,
// both escaped.
TEST(ToolPathMessages, AuthorFilesAreNamedEscaped) {
  TempDir dir;
  const std::string folder = "texts\x1b]0;x\x07";
  const ProgramRun written = tool({"sources", folder}, dir.path());
  ASSERT_EQ(written.exit_status, 0) << written.standard_error;
  EXPECT_EQ(written.standard_output, "wrote the five texts of Alvera_Monteluce 2734-2 into texts\\x1b]0;x\\x07\n");
  dir.write(folder + "/Alvera_Monteluce_linea.txt", "edited\r\n");
  const ProgramRun refused = tool({"sources", folder}, dir.path());
  EXPECT_EQ(refused.exit_status, 73);
  EXPECT_EQ(refused.standard_error,
            "scenario_tool sources: texts\\x1b]0;x\\x07/Alvera_Monteluce_linea.txt already exists and differs from "
            "what would be written\n"
            "scenario_tool sources: nothing written; give --force to replace it, or another DIR\n");
  EXPECT_TRUE(refused.standard_output.empty());
}

// A compiled file under a name that is no UTF-8 is dumped, its name shown
// escaped in the JSON, which stays valid.
TEST(ToolPathMessages, DumpOfAFileNamedWithoutUtf8) {
  TempDir dir;
  ASSERT_EQ(tool({"sources", "."}, dir.path()).exit_status, 0);
  ASSERT_EQ(tool({"compile", "Alvera_Monteluce_linea.txt", "Alvera_Monteluce_2734-2-.txt"}, dir.path()).exit_status,
            0);
  dir.write("\xff_1.sim", dir.read("Alvera_Monteluce_2734-2.sim"));
  const ProgramRun run = tool({"dump", "\xff_1.sim"}, dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const nlohmann::json dump = nlohmann::json::parse(run.standard_output);
  EXPECT_EQ(dump["file"], "\\xff_1.sim");
  EXPECT_EQ(dump["kind"], "scenario");
}

}  // namespace
