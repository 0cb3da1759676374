/*
 * Gives the embedded scenario's five texts either as named byte strings in memory or as files in a
 * folder. embedded_texts pairs each naming function with the bytes that document_bytes makes from
 * that text's lines. write_texts calls one writer per text in turn, so a throw from one writer
 * stops the writers after it.
 */
#include "scenario/embedded_scenario.h"

#include "naming/file_names.h"
#include "scenario/documents.h"
#include "scenario/line_description.h"
#include "scenario/train_description.h"

namespace scenario {

std::vector<NamedText> embedded_texts(const std::string& scenario_id, const std::string& train_id) {
  // Only the names depend on scenario_id and train_id; every text's lines come from functions
  // taking no identifier, so the bytes stay the same for any ids.
  return {
      {naming::line_description_name(scenario_id), document_bytes(line_description_lines())},
      {naming::train_description_name(scenario_id, train_id), document_bytes(train_description_lines())},
      {naming::notes_name(scenario_id, train_id), document_bytes(notes_lines())},
      {naming::slowdown_order_name(scenario_id, train_id), document_bytes(slowdown_order_lines())},
      {naming::timetable_sheet_name(scenario_id, train_id), document_bytes(timetable_sheet_lines())},
  };
}

void write_texts(const std::string& folder, const std::string& scenario_id, const std::string& train_id) {
  dati_linea(folder, scenario_id);
  dati_treno(folder, scenario_id, train_id);
  dati_note(folder, scenario_id, train_id);
  dati_rallentamenti(folder, scenario_id, train_id);
  dati_scheda(folder, scenario_id, train_id);
}

}  // namespace scenario
