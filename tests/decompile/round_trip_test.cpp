// The decompiler's promise as a property: compile, decompile, compile gives
// the same three files byte for byte, and decompiling those gives the same
// texts again. Over every golden case, the embedded scenario, the generated
// long scenarios and random scenarios (DECOMPILE_ROUND_TRIPS of them, 300
// by default, with their records apart and laid over one another;
// bench/decompile_round_trips [--overlapping] COUNT runs any number).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/long_scenario.h"
#include "bench/random_scenario.h"
#include "bench/round_trip.h"
#include "scenario/document.h"
#include "scenario/embedded_scenario.h"
#include "scenario/line_description.h"
#include "scenario/train_description.h"
#include "support/temp_dir.h"

namespace {

using bench::RoundTrip;

struct Pair {
  std::string name;
  std::string line;
  std::string train;
};

std::vector<Pair> golden_pairs() {
  std::vector<Pair> pairs;
  const std::filesystem::path golden = std::filesystem::path(TEST_SOURCE_DIR) / "golden";
  for (const auto& entry : std::filesystem::directory_iterator(golden)) {
    const std::filesystem::path dir = entry.path();
    if (!std::filesystem::exists(dir / "S_linea.txt")) continue;
    pairs.push_back({dir.filename().string(), testing_support::read_file(dir / "S_linea.txt"),
                     testing_support::read_file(dir / "S_T-.txt")});
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.name < b.name; });
  return pairs;
}

void expect_same(const RoundTrip& trip) {
  EXPECT_EQ(bench::outcome_name(trip.outcome), "same") << trip.detail;
}

TEST(DecompileRoundTrip, EveryGoldenCaseComesBackByteForByte) {
  const std::vector<Pair> pairs = golden_pairs();
  ASSERT_GE(pairs.size(), 12u);
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    const RoundTrip trip = bench::decompile_round_trip(pair.line, pair.train, "S", "T");
    // The one case whose compile stops at its stamping has no files.
    if (pair.name == "11_stamping_error_no_output") {
      EXPECT_EQ(trip.outcome, RoundTrip::Outcome::kNoOutput);
      continue;
    }
    expect_same(trip);
  }
}

// A set compiled with --no-plan has no line data file: its two files come
// back from texts without curves.
TEST(DecompileRoundTrip, SetsWithoutTheirPlanComeBackToo) {
  std::vector<Pair> pairs = golden_pairs();
  pairs.push_back({"embedded", scenario::document_bytes(scenario::line_description_lines()),
                   scenario::document_bytes(scenario::train_description_lines())});
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    const RoundTrip trip = bench::decompile_round_trip(pair.line, pair.train, "S", "T", false);
    if (trip.outcome == RoundTrip::Outcome::kNoOutput) continue;
    expect_same(trip);
    EXPECT_EQ(trip.line_text.find("curva"), std::string::npos) << "no plan, no curves";
  }
}

TEST(DecompileRoundTrip, TheEmbeddedScenarioComesBackUnderItsOwnNames) {
  const RoundTrip trip = bench::decompile_round_trip(scenario::document_bytes(scenario::line_description_lines()),
                                                     scenario::document_bytes(scenario::train_description_lines()),
                                                     scenario::kScenarioId, scenario::kTrainId);
  expect_same(trip);
}

TEST(DecompileRoundTrip, GeneratedLongScenariosComeBack) {
  for (const std::int32_t length : {5000, 100000, bench::kLongestLine}) {
    SCOPED_TRACE("generated line of " + std::to_string(length) + " m");
    const bench::GeneratedScenario generated = bench::generate_scenario(length);
    expect_same(bench::decompile_round_trip(generated.line_description, generated.train_description,
                                            bench::kGeneratedScenarioId, bench::kGeneratedTrainId));
  }
}

