// decompile_round_trips [--overlapping] COUNT [FIRST_SEED [FOLDER]]: the
// decompiler's round trip (bench/round_trip.h) over COUNT random scenarios
// (bench/random_scenario.h), seeds FIRST_SEED, FIRST_SEED + 1, ...; with
// --overlapping, scenarios whose records are laid over one another. Prints how
// many came back the same and the seed of every one that did not, whose
// description texts go into FOLDER when one is given; exit status 1 when one
// did not come back.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "bench/random_scenario.h"
#include "bench/round_trip.h"

int main(int argc, char** argv) {
  bench::Writers writers = bench::Writers::kApart;
  if (argc >= 2 && std::string(argv[1]) == "--overlapping") {
    writers = bench::Writers::kOverlapping;
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: decompile_round_trips [--overlapping] COUNT [FIRST_SEED [FOLDER]]\n";
    return 64;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t first = argc >= 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const std::string folder = argc == 4 ? argv[3] : "";
  std::map<std::string, std::uint64_t> outcomes;
  std::uint64_t failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    const bench::GeneratedScenario scenario = bench::random_scenario(seed, writers);
    const bench::RoundTrip trip = bench::decompile_round_trip(scenario.line_description, scenario.train_description,
                                                              "Casuale", std::to_string(seed));
    ++outcomes[std::string(bench::outcome_name(trip.outcome))];
    if (trip.outcome == bench::RoundTrip::Outcome::kSame || trip.outcome == bench::RoundTrip::Outcome::kNoOutput) {
      continue;
    }
    ++failed;
    std::cout << "seed " << seed << ": " << bench::outcome_name(trip.outcome) << "\n" << trip.detail << "\n";
    if (!folder.empty()) {
      std::filesystem::create_directories(folder);
      const std::string stem = folder + "/Casuale";
      std::ofstream(stem + "_linea.txt", std::ios::binary) << scenario.line_description;
      std::ofstream(stem + "_" + std::to_string(seed) + "-.txt", std::ios::binary) << scenario.train_description;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << count << " random scenarios from seed " << first << " in " << seconds << " s:";
  for (const auto& [name, number] : outcomes) std::cout << " " << number << " " << name << ";";
  std::cout << "\n";
  return failed == 0 ? 0 : 1;
}
