#pragma once
// The reference of the two description files, made from the compiler's
// record table and error kinds: docs/description-files.md and the manual
// page scenario_tool-formats(5) are both this document, and `scenario_tool
// explain` prints a record's part of it.

#include "reading/records.h"
#include "authoring/reference_doc.h"

namespace tools {

Doc formats_reference();

// One record's part of that reference, its heading naming the file it
// belongs to: what `scenario_tool explain KEYWORD` prints.
Doc record_reference(const compiler::RecordSpec& spec);

}  // namespace tools
