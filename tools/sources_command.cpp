/*
 * Writes the program's embedded description texts into a folder. run_sources asks
 * scenario::embedded_texts for the named texts of the built-in scenario and train identifiers, and
 * joins each name to the folder. It passes the whole list to write_author_files at once, so the
 * rules about identical bytes and --force apply to the set as a whole. On success it prints one
 * line naming both identifiers and the folder.
 */
#include <memory>
#include <ostream>

#include "platform/files.h"
#include "scenario/embedded_scenario.h"
#include "authoring/author_files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "tools/report.h"

namespace tools {

int run_sources(const std::string& folder, bool force, std::ostream& out, std::ostream& err) {
  const std::string scenario_id = scenario::kScenarioId;
  const std::string train_id = scenario::kTrainId;
  std::vector<AuthorFile> files;
  for (scenario::NamedText& text : scenario::embedded_texts(scenario_id, train_id)) {
    // The loop binds a non-const reference so the bytes can be moved out of each returned text
    // instead of being copied.
    files.push_back({platform::join_path(folder, text.name), std::move(text.bytes)});
  }
  const platform::Status written = write_author_files(files, {"another DIR", force});
  if (!written.ok()) return report(err, "scenario_tool sources", written);
  out << "wrote the five texts of " << scenario_id << " " << train_id << " into " << shown_path(folder) << '\n';
  return kExitClean;
}

// The command line of `scenario_tool sources`.
Command sources_command() {
  return {"sources", "Write the five embedded texts into DIR, as the program writes them.", [](CLI::App& command) {
            // Two separate shared values stand in for an options struct; the runner lambda
            // captures both pointers, so the values CLI11 writes while parsing are visible when it
            // runs.
            auto folder = std::make_shared<std::string>();
            auto force = std::make_shared<bool>(false);
            command.add_option("DIR", *folder, "Folder to write into (made when missing)")->required();
            command.add_flag("--force", *force, kForceHelp);
            command.footer("A text that is already in DIR with the same bytes is left as it is; one with other "
                           "bytes (an edited copy) stops the command before anything is written, unless --force "
                           "is given. The five are renamed into place together.\n"
                           "Exit status: 0 written; 2 a file cannot be written, nothing written; 3 the texts only "
                           "partly replaced (the message names the new ones; run it again); 64 bad usage; 73 a "
                           "file in DIR holds other bytes, nothing written (give --force, or another DIR).");
            return CommandRunner([folder, force](std::ostream& out, std::ostream& err) {
              return run_sources(*folder, *force, out, err);
            });
          }};
}

}  // namespace tools