// Sets where one record's cells were written over by another's, each from a
// short pair of texts: every one comes back byte for byte.
TEST(DecompileRoundTrip, RecordsWrittenOverOneAnotherComeBack) {
  // A 6000 m line: two mountain stretches that overlap (the second compiles
  // as type 3 and keeps the first's markers), an indication board on the
  // first's marker in cell 37, speed boards in cell 80. The
  // station at 4000 m has its stop cell in cell 83 and markers in 82 to 79.
  constexpr std::string_view kLine =
      "[generale]\r\nlunghezza percorso, 6000\r\n[montagne]\r\nmontagna, 1500, 2500, 12\r\n"
      "montagna, 2300, 3100, 11\r\n[cartelli]\r\nindicatori_vmax, 3950, 90, 100, 105, 1, , , , 0\r\n"
      "cartello_indicatore, 1800, (GALLERIA)(PROVA)\r\n[fine]\r\n";
  constexpr std::string_view kHead =
      "[generale]\r\nnumero vetture, 6\r\npercentuale massa frenata, 120\r\nsabbia, 200\r\norologio, 8, 0, 0\r\n"
      "aderenza, 0, 100\r\nvelocita, 0, 100\r\n";
  constexpr std::string_view kStation = "stazione, 4000, 12, 400, 0, 0, 0, 1, 1, 0, 4, 1, 1, 0, 8, 7, 0, ARRIVO\r\n";
  struct Case {
    const char* what;
    std::string before;  // records before the station
    std::string after;   // records after it
  };
  const std::vector<Case> cases = {
      {"the station over a signal whose last markers show", "segnale, 4100, 1, 4, 1, 0, 0, 2, 1, 0, 0, 0\r\n", ""},
      {"the station over a signal with a time", "segnale, 4100, 2, 4, 1, 0, 0, 0, 0, 0, 0, 215\r\n", ""},
      {"the station over a slowdown's start", "rallentamento, 4100, 60, 500, 2, 1, 10\r\n", ""},
      {"the station over a slowdown's end", "rallentamento, 3000, 90, 1100, 3, 0, 0\r\n", ""},
      {"the station over a slowdown's warning", "rallentamento, 5300, 30, 200, 1, 0, 0\r\n", ""},
      {"a signal whose markers cover the station's", "", "segnale, 4200, 2, 4, 0, 0, 0, 1, 1, 0, 0, 0\r\n"},
      {"signals whose markers meet, the later one first", "",
       "segnale, 3100, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0\r\nsegnale, 3000, 2, 4, 1, 0, 0, 1, 0, 0, 0, 0\r\n"},
      {"a slowdown inside another of the same values", "",
       "rallentamento, 2000, 60, 1500, 0, 0, 0\r\nrallentamento, 2500, 60, 400, 0, 0, 0\r\n"},
      {"a slowdown whose approach boards meet the speed boards", "",
       "rallentamento, 5200, 60, 300, 0, 1, 0\r\n"},
      // The stop cell hides the slowdown's end, so its walk runs to the
      // route's last cell. Its step in cell 98 meets the signal and cell 97
      // holds the lowering record: the walk's point goes to 99 and every later
      // one a cell on, the last in cell 259, where no record may stand.
      {"a lowering record before a signal that a slowdown's walk meets",
       "rallentamento, 3250, 60, 850, 0, 0, 0\r\n",
       "segnale, 4850, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0\r\nabbattimento, 4850, 180\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string train = std::string(kHead) + c.before + std::string(kStation) + c.after + "[fine]\r\n";
    expect_same(bench::decompile_round_trip(kLine, train, "S", "T"));
  }
}

std::uint64_t random_round_trips() {
  const char* count = std::getenv("DECOMPILE_ROUND_TRIPS");
  return count ? std::strtoull(count, nullptr, 10) : 300;
}

// The round trip over random scenarios of one kind; the decompiled train
// texts that hold a record before the stations (one a station's stop cell or
// markers were written over) are counted.
struct RandomTrips {
  std::uint64_t compiled = 0;
  std::uint64_t records_under_stations = 0;
};

RandomTrips random_round_trips(bench::Writers writers, const char* option) {
  const std::uint64_t count = random_round_trips();
  RandomTrips trips;
  for (std::uint64_t seed = 1; seed <= count; ++seed) {
    const bench::GeneratedScenario scenario = bench::random_scenario(seed, writers);
    const RoundTrip trip = bench::decompile_round_trip(scenario.line_description, scenario.train_description,
                                                       "Casuale", std::to_string(seed));
    if (trip.outcome == RoundTrip::Outcome::kNoOutput) continue;
    ++trips.compiled;
    EXPECT_EQ(bench::outcome_name(trip.outcome), "same")
        << "seed " << seed << " (bench/decompile_round_trips " << option << "1 " << seed
        << " FOLDER writes its texts)\n"
        << trip.detail;
    const std::size_t stations = trip.train_text.find("[stazioni]");
    const std::size_t early = std::min(trip.train_text.find("rallentamento"), trip.train_text.find("segnale"));
    if (early < stations && stations != std::string::npos) ++trips.records_under_stations;
  }
  // The generator is meant to give scenarios that compile: a property over
  // no files would hold for nothing.
  EXPECT_GE(trips.compiled, count * 9 / 10);
  return trips;
}

TEST(DecompileRoundTrip, RandomScenariosComeBack) { random_round_trips(bench::Writers::kApart, ""); }

// Records laid over one another as the format lets them be: stop cells over
// signals, slowdowns and boards, markers over markers, nested slowdowns,
// overlapping stretches. Every set comes back, and the sets do hold such
// records (a fifth of them at least put a record before the stations).
TEST(DecompileRoundTrip, RandomScenariosWithOverlappingWritersComeBack) {
  const RandomTrips trips = random_round_trips(bench::Writers::kOverlapping, "--overlapping ");
  EXPECT_GE(trips.records_under_stations, trips.compiled / 5);
}

}  // namespace
