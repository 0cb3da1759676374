/*
 * Decodes one compiled file, whose kind its name gives, and prints its records as JSON or as CSV.
 * run_dump checks the name, reads the bytes and decodes them with the matching decoder, refusing
 * the file before any output if that fails. Each route cell, scenario entry or line data metre
 * then becomes an ordered JSON object, and RecordPrinter writes it straight away: as an element of
 * one JSON array, or as a CSV row under a header taken from the first record's keys. The decoded
 * meanings sit next to the raw fields they explain.
 */
#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "formats/line_data_file.h"
#include "formats/route_file.h"
#include "formats/scenario_file.h"
#include "model/cell_kinds.h"
#include "naming/file_names.h"
#include "text/utf8.h"
#include "compiled/compiled_scenario.h"
#include "compiled/decoded_fields.h"
#include "compiled/route_features.h"
#include "tools/command.h"
#include "tools/commands.h"
#include "tools/report.h"

namespace tools {
namespace {

using nlohmann::ordered_json;

// An absent text becomes JSON null, which a CSV row shows as an empty field.
ordered_json optional_text(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

// A route cell: its raw fields in file order, each followed by what it
// means when the field has a meaning of its own.
ordered_json cell_json(std::size_t index, const compiler::RouteCell& c, bool decoded) {
  // ordered_json keeps insertion order, and that order is the CSV column order, so each decoded
  // key follows the raw field it explains.
  ordered_json cell = {{"index", index}};
  // The cell's starting metre, e.g. index 3 gives 3 × kCellMetres.
  if (decoded) cell["metre"] = index * static_cast<std::size_t>(kCellMetres);
  cell["kind"] = c.kind;
  if (decoded) cell["kind_name"] = std::string(compiler::cell_kind_name(c.kind));
  cell["param1"] = c.param1;
  cell["param2"] = c.param2;
  cell["param3"] = c.param3;
  cell["param4"] = c.param4;
  cell["param5"] = c.param5;
  if (decoded) cell["object"] = optional_text(cell_object_text(c));
  cell["marker"] = c.marker;
  if (decoded) cell["marker_meaning"] = optional_text(marker_text(c.marker));
  cell["tunnel"] = c.tunnel;
  if (decoded) cell["tunnel_meaning"] = tunnel_text(c.tunnel);
  cell["speed_limit"] = c.speed_limit;
  if (decoded) cell["speed_limit_kmh"] = speed_limit_kmh(c);
  cell["gradient"] = c.gradient;
  if (decoded) cell["gradient_per_mille"] = gradient_per_mille(c);
  cell["adhesion"] = c.adhesion;
  return cell;
}

// The time an entry holds, as hh:mm:ss: a station's time of day, the
// starting clock of the train identifier entry; none for the others.
ordered_json entry_time(const std::string& role, const compiler::ScenarioEntry& e) {
  // Roles are compared with the strings entry_role gives.
  if (role == "station") return clock_text(e.seconds);
  if (role == "train identifier") {
    // Hours, minutes and seconds are widened to 64 bits before they are combined, e.g. words 7, 5
    // and 30 give 7*3600 + 5*60 + 30 = 25530 seconds.
    return clock_text(std::int64_t{e.word3} * 3600 + std::int64_t{e.word4} * 60 + e.word5);
  }
  return nullptr;
}

ordered_json entry_json(std::size_t index, const compiler::ScenarioTable& table, bool decoded) {
  const compiler::ScenarioEntry& e = table[index];
  ordered_json entry = {{"index", index}};
  // The role is worked out even without decoded output, because entry_time needs it.
  const std::string role = entry_role(table, static_cast<int>(index));
  if (decoded) entry["role"] = role;
  entry["code"] = e.code;
  entry["value1"] = e.value1;
  entry["value2"] = e.value2;
  entry["value3"] = e.value3;
  entry["flag"] = e.flag;
  // Converted from Windows-1252 to UTF-8, since a JSON string has to be UTF-8.
  entry["text"] = text::windows1252_to_utf8(e.text);
  entry["word1"] = e.word1;
  entry["word2"] = e.word2;
  entry["word3"] = e.word3;
  entry["word4"] = e.word4;
  entry["word5"] = e.word5;
  entry["byte1"] = e.byte1;
  entry["byte2"] = e.byte2;
  entry["byte3"] = e.byte3;
  entry["byte4"] = e.byte4;
  entry["seconds"] = e.seconds;
  if (decoded) entry["time"] = entry_time(role, e);
  return entry;
}

// kEmpty and any value outside the enumeration both print as "empty".
std::string_view tag_name(compiler::PlanTag tag) {
  switch (tag) {
    case compiler::PlanTag::kInt16: return "int16";
    case compiler::PlanTag::kDouble: return "double";
    case compiler::PlanTag::kEmpty: break;
  }
  return "empty";
}

// An empty element prints as null; the others print their value.
ordered_json element_json(const compiler::PlanElement& element) {
  if (element.tag == compiler::PlanTag::kEmpty) return nullptr;
  return element.value;
}

// One record per metre, holding both the x and the y element of that index.
ordered_json metre_json(std::size_t metre, const compiler::LineData& plan) {
  return {{"metre", metre},
          {"x_tag", tag_name(plan.x[metre].tag)},
          {"x", element_json(plan.x[metre])},
          {"y_tag", tag_name(plan.y[metre].tag)},
          {"y", element_json(plan.y[metre])}};
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_field(const ordered_json& value) {
  // Null becomes an empty field; numbers and booleans are printed as JSON. A string is quoted with
  // its quotes doubled when needed, e.g. 5" gauge, left becomes "5"" gauge, left".
  if (value.is_null()) return "";
  if (!value.is_string()) return value.dump();
  const std::string& text = value.get_ref<const std::string&>();
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Prints records one at a time, so that a large plan never becomes one
// document in memory.
class RecordPrinter {
 public:
  // In JSON mode the opening of the document is printed here, so a printer is made only after the
  // decode succeeded.
  RecordPrinter(std::ostream& out, bool csv, std::string_view file, std::string_view kind, std::string_view list)
      : out_(out), csv_(csv) {
    // The file's name as the messages show it: raw bytes that are no UTF-8
    // make no JSON string.
    if (!csv_) {
      // The file name goes through shown_path and a JSON dump for escaping; kind and list are
      // written as they are.
      out_ << "{\"file\": " << ordered_json(shown_path(file)).dump() << ", \"kind\": \"" << kind << "\", \""
           << list << "\": [\n";
    }
  }
  void print(const ordered_json& record) {
    if (csv_) {
      // The first record decides the CSV header; every row of a file has the same keys in the same
      // order, because it comes from the same builder with the same decoded flag.
      if (first_) print_csv_header(record);
      std::string row;
      for (const auto& item : record.items()) row += (row.empty() ? "" : ",") + csv_field(item.value());
      out_ << row << '\n';
    } else {
      // A separator comes before every record but the first, so the last record has no trailing
      // comma.
      out_ << (first_ ? "  " : ",\n  ") << record.dump();
    }
    first_ = false;
  }
  // Must follow the last print: it closes the array and the object, which JSON needs; CSV has no
  // closing.
  void finish() {
    if (!csv_) out_ << "\n]}\n";
  }

 private:
  void print_csv_header(const ordered_json& record) {
    std::string header;
    for (const auto& item : record.items()) header += (header.empty() ? "" : ",") + item.key();
    out_ << header << '\n';
  }
  std::ostream& out_;
  bool csv_;
  bool first_ = true;
};

constexpr std::string_view kCommand = "scenario_tool dump";

// Refuses the file: its bytes are no file of its kind that a compile writes.
int refuse(std::ostream& err, const std::string& file, const std::string& why) {
  return report(err, kCommand, platform::Status::failure(kExitStopped, file, ": " + why));
}

}  // namespace

int run_dump(const DumpOptions& options, std::ostream& out, std::ostream& err) {
  // The name alone decides which decoder applies; a name that is no compiled file name is a usage
  // error.
  const auto name = naming::compiled_file_name(options.file);
  if (!name) {
    return report(err, kCommand,
                  platform::Status::failure(kExitUsage, options.file,
                                            ": not a compiled file name (S_linea.dat, S_T.sim or S_T.dat)"));
  }
  std::string bytes;
  // A failed read is printed with its own status and returned as it is.
  if (const platform::Status read = read_compiled_file(options.file, name->kind, bytes); !read.ok()) {
    return report(err, kCommand, read);
  }

  // JSON always carries the meanings; CSV keeps its raw columns unless asked.
  const bool decoded = !options.csv || options.decoded;
  switch (name->kind) {
    case naming::CompiledFile::kRoute: {
      auto route = compiler::decode_route_file(bytes);
      if (!route.ok()) return refuse(err, options.file, route.error);
      RecordPrinter printer(out, options.csv, options.file, "route", "cells");
      for (std::size_t i = 0; i < route.value.size(); ++i) printer.print(cell_json(i, route.value[i], decoded));
      printer.finish();
      break;
    }
    case naming::CompiledFile::kScenario: {
      auto table = compiler::decode_scenario_file(bytes);
      if (!table.ok()) return refuse(err, options.file, table.error);
      RecordPrinter printer(out, options.csv, options.file, "scenario", "entries");
      for (std::size_t i = 0; i < table.value.size(); ++i) printer.print(entry_json(i, table.value, decoded));
      printer.finish();
      break;
    }
    case naming::CompiledFile::kLineData: {
      auto plan = compiler::decode_line_data_file(bytes);
      if (!plan.ok()) return refuse(err, options.file, plan.error);
      RecordPrinter printer(out, options.csv, options.file, "line_data", "metres");
      for (std::size_t m = 0; m < plan.value.x.size(); ++m) printer.print(metre_json(m, plan.value));
      printer.finish();
      break;
    }
  }
  return kExitClean;
}

// The command line of `scenario_tool dump`.
Command dump_command() {
  return {"dump",
          "Decode a route file (.dat), scenario file (.sim) or line data file (_linea.dat) and print it as JSON "
          "or CSV.",
          [](CLI::App& command) {
            // The runner captures the shared options, so the parsed values stay alive until the
            // command runs.
            auto options = std::make_shared<DumpOptions>();
            command.add_option("FILE", options->file, "Compiled file")->required();
            command.add_flag("--csv", options->csv, "One CSV row per cell, entry or metre instead of JSON");
            command.add_flag("--decoded", options->decoded, "With --csv: add the decoded columns beside the raw ones");
            return CommandRunner([options](std::ostream& out, std::ostream& err) {
              return run_dump(*options, out, err);
            });
          }};
}

}  // namespace tools
