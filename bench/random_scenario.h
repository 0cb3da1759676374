#pragma once
// Random scenarios for properties that must hold over many of them: every
// record kind with random values, at positions on and off the 50 m grid
// (exact halves included), on lines of random length. Objects are mostly
// kept to cells of their own, so that most scenarios compile clean; a few
// records meet a taken cell and stop the train's reading, as authors'
// files do. The same seed gives the same texts.

#include <cstdint>

#include "bench/long_scenario.h"

namespace bench {

GeneratedScenario random_scenario(std::uint64_t seed);

}  // namespace bench
