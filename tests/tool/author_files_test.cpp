// The commands that write files an author may have edited (description
// texts, documents, editor files) never replace one that holds other bytes
// unless told to with --force: each command against each state of its
// folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::TempDir;

ProgramRun tool(const std::vector<std::string>& arguments) {
  return testing_support::run_program(SCENARIO_TOOL_EXE, arguments);
}

// Every file under folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> files_under(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    files[std::filesystem::relative(item.path(), folder).string()] = testing_support::read_file(item.path().string());
  }
  return files;
}

void put(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

constexpr const char* kEdited = "edited by hand\r\n";

TEST(AuthorFiles, EachWritingCommandRefusesToReplaceAnEditedFileUnlessForced) {
  // A compiled set for decompile to read.
  TempDir set;
  ASSERT_EQ(tool({"sources", set.path()}).exit_status, 0);
  ASSERT_EQ(tool({"compile", set.file("Alvera_Monteluce_linea.txt"), set.file("Alvera_Monteluce_2734-2-.txt"), "-o",
                  set.path()})
                .exit_status,
            0);

  struct Command {
    const char* name;
    // The arguments, the folder written into last (formats: the file).
    std::vector<std::string> arguments;
    std::string output;  // what follows the arguments: "" the folder, or a name in it
  };
  const Command commands[] = {
      {"sources", {"sources"}, ""},
      {"new", {"new", "Valle_Verde", "-o"}, ""},
      {"decompile", {"decompile", set.path(), "-o"}, ""},
      {"editors", {"editors"}, ""},
      {"formats", {"formats", "-o"}, "reference.md"},
  };
  enum class State {
    kAbsent,  // an empty folder
    kSame,    // the files as the command writes them
    kEdited,  // every file of the set edited but the last, which is missing
  };
  struct Row {
    State state;
    bool force;
    int status;
    bool edits_kept;  // the edited files as they were, the missing one still missing
  };
  const Row rows[] = {
      {State::kAbsent, false, 0, false},
      {State::kSame, false, 0, false},
      {State::kEdited, false, 73, true},
      {State::kEdited, true, 0, false},
  };

  for (const Command& command : commands) {
    const auto run_in = [&](const TempDir& folder, bool force) {
      std::vector<std::string> arguments = command.arguments;
      if (force) arguments.insert(arguments.begin() + 1, "--force");
      arguments.push_back(command.output.empty() ? folder.path() : folder.file(command.output));
      return tool(arguments);
    };
    TempDir reference;
    const ProgramRun first = run_in(reference, false);
    ASSERT_EQ(first.exit_status, 0) << command.name << ": " << first.standard_error;
    const std::map<std::string, std::string> written = files_under(reference.path());
    ASSERT_FALSE(written.empty()) << command.name;

    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(command.name) + (row.force ? " --force" : "") + ", state " +
                   std::to_string(static_cast<int>(row.state)));
      TempDir folder;
      std::map<std::string, std::string> before;
      if (row.state == State::kSame) before = written;
      if (row.state == State::kEdited) {
        for (auto file = written.begin(); file != written.end(); ++file) {
          if (written.size() > 1 && std::next(file) == written.end()) break;
          before[file->first] = kEdited;
        }
      }
      for (const auto& [name, bytes] : before) put(folder.file(name), bytes);

      const ProgramRun run = run_in(folder, row.force);
      EXPECT_EQ(run.exit_status, row.status) << run.standard_error;
      const std::map<std::string, std::string> after = files_under(folder.path());
      if (row.edits_kept) {
        EXPECT_EQ(after, before) << "nothing of the set is written";
        for (const auto& [name, bytes] : before) {
          EXPECT_NE(run.standard_error.find(folder.file(name) + " already exists"), std::string::npos)
              << name << " is not named in:\n" << run.standard_error;
        }
        EXPECT_NE(run.standard_error.find("nothing written; give --force"), std::string::npos) << run.standard_error;
      } else {
        EXPECT_EQ(after, written) << "the whole set as the command writes it";
        EXPECT_EQ(run.standard_error, "");
      }
    }
  }
}

}  // namespace
