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
