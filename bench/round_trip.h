#pragma once
// The decompiler's round trip on one pair of description texts: compile,
// decompile the files' bytes, compile the texts that gives, and compare the
// three files byte for byte; then decompile the new files and compare the
// texts. Shared by the tests and by decompile_round_trips, which runs it
// over any number of random scenarios.

#include <string>
#include <string_view>

namespace bench {

struct RoundTrip {
  enum class Outcome {
    kSame,         // the same three files, and the same texts again
    kNoOutput,     // the pair itself compiles to no files: nothing to decompile
    kRefused,      // the decompiler found no texts for the files
    kFilesDiffer,  // the texts compile to other files
    kTextsDiffer,  // decompiling the new files gives other texts
  };
  Outcome outcome = Outcome::kSame;
  std::string detail;  // the diagnostics, or which file differs and where
  std::string line_text;   // the decompiled texts, when there are any
  std::string train_text;
};

RoundTrip decompile_round_trip(std::string_view line, std::string_view train, const std::string& scenario_id,
                               const std::string& train_id, bool with_plan = true);

std::string_view outcome_name(RoundTrip::Outcome outcome);

}  // namespace bench
