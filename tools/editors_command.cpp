/*
 * Writes the editor support files for the description languages into one folder. Each file
 * editor_files gives is placed under the folder and all are handed to write_author_files in one
 * call, so they are written together or not at all; a failure is printed by report and its status
 * returned.
 */
#include <filesystem>
#include <memory>
#include <ostream>

#include "authoring/author_files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "authoring/editor_files.h"
#include "tools/report.h"

namespace tools {

int run_editors(const std::string& folder, bool force, std::ostream& out, std::ostream& err) {
  std::vector<AuthorFile> files;
  for (EditorFile& file : editor_files(description_languages())) {
    // The text is moved out, since each file from the temporary list is used only once.
    files.push_back({(std::filesystem::path(folder) / file.path).string(), std::move(file.text)});
  }
  // "another DIR" is the hint a conflicting file's message gives; force lets files with other
  // bytes be replaced.
  const platform::Status written = write_author_files(files, {"another DIR", force});
  if (!written.ok()) return report(err, "scenario_tool editors", written);
  out << "wrote " << files.size() << " editor files into " << shown_path(folder) << '\n';
  return kExitClean;
}

// The command line of `scenario_tool editors`.
Command editors_command() {
  return {"editors",
          "Write the Vim syntax files (DIR/vim), the Neovim setup of the language server (DIR/nvim) and the VS "
          "Code extension with TextMate grammars and a problem matcher (DIR/vscode).",
          [](CLI::App& command) {
            // Shared pointers keep the folder and flag that CLI11 fills alive for the runner.
            auto folder = std::make_shared<std::string>();
            auto force = std::make_shared<bool>(false);
            command.add_option("DIR", *folder, "Folder to write into")->required();
            command.add_flag("--force", *force, kForceHelp);
            command.footer("A file already in DIR with the same bytes is left as it is; one with other bytes (a "
                           "setup of your own) stops the command before anything is written, unless --force is "
                           "given. The files are renamed into place together.\n"
                           "Exit status: 0 written; 2 a file cannot be written, nothing written; 3 the files only "
                           "partly replaced (the message names the new ones; run it again); 64 bad usage; 73 a "
                           "file in DIR holds other bytes, nothing written (give --force, or another DIR).");
            return CommandRunner([folder, force](std::ostream& out, std::ostream& err) {
              return run_editors(*folder, *force, out, err);
            });
          }};
}

}  // namespace tools
