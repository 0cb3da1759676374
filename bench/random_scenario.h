#pragma once
// Random scenarios for properties that must hold over many of them: every
// record kind with random values, at positions on and off the 50 m grid
// (exact halves included), on lines of random length. Objects are mostly
// kept to cells of their own, so that most scenarios compile clean; a few
// records meet a taken cell and stop the train's reading, as authors'
// files do. The same seed gives the same texts.
//
// With Writers::kOverlapping the records are laid over one another on
// purpose, as the format lets them be: signals, slowdowns, lowering records
// and boards under a later station's stop cell and markers, signals whose
// approach markers fall on a station's or another signal's, slowdowns
// nested in others or whose approach boards meet a taken cell, boards and
// signals on tunnel markers, and mountain stretches that touch or overlap.

#include <cstdint>

#include "bench/long_scenario.h"

namespace bench {

enum class Writers { kApart, kOverlapping };

GeneratedScenario random_scenario(std::uint64_t seed, Writers writers = Writers::kApart);

}  // namespace bench
