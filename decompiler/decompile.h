#pragma once
// The decompiler: from a compiled scenario back to a line and a train
// description that compile to the same files, byte for byte. It takes the
// decoded files (or their bytes) and gives the two texts, or the
// diagnostics that say why no text can give these files; it never touches
// the disk.
//
// The texts hold one record per feature, in the sections of the format: a
// gradient, speed or adhesion record where the value changes, a curve where
// one begins, a mountain stretch per tunnel, one record per board, station,
// slowdown, lowering record and signal. Where the bytes allow several texts
// the simplest is written: the fewest records, and positions on the cell
// grid (a multiple of 50) unless only another position gives the bytes.
// What the files do not hold cannot come back: comments, the spacing, the
// order of records the compile does not depend on, records the compile
// passed over, and the curves of a scenario compiled without its track plan.
// Records whose cells were written over by others (a station's stop cell,
// approach markers, a later mountain stretch) are written in an order that
// covers them the same way (what_does_not_come_back says which text is
// chosen).
//
// Every pair of texts is compiled once more, in memory, before it is given:
// texts that would not give the files byte for byte are never returned; the
// first field that differs is reported instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_data_file.h"
#include "formats/scenario_file.h"
#include "model/model.h"
#include "reading/diagnostics.h"

namespace decompiler {

// A decoded compiled scenario, and the names its files are reported by.
struct CompiledSet {
  std::string route_name;      // S_T.dat
  std::string scenario_name;   // S_T.sim
  std::string line_data_name;  // S_linea.dat; unused without line data
  std::vector<compiler::RouteCell> route;
  compiler::ScenarioTable table{};
  // None for a scenario compiled without its track plan: the texts then
  // have no curves, and compile to the same route and scenario files.
  std::optional<compiler::LineData> line_data;
};

// The bytes of the three files, as read, and their names.
struct CompiledBytes {
  std::string route_name;
  std::string scenario_name;
  std::string line_data_name;
  std::string_view route;
  std::string_view scenario;
  std::optional<std::string_view> line_data;
};

struct Decompiled {
  // The identifiers the scenario file holds (entries 85 and 86), which name
  // the texts; Windows-1252.
  std::string scenario_id;
  std::string train_id;
  // Windows-1252, CR LF line ends; both empty when refused.
  std::string line_text;
  std::string train_text;
  // Why no texts were given: errors at the file and its cell, entry or
  // metre. Empty when the texts are given.
  std::vector<compiler::Diagnostic> diagnostics;

  bool ok() const { return diagnostics.empty(); }
};

// written_by names, in the texts' comment header, who wrote them (the
// caller: a command, a test).
Decompiled decompile(const CompiledSet& set, std::string_view written_by);

// What a compiled set does not hold, and its texts therefore cannot give
// back, in a paragraph: for the command's help and the reference page.
std::string_view what_does_not_come_back();

// Decodes the bytes with the decoders of formats/ first; a file they refuse
// is reported at that file.
Decompiled decompile_bytes(const CompiledBytes& files, std::string_view written_by);

}  // namespace decompiler
