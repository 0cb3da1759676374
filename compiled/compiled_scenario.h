#pragma once
// Finds the compiled files of one scenario in a folder, reads them bounded
// by the largest a compile writes, and decodes them, so that a command can
// work on the model the simulator would get. The one folder scan and the
// one bounded read of compiled files: dump, decompile, plot, serve and the
// live viewer all come here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_data_file.h"
#include "formats/scenario_file.h"
#include "model/model.h"
#include "naming/file_names.h"
#include "platform/status.h"

namespace tools {

// Where the files of one compiled scenario are.
struct CompiledSetFiles {
  std::string scenario_id;  // Windows-1252, as in the file names
  std::string train_id;
  std::string route_path;
  std::string scenario_path;
  std::string line_data_path;
  // Something stands under line_data_path. Anything counts: a FIFO or a
  // folder is refused by the read, not taken for a missing file.
  bool line_data_present = false;
};

// The bytes of the files, as read.
struct CompiledSetBytes {
  std::string route;
  std::string scenario;
  std::optional<std::string> line_data;  // none when the set has no line data file
};

// Who wrote the description texts decompiled from a compiled set, for their
// comment header: the decompile command writes them, and serve --compiled
// reads the same texts in memory.
inline constexpr std::string_view kDecompiledBy = "scenario_tool decompile";

// The decoded files of one scenario and where they were read from.
struct CompiledScenario {
  std::string scenario_id;  // Windows-1252, as in the file names
  std::string train_id;
  std::string route_path;
  std::string scenario_path;
  std::string line_data_path;
  std::vector<compiler::RouteCell> route;
  compiler::ScenarioTable table{};
  std::optional<compiler::LineData> line_data;  // none when the file is not there
};

// A decoded scenario, or why there is none and the exit status that goes
// with it.
struct LoadedScenario {
  std::optional<CompiledScenario> scenario;
  platform::Status status;
};

// The names of the scenario files (S_T.sim) in folder, sorted.
std::vector<std::string> scenario_file_names(const std::string& folder);

// Reads one compiled file whole into bytes, refusing one larger than any
// compile writes of its kind. A missing file is a failure too ("no such
// file"), with kExitStopped.
platform::Status read_compiled_file(const std::string& path, naming::CompiledFile kind, std::string& bytes);

// The files of one scenario in folder. Identifiers are Windows-1252;
// without them the folder must hold exactly one scenario file, whose
// entries 85 and 86 give them (S and T may both hold "_", so its name alone
// does not tell).
platform::Status find_compiled_set(const std::string& folder, const std::optional<std::string>& scenario_id,
                                   const std::optional<std::string>& train_id, CompiledSetFiles& files);

// Reads the scenario file, the route file and, when present, the line data
// file, each bounded; the first that cannot be read stops the reading.
platform::Status read_compiled_set(const CompiledSetFiles& files, CompiledSetBytes& bytes);

// Finds, reads and decodes S_T.sim and S_T.dat (both needed) and
// S_linea.dat (optional) from folder, and checks that they are the set of
// one compile.
LoadedScenario load_compiled_scenario(const std::string& folder, const std::optional<std::string>& scenario_id,
                                      const std::optional<std::string>& train_id);

}  // namespace tools
