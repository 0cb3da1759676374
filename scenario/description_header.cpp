/*
 * Builds the comment lines that open a written line or train description: one sentence on what the
 * file holds, then one naming the writer and saying that the compile reads only from the general
 * section on. Both public functions share one private builder.
 */
#include "scenario/description_header.h"

namespace scenario {
namespace {

std::string header(std::string_view what, std::string_view written_by) {
  std::string text(what);
  text += "\r\nWritten by ";
  text += written_by;
  text += ". The compiler reads from the general section on: these lines are comments.\r\n";
  return text;
}

}  // namespace

std::string line_description_header(std::string_view written_by) {
  return header("Line description: length and general values, curves, gradients, mountain stretches, "
                "speed boards and indication boards.",
                written_by);
}

std::string train_description_header(std::string_view written_by) {
  return header("Train description: general values, adhesion and speed limits, stations, slowdowns and "
                "lowering records, signals.",
                written_by);
}

}  // namespace scenario
