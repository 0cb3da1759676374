#pragma once
// The whole picture of one compiled scenario: a title, the plan view when
// there is a track plan (else a note that says why not) and the profile.

#include <string>

#include "compiled/compiled_scenario.h"

namespace tools {

// The SVG text of a picture, or why none could be drawn: the failure names
// the file at fault.
struct Picture {
  std::string svg;  // empty on failure
  platform::Status status;
  bool ok() const { return status.ok(); }
};

Picture scenario_picture(const CompiledScenario& scenario);

}  // namespace tools
