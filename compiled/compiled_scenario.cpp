/*
 * Loads one compiled scenario from a folder as a set: its scenario file, its route file and an
 * optional line data file. find_compiled_set fixes the identifiers, taken either from the caller
 * or from the folder's only scenario file, and derives the three paths from them.
 * read_compiled_set then reads each file under a size limit for its kind, and
 * load_compiled_scenario decodes them. Finally mixed_set_problem rejects files that decode but
 * come from different compiles. Every failure is returned as a Status carrying an exit code and
 * the path involved, never thrown.
 */
#include "compiled/compiled_scenario.h"

#include <algorithm>
#include <filesystem>

#include "compiler/codes.h"
#include "formats/route_file.h"
#include "model/rounding.h"
#include "naming/file_names.h"
#include "platform/exit_status.h"
#include "platform/files.h"
#include "text/escape.h"
#include "text/utf8.h"

namespace tools {
namespace {

using platform::Status;

// Wraps a failed Status into a LoadedScenario that holds no scenario.
LoadedScenario failure(Status status) { return {std::nullopt, std::move(status)}; }

// The names of several files, each escaped for a terminal.
std::string shown_list(const std::vector<std::string>& names) {
  std::string list;
  // The separator goes in front of every name after the first, so one name gives no comma.
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + text::terminal_path(name);
  return list;
}

// The identifiers of the only scenario file in folder, from its entries 85
// and 86, checked against its name.
Status identify_only_scenario(const std::string& folder, CompiledSetFiles& files) {
  // Names come back sorted, so the listing in the error below is stable.
  const std::vector<std::string> names = scenario_file_names(folder);
  if (names.empty()) {
    return Status::failure(platform::kExitStopped, folder, ": no scenario file (S_T.sim) in this folder");
  }
  if (names.size() > 1) {
    return Status::failure(platform::kExitUsage, folder,
                           " holds several scenarios; give --scenario-id and --train-id to choose one of " +
                               shown_list(names));
  }
  const std::string path = platform::join_path(folder, names[0]);
  std::string bytes;
  if (Status read = read_compiled_file(path, naming::CompiledFile::kScenario, bytes); !read.ok()) return read;
  auto table = compiler::decode_scenario_file(bytes);
  if (!table.ok()) return Status::failure(platform::kExitStopped, path, ": " + table.error);
  // The identifiers are read from the file's contents, not parsed from its name.
  files.scenario_id = table.value[compiler::kScenarioHeaderEntry].text;
  files.train_id = table.value[compiler::kTrainIdEntry].text;
  // A renamed file would yield other paths for its route and line data files, so it is refused.
  if (naming::scenario_file_name(files.scenario_id, files.train_id) != names[0]) {
    return Status::failure(platform::kExitUsage, path,
                           ": its name does not follow from the identifiers it holds; give --scenario-id and "
                           "--train-id");
  }
  return {};
}

// Why the decoded files cannot be the set of one compile, or empty when they
// can: the scenario file must hold the identifiers its name was built from
// and the table_code they give, the route file the route_code they give, and
// the line data file exactly the metres of the route's length.
std::string mixed_set_problem(const CompiledScenario& scenario) {
  const compiler::ScenarioEntry& header = scenario.table[compiler::kScenarioHeaderEntry];
  const std::string& train_text = scenario.table[compiler::kTrainIdEntry].text;
  const std::string& scenario_text = header.text;
  // Identifiers are compared as stored; they are converted from Windows-1252 only for the message.
  if (scenario_text != scenario.scenario_id || train_text != scenario.train_id) {
    return text::terminal_path(scenario.scenario_path) + " holds the identifiers " + text::windows1252_to_utf8(scenario_text) + " and " +
           text::windows1252_to_utf8(train_text) + ", not those of its name";
  }
  const std::int32_t table_code = compiler::table_code(train_text, scenario_text);
  // The header entry's seconds field is where the table_code is expected.
  if (header.seconds != table_code) {
    return text::terminal_path(scenario.scenario_path) + " carries table_code " + std::to_string(header.seconds) +
           " where its identifiers give " + std::to_string(table_code);
  }
  const std::int16_t route_code = compiler::route_code(train_text, scenario_text);
  // A route with fewer than two cells cannot carry the code and is reported the same way as a
  // wrong code.
  if (scenario.route.size() < 2 || scenario.route[1].param2 != route_code) {
    return text::terminal_path(scenario.route_path) + " does not carry the route_code " + std::to_string(route_code) +
           " of the scenario's identifiers";
  }
  if (scenario.line_data) {
    const std::size_t metres = scenario.line_data->x.size();
    // The track holds one x value per metre plus one, and there is a route cell every 50 m plus
    // one: 1001 values give 1000 m, and 1000/50 + 1 = 21 cells.
    const auto cells = static_cast<std::size_t>(compiler::round_div(static_cast<std::int64_t>(metres) - 1, 50)) + 1;
    if (cells != scenario.route.size()) {
      return text::terminal_path(scenario.line_data_path) + " holds a track of " + std::to_string(metres - 1) + " m, which gives " +
             std::to_string(cells) + " route cells, but " + text::terminal_path(scenario.route_path) + " holds " +
             std::to_string(scenario.route.size());
    }
  }
  return {};
}

}  // namespace

// Only names that parse as compiled scenario files with a non-empty stem are kept. If the folder
// cannot be opened, the error code ends the iteration and the list comes back empty.
std::vector<std::string> scenario_file_names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    const auto file = naming::compiled_file_name(name);
    if (file && file->kind == naming::CompiledFile::kScenario && !file->stem.empty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

Status read_compiled_file(const std::string& path, naming::CompiledFile kind, std::string& bytes) {
  // Each kind is read with its own byte limit from the compiler's constants.
  std::uint64_t limit = 0;
  switch (kind) {
    case naming::CompiledFile::kRoute: limit = compiler::kMaxRouteFileBytes; break;
    case naming::CompiledFile::kScenario: limit = compiler::kMaxScenarioFileBytes; break;
    case naming::CompiledFile::kLineData: limit = compiler::kMaxLineDataFileBytes; break;
  }
  try {
    // A missing file comes back as no value; other read failures, including a file over the limit
    // if read_file reports it that way, arrive as FileError and are turned into a Status.
    std::optional<std::string> read = platform::read_file(path, limit);
    if (!read) return Status::failure(platform::kExitStopped, path, ": no such file");
    bytes = std::move(*read);
    return {};
  } catch (const platform::FileError& error) {
    return Status::failure(platform::kExitStopped, path, ": " + error.reason());
  }
}

Status find_compiled_set(const std::string& folder, const std::optional<std::string>& scenario_id,
                         const std::optional<std::string>& train_id, CompiledSetFiles& files) {
  std::error_code error;
  // The error_code overload reports an unreadable path as not a folder instead of throwing.
  if (!std::filesystem::is_directory(folder, error)) {
    return Status::failure(platform::kExitStopped, folder, ": no such folder");
  }
  // Both identifiers must be given to skip the search; with only one, the folder's only scenario
  // file decides both.
  if (scenario_id && train_id) {
    files.scenario_id = *scenario_id;
    files.train_id = *train_id;
  } else if (Status only = identify_only_scenario(folder, files); !only.ok()) {
    return only;
  }
  files.scenario_path = platform::join_path(folder, naming::scenario_file_name(files.scenario_id, files.train_id));
  files.route_path = platform::join_path(folder, naming::route_file_name(files.scenario_id, files.train_id));
  files.line_data_path = platform::join_path(folder, naming::line_data_name(files.scenario_id));
  // The line data file is optional, so its absence is recorded here instead of failing; a failed
  // check counts as absent.
  files.line_data_present = std::filesystem::exists(files.line_data_path, error);
  return {};
}

// The scenario file is read first, then the route file, and the first failure stops the read.
Status read_compiled_set(const CompiledSetFiles& files, CompiledSetBytes& bytes) {
  if (Status read = read_compiled_file(files.scenario_path, naming::CompiledFile::kScenario, bytes.scenario);
      !read.ok()) {
    return read;
  }
  if (Status read = read_compiled_file(files.route_path, naming::CompiledFile::kRoute, bytes.route); !read.ok()) {
    return read;
  }
  // Cleared first, so a reused bytes object never keeps line data from an earlier set.
  bytes.line_data.reset();
  if (files.line_data_present) {
    std::string line_data;
    if (Status read = read_compiled_file(files.line_data_path, naming::CompiledFile::kLineData, line_data);
        !read.ok()) {
      return read;
    }
    bytes.line_data = std::move(line_data);
  }
  return {};
}

// Steps run as find, read, decode and check, and each one returns the first failure it meets. The
// consistency check runs only after all files have decoded.
LoadedScenario load_compiled_scenario(const std::string& folder, const std::optional<std::string>& scenario_id,
                                      const std::optional<std::string>& train_id) {
  CompiledSetFiles files;
  if (Status found = find_compiled_set(folder, scenario_id, train_id, files); !found.ok()) return failure(found);
  CompiledSetBytes bytes;
  if (Status read = read_compiled_set(files, bytes); !read.ok()) return failure(read);

  CompiledScenario scenario;
  scenario.scenario_id = files.scenario_id;
  scenario.train_id = files.train_id;
  scenario.scenario_path = files.scenario_path;
  scenario.route_path = files.route_path;
  scenario.line_data_path = files.line_data_path;
  auto table = compiler::decode_scenario_file(bytes.scenario);
  if (!table.ok()) return failure(Status::failure(platform::kExitStopped, files.scenario_path, ": " + table.error));
  scenario.table = std::move(table.value);
  auto route = compiler::decode_route_file(bytes.route);
  if (!route.ok()) return failure(Status::failure(platform::kExitStopped, files.route_path, ": " + route.error));
  scenario.route = std::move(route.value);
  if (bytes.line_data) {
    auto plan = compiler::decode_line_data_file(*bytes.line_data);
    if (!plan.ok()) {
      return failure(Status::failure(platform::kExitStopped, files.line_data_path, ": " + plan.error));
    }
    scenario.line_data = std::move(plan.value);
  }
  // The set is refused as a whole, with the folder as the path, because no single file is at
  // fault.
  if (std::string problem = mixed_set_problem(scenario); !problem.empty()) {
    return failure(Status::failure(platform::kExitStopped, folder,
                                   ": the compiled files do not belong together: " + problem +
                                       "; compile the scenario again"));
  }
  return {std::move(scenario), {}};
}

}  // namespace tools
