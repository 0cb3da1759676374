#pragma once
// The records the decompiler finds in a compiled scenario, before they are
// written as text: one structure per record kind, each field as the record
// writes it. Internal to the decompiler.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/line_data_file.h"
#include "formats/scenario_file.h"
#include "model/model.h"
#include "reading/diagnostics.h"

namespace decompiler {

// Where the refusals go: the diagnostics that say why no text gives the
// files, at the file and its cell, entry or metre.
class Refusals {
 public:
  Refusals(std::string route_name, std::string scenario_name, std::string line_data_name)
      : route_name_(std::move(route_name)),
        scenario_name_(std::move(scenario_name)),
        line_data_name_(std::move(line_data_name)) {}
  // "cell 22 (1050 m), param4: " + why, in the route file.
  void cell(std::int64_t index, std::string_view field, const std::string& why);
  // "entry 85, word1: " + why, in the scenario file.
  void entry(std::int64_t index, std::string_view field, const std::string& why);
  // "metre 1000, x: " + why, in the line data file.
  void metre(std::int64_t metre, std::string_view field, const std::string& why);
  // A refusal about a whole file.
  void route_file(const std::string& why) { add(route_name_, why); }
  void scenario_file(const std::string& why) { add(scenario_name_, why); }
  void line_data_file(const std::string& why) { add(line_data_name_, why); }

  bool any() const { return !diagnostics_.empty(); }
  std::vector<compiler::Diagnostic> take() { return std::move(diagnostics_); }

 private:
  void add(const std::string& file, const std::string& message);

  std::string route_name_;
  std::string scenario_name_;
  std::string line_data_name_;
  std::vector<compiler::Diagnostic> diagnostics_;
};

// A profile record: from cell `cell` on (at 50 * cell m), the byte `stored`.
struct ProfileStep {
  std::int64_t cell = 0;
  std::uint8_t stored = 0;
};

struct Chainage {
  std::int32_t position = 0;
  std::int32_t value = 0;
  std::int32_t flag = 0;
};

struct LineGeneral {
  std::int32_t length = 0;
  Chainage uno, due, tre;
  std::int32_t background_uno = 0, background_due = 0, background_tre = 0;
  std::int32_t repetition_start = 0, repetition_end = 0;
  int repetition_code = 4;  // the digit in the keyword: 4 or 9
};

struct Curve {
  std::int32_t position = 0;
  std::int32_t length = 0;
  bool clockwise = false;  // curvad; curvas turns counter-clockwise
  char digit = '1';
};

struct Stretch {
  std::int32_t inizio = 0;
  std::int32_t fine = 0;
  std::int32_t tipo = 0;
};

struct SpeedBoards {
  std::int32_t posizione = 0;
  std::int32_t s[3] = {};
  std::int32_t strisces = 0;
  bool with_d = false;  // without: empty d speeds
  std::int32_t d[3] = {};
  std::int32_t strisced = 0;
};

struct IndicationBoard {
  std::int32_t position = 0;
  std::string text;
};

struct LineRecords {
  LineGeneral general;
  std::vector<Curve> curves;
  std::vector<ProfileStep> gradients;
  std::vector<Stretch> stretches;
  std::vector<SpeedBoards> speed_boards;
  std::vector<IndicationBoard> indication_boards;
};

struct TrainGeneral {
  std::int32_t cars = 0;
  std::int32_t braked_mass = 0;
  std::int16_t sand = 0;
  std::int16_t clock[3] = {};
};

// The 17 columns of a station record.
struct Station {
  std::int32_t position = 0;
  std::int32_t kind = 0;
  std::int64_t length = 0;
  std::int32_t flag = 0, column5 = 0, extension = 0;
  std::int32_t word1 = 0, word2 = 0, byte1 = 0, word3 = 0, word4 = 0, word5 = 0, byte2 = 0;
  std::int64_t hours = 0, minutes = 0, seconds = 0;
  std::string name;
};

struct Slowdown {
  std::int32_t x = 0, v = 0, l = 0, f_tt = 0, f_ta = 0, d_v = 0;
  // Written before the stations: one of its cells lies under a station's
  // stop cell.
  bool before_stations = false;
};

struct Lowering {
  std::int32_t position = 0;
  std::int64_t value = 0;
};

struct Signal {
  std::int64_t cell = 0;
  std::int32_t posizione = 0;
  std::int64_t sx = 0, s1 = 0, s2 = 0, s3 = 0, rapp = 0, dx = 0, d1 = 0, d2 = 0, d3 = 0, tempo = 0;
  // Written before the stations: its cell or markers lie under a station's.
  bool before_stations = false;
};

// One station or signal in the order the train text writes them.
struct Written {
  bool station = false;
  std::size_t index = 0;  // into stations or signals
};

struct TrainRecords {
  TrainGeneral general;
  std::vector<ProfileStep> adhesion;
  std::vector<ProfileStep> speeds;
  std::vector<Station> stations;
  std::vector<Slowdown> slowdowns;
  std::vector<Lowering> lowerings;
  std::vector<Signal> signals;
  // The order of the stations and signals, where their approach markers (or
  // a stop cell over a signal) need one: the last writer of each marker
  // byte is the one it shows. Empty: the signals under a stop cell or
  // markers (before_stations), the stations, then the other signals.
  std::vector<Written> order;
  // The last station after every other record: for a set whose reading
  // stopped on an error at that station.
  bool last_station_last = false;
};

// A compiled scenario with its stamps taken out again: the model as the
// two halves and the post-pass left it. line_data may be absent.
struct Unstamped {
  std::vector<compiler::RouteCell> route;
  compiler::ScenarioTable table{};
  const compiler::LineData* line_data = nullptr;
  std::int32_t last_cell = 0;
};

// The records of each description, or refusals where the files cannot come
// from any. lowering_points: the kind-12 cells of value 180 that are
// written as lowering records (the rest the post-pass places itself).
LineRecords infer_line(const Unstamped& set, Refusals& refusals);
// Takes out of line the boards it finds to be a slowdown's cells under a
// station's stop cell.
TrainRecords infer_train(const Unstamped& set, LineRecords& line, Refusals& refusals);
// Ends the speed and adhesion profiles with a record of value 0 where their
// laid cells end, for texts whose reading stops before the profiles are run
// on to the end of the route.
void end_profiles(TrainRecords& train, const Unstamped& set);
// The lowering records for the given cells of value 180 (in cell order).
void add_lowering_points(TrainRecords& train, const std::vector<std::int64_t>& cells);

// How a text field (a station's name, a board's inscription) is written so
// that the field reader gives it back; none when no way does.
std::optional<std::string> written_text(std::string_view text);

// The two texts, Windows-1252 with CR LF line ends, each after the comment
// header that says who wrote it (written_by, given by the caller).
std::string write_line_text(const LineRecords& line, std::string_view written_by);
std::string write_train_text(const TrainRecords& train, std::string_view written_by);

}  // namespace decompiler
