/*
 * Writes a starter pair of description files for a new scenario: a line file and a train file,
 * each a generated header followed by a fixed sample text with CRLF line ends. run_new checks both
 * identifiers first, builds the two paths from the naming rules, then hands both files to
 * write_author_files in one list. On success it prints both paths and a ready compile command line
 * with the folder as its output.
 */
#include <memory>
#include <ostream>

#include "naming/file_names.h"
#include "platform/files.h"
#include "scenario/description_header.h"
#include "authoring/author_files.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "tools/identifiers.h"
#include "tools/report.h"

namespace tools {
namespace {

// A short line to start from: 6 km with every kind of line record, each one
// where it compiles cleanly with the train below. Both texts are in the
// layout of fmt, so that formatting them changes nothing.
constexpr std::string_view kSampleLine[] = {
    "[generale]",
    "lunghezza percorso,    6000",
    "progressiva chilometrica uno,       0,       0,   0",
    "progressiva chilometrica due,       0,       0,   0",
    "progressiva chilometrica tre,       0,       0,   0",
    "sfondo uno,   0",
    "sfondo due,   0",
    "sfondo tre,   0",
    "ripetizione segnali 4 codici,    1000,    5000",
    "[curve]",
    "curvas3,    2000,     600",
    "[pendenze]",
    "pendenza,       0,   0",
    "pendenza,    1500,   6",
    "pendenza,    3500,   0",
    "[montagne]",
    "montagna,    2500,    3200,  12",
    "[cartelli]",
    "indicatori_vmax,  1000,  90,  100,  110,  0,  ,  ,  ,  0",
    "[indicazioni]",
    "cartello_indicatore,    2450, (GALLERIA)(DEL COLLE)(Km 2+500)",
    "[fine]",
};

// A train over it: two stations, two signals and a slowdown.
constexpr std::string_view kSampleTrain[] = {
    "[generale]",
    "numero vetture,   6",
    "percentuale massa frenata, 120",
    "sabbia, 200",
    "orologio,    8  0  0",
    "[aderenze]",
    "aderenza,       0, 100",
    "[vel_limite]",
    "velocita,       0,  30",
    "velocita,     600, 100",
    "velocita,    5100,  30",
    "[stazioni]",
    "stazione,       0,   8,     400,   0,   0,   0,   1,   1,   0,   4,   1,   1,   1,   8,   0,   0, PARTENZA",
    "stazione,    5500,   2,     400,   0,   0,   0,   1,   1,   0,   2,   1,   1,   0,   8,   7,   0, ARRIVO",
    "[rallentamenti]",
    "rallentamento,    3000,  60,     400,   0,   1,   0",
    "[segnali]",
    "segnale,    1050,   2,   4,   1,   0,   0,   0,   0,   0,   0,   0",
    "segnale,    4500,   2,   4,   0,   0,   0,   0,   0,   0,   0,   0",
    "[codici]",
    "[fine]",
};

// Given to both header builders as the writer recorded in each generated header.
constexpr std::string_view kWrittenBy = "scenario_tool new";

// Joins the lines of a sample array and ends each one with CRLF, the last one included, so the 22
// lines of kSampleLine give 22 CRLF pairs. N comes from the array type, so the arrays carry no
// separate length.
template <std::size_t N>
std::string document(const std::string_view (&lines)[N]) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace

int run_new(const NewOptions& options, std::ostream& out, std::ostream& err) {
  // Both identifiers are checked before any path is built; the first that fails returns
  // kExitUsage, with its message already written by typed_identifier. The converted bytes are not
  // kept.
  for (const auto& [identifier, option] : {std::pair{&options.name, "NAME"}, std::pair{&options.train_id, "--train-id"}}) {
    if (!typed_identifier(*identifier, "scenario_tool new", option, err)) return kExitUsage;
  }
  // The names stay as typed: compile reads the identifiers back from them.
  const std::string line_path = platform::join_path(options.folder, naming::line_description_name(options.name));
  // The train file's name is built from both the scenario name and the train identifier, so two
  // trains of one scenario get different files.
  const std::string train_path =
      platform::join_path(options.folder, naming::train_description_name(options.name, options.train_id));
  // Each file is its header followed by the sample body. Both files go in one list, so a conflict
  // in either one stops the pair, as the footer describes.
  const std::vector<AuthorFile> files = {
      {line_path, scenario::line_description_header(kWrittenBy) + document(kSampleLine)},
      {train_path, scenario::train_description_header(kWrittenBy) + document(kSampleTrain)},
  };
  // The hint is shown when a file already holds other bytes; force lets the writer replace such
  // files.
  const platform::Status written =
      write_author_files(files, {"another NAME or another folder (-o DIR)", options.force});
  // report returns the failure's own exit status, for example 73 for a file with other bytes or 3
  // for a pair that was only partly replaced.
  if (!written.ok()) return report(err, "scenario_tool new", written);
  out << "wrote " << shown_path(line_path) << " and " << shown_path(train_path)
      << "\ncompile them with: scenario_tool compile " << shown_path(line_path) << ' ' << shown_path(train_path)
      << " -o " << shown_path(options.folder) << '\n';
  return kExitClean;
}

// The command line of `scenario_tool new`.
Command new_command() {
  return {"new",
          "Write a small line and train description to start a new scenario from: NAME_linea.txt and NAME_T-.txt.",
          [](CLI::App& command) {
            // Held by a shared pointer so that the values CLI11 writes while parsing are still
            // there when the runner lambda reads them.
            auto options = std::make_shared<NewOptions>();
            command.add_option("NAME", options->name, "Scenario identifier")->required();
            // capture_default_str makes the help show the default folder and train identifier
            // taken from NewOptions.
            command.add_option("-o,--output", options->folder, "Folder to write into")->capture_default_str();
            command.add_option("--train-id", options->train_id, "Train identifier T")->capture_default_str();
            command.add_flag("--force", options->force, kForceHelp);
            command.footer("The folder is made when missing. A file that is already there with the same bytes "
                           "is left as it is; one with other bytes (an edited copy) stops the command before "
                           "anything is written, unless --force is given.\n"
                           "Exit status: 0 written; 2 a file cannot be written, nothing written; 3 the pair only "
                           "partly replaced (the message names the new file; run it again); 64 bad usage; 73 a "
                           "file holds other bytes, nothing written (give --force, another NAME or another "
                           "folder).");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_new(*options, out, err);
            });
          }};
}

}  // namespace tools
