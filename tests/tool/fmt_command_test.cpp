// scenario_tool fmt: rewrites description files in the canonical layout,
// only those it changes, keeping their permissions; --check writes nothing
// and tells by its exit status.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::TempDir;

// Runs the executable named by SCENARIO_TOOL_EXE with these arguments; each test reads the exit
// status and the two captured streams from the ProgramRun it returns.
ProgramRun tool(const std::vector<std::string>& arguments) {
  return testing_support::run_program(SCENARIO_TOOL_EXE, arguments);
}

// A line and a train description as an author left them, and as the
// formatter writes them. The curve record tells a line description from a
// train description: in a train description it is an unknown keyword and
// stays as it is.
constexpr const char* kLine = "[generale]\nlunghezza percorso,5000\n[curve]\n  curvad3,100,200\n[fine]\n";
// Compared with kLine, each line now ends in CR LF and the curve record loses its leading spaces.
// A number after a comma is padded on the left, here to eight columns: ",    5000" is four spaces
// and four digits.
constexpr const char* kLineFormatted =
    "[generale]\r\nlunghezza percorso,    5000\r\n[curve]\r\ncurvad3,     100,     200\r\n[fine]\r\n";
// When formatted, its two blank lines become one, and [fine] gets the line end it lacks here.
constexpr const char* kTrain =
    "[generale]\r\nvelocita,0,100\r\n\r\n\r\nstazione,0,8,400,0,0,0,1,1,0,4,1,1,1,8,0,0,PARTENZA\r\n[fine]";
// Fields differ in width: the first number of each record takes eight columns and most of the
// others four, while the closing name follows a single space.
constexpr const char* kTrainFormatted =
    "[generale]\r\nvelocita,       0, 100\r\n\r\n"
    "stazione,       0,   8,     400,   0,   0,   0,   1,   1,   0,   4,   1,   1,   1,   8,   0,   0, PARTENZA\r\n"
    "[fine]\r\n";

// Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits. If
// stat fails, the failure is recorded and the zeroed struct yields 0.
unsigned mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(ToolFmt, RewritesEachFileThatChangesKeepingItsPermissions) {
  TempDir dir;
  const std::string line = dir.write("Valle_linea.txt", kLine);
  const std::string train = dir.write("Valle_1-.txt", kTrain);
  // The two files get different modes, so a rewrite that lost either file's mode, or swapped the
  // two, would show in the checks below.
  ASSERT_EQ(::chmod(line.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(train.c_str(), 0604), 0);

  const ProgramRun run = tool({"fmt", line, train});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  // There is one "formatted" line per changed file, in the order the files were given.
  EXPECT_EQ(run.standard_output, "formatted " + line + "\nformatted " + train + "\n");
  EXPECT_EQ(dir.read("Valle_linea.txt"), kLineFormatted);
  EXPECT_EQ(dir.read("Valle_1-.txt"), kTrainFormatted);
  EXPECT_EQ(mode_of(line), 0640u);
  EXPECT_EQ(mode_of(train), 0604u);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"Valle_linea.txt", "Valle_1-.txt"})) << "no temporary is left";

  // Formatted, they compile as before (the library tests hold the bytes).
  const ProgramRun compiled = tool({"compile", line, train, "-o", dir.path()});
  EXPECT_EQ(compiled.exit_status, 0) << compiled.standard_error;
}

TEST(ToolFmt, AFileOfAnotherNameIsToldByItsRecords) {
  TempDir dir;
  // bozza.txt ends in neither _linea.txt nor -.txt, so its records have to tell what kind of
  // description it is.
  const std::string line = dir.write("bozza.txt", kLine);
  const ProgramRun run = tool({"fmt", line});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(dir.read("bozza.txt"), kLineFormatted) << "formatted as a line description";
}

TEST(ToolFmt, ALinkStaysALinkAndItsFileIsRewritten) {
  TempDir dir;
  const std::string target = dir.write("Valle_linea.txt", kLine);
  const std::string link = dir.file("Link_linea.txt");
  // The link's target is relative and resolves against the link's own folder. After fmt the link
  // must still be a link, while the file it points to holds the new bytes.
  fs::create_symlink("Valle_linea.txt", link);
  const ProgramRun run = tool({"fmt", link});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(dir.read("Valle_linea.txt"), kLineFormatted);
}

TEST(ToolFmt, CheckWritesNothingAndTellsByItsStatus) {
  TempDir dir;
  const std::string messy = dir.write("Valle_linea.txt", kLine);
  const std::string tidy = dir.write("Valle_1-.txt", kTrainFormatted);

  const ProgramRun changes = tool({"fmt", "--check", messy, tidy});
  // Status 1 means some file would change, and kLine is left byte for byte as it was written.
  EXPECT_EQ(changes.exit_status, 1) << changes.standard_error;
  EXPECT_EQ(changes.standard_output, messy + "\n") << "only the file that would change is listed";
  EXPECT_EQ(dir.read("Valle_linea.txt"), kLine);

  // --check is accepted after the files too; with nothing to change, the status is 0 and nothing
  // is printed.
  const ProgramRun clean = tool({"fmt", tidy, "--check"});
  EXPECT_EQ(clean.exit_status, 0) << clean.standard_error;
  EXPECT_EQ(clean.standard_output, "");
}

TEST(ToolFmt, AFileAlreadyInTheLayoutIsNotWritten) {
  TempDir dir;
  const std::string tidy = dir.write("Valle_1-.txt", kTrainFormatted);
  // The time is set a day back, so any write, even of the same bytes, would move it. The inode
  // check below catches a file replaced by a new one, even if its time were restored.
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(tidy, long_ago);
  struct stat before {};
  ASSERT_EQ(::stat(tidy.c_str(), &before), 0);

  const ProgramRun run = tool({"fmt", tidy});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(fs::last_write_time(tidy), long_ago);
  struct stat after {};
  ASSERT_EQ(::stat(tidy.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

TEST(ToolFmt, AFileThatCannotBeReadIsToldAndTheOthersAreDone) {
  TempDir dir;
  const std::string missing = dir.file("Assente_linea.txt");
  const std::string line = dir.write("Valle_linea.txt", kLine);
  fs::create_directory(dir.file("Cartella_1-.txt"));

  // A missing file and a folder come before the good file, so the run must go on past both. The
  // status is 2, both are told on standard error, the good file is still formatted, and nothing is
  // made under the missing name.
  const ProgramRun run = tool({"fmt", missing, dir.file("Cartella_1-.txt"), line});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.standard_error.find(missing + " does not exist"), std::string::npos) << run.standard_error;
  EXPECT_NE(run.standard_error.find("cannot read " + dir.file("Cartella_1-.txt")), std::string::npos)
      << run.standard_error;
  EXPECT_EQ(dir.read("Valle_linea.txt"), kLineFormatted);
  EXPECT_FALSE(dir.exists("Assente_linea.txt"));

  // With --check too, a file that cannot be read outweighs one that would change.
  EXPECT_EQ(tool({"fmt", "--check", missing, line}).exit_status, 2);
}

// Giving no file at all, or an unknown option, is a usage error with status 64, and nothing
// appears on standard output.
TEST(ToolFmt, UsageErrors) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"fmt"}, std::vector<std::string>{"fmt", "--bogus", "x_linea.txt"}}) {
    const ProgramRun run = tool(arguments);
    EXPECT_EQ(run.exit_status, 64) << arguments.back() << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output, "");
  }
}

}  // namespace
