#include "authoring/formats_page.h"

#include <cctype>
#include <string>

#include "decompiler/decompile.h"
#include "reading/error_kinds.h"
#include "reading/records.h"

namespace tools {
namespace {

using compiler::Description;
using compiler::RecordSpec;

// Backticks mark a keyword, section or field name as code on the page.
std::string quoted(std::string_view text) { return "`" + std::string(text) + "`"; }

// "holds `percorso` and `lunghezza`, letter case ignored"
std::string matching_rule(const RecordSpec& spec) {
  // Empty entries in spec.words are skipped, and the remaining words are joined with " and " in
  // table order.
  std::string words;
  for (const std::string_view word : spec.words) {
    if (word.empty()) continue;
    if (!words.empty()) words += " and ";
    words += quoted(word);
  }
  return "The keyword field holds " + words +
         (spec.cased ? ", letter case compared exactly." : ", letter case ignored.");
}

// Error numbers in the fixed prose come from this rather than being typed in, so the text follows
// a renumbering of the table.
std::string kind_number(compiler::ErrorKind kind) { return std::to_string(compiler::number(kind)); }

// Each kind becomes "number (meaning)", joined with "; ". A spec with two kinds numbered 5 and 9
// gives "5 (…); 9 (…)".
std::string error_list(const RecordSpec& spec) {
  std::string list;
  for (const compiler::ErrorKind kind : spec.error_kinds) {
    if (!list.empty()) list += "; ";
    list += std::to_string(compiler::number(kind)) + " (" + std::string(compiler::error_meaning(kind)) + ")";
  }
  return list;
}

// A record's part of the page; its heading names the description file it
// belongs to when what stands around it does not.
void record_section(Doc& doc, const RecordSpec& spec, bool name_file = false) {
  std::string heading = quoted(spec.keyword) + ": " + std::string(spec.title);
  // name_file is true only from record_reference. Inside a description part, the part's heading
  // already names the file.
  if (name_file) heading += " (" + std::string(compiler::description_name(compiler::description_of(spec.group))) + " description)";
  doc.heading(3, heading);
  doc.paragraph(std::string(spec.summary));
  doc.paragraph("Section " + quoted(spec.section) + ". " + matching_rule(spec));
  // The first row is the table's header row; each field adds one row below it.
  std::vector<std::vector<std::string>> rows = {{"Field", "Unit", "Range", "Meaning"}};
  for (const compiler::FieldSpec& field : spec.fields) {
    rows.push_back({quoted(field.name), std::string(field.unit), std::string(field.range), std::string(field.meaning)});
  }
  doc.table(std::move(rows));
  // Only the station record gets a second table, listing the station kinds from station_kinds() in
  // their table order.
  if (spec.id == compiler::RecordId::kStation) {
    doc.paragraph("What each kind does (P is the position and L the length, as written):");
    std::vector<std::vector<std::string>> kinds = {{"Kind", "Stop cell", "Stretch"}};
    for (const compiler::StationKindRow& row : compiler::station_kinds()) {
      kinds.push_back({std::string(row.kinds), std::string(row.stop), std::string(row.stretch)});
    }
    doc.table(std::move(kinds));
  }
  doc.paragraph("Example:");
  doc.code(std::string(spec.example) + "\n");
  std::string effect(spec.effect);
  // Lowercases the first letter so the effect reads on after "What the compiler does: ". The cast
  // to unsigned char keeps tolower defined for bytes above 127, and the empty check guards
  // effect[0].
  if (!effect.empty()) effect[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(effect[0])));
  doc.paragraph("What the compiler does: " + effect);
  doc.paragraph("Errors: " + error_list(spec) + ".");
}

// Writes a heading and summary, a table of sections, then one record section per record of this
// description.
void description_part(Doc& doc, Description description) {
  const bool line = description == Description::kLine;
  doc.heading(2, line ? "The line description, S_linea.txt" : "The train description, S_T-.txt");
  doc.paragraph(line ? "The line itself: its length and general values, the curves of the track plan, the gradient "
                       "profile, the stretches in tunnel, the maximum-speed boards and the indication boards. The "
                       "compiler reads it first."
                     : "The train and its run over the line: the train's general values, the adhesion and "
                       "speed-limit profiles, the stations with their stopping data and times, the slowdowns and "
                       "lowering records, and the signals. The compiler reads it after the line description, into "
                       "the same route.");
  std::vector<std::vector<std::string>> rows = {{"Section", "Records"}};
  // For each header in section_headers order, the keywords of this description's records filed
  // under that header are collected in record-table order. A header with no records shows "none".
  for (const std::string_view header : compiler::section_headers(description)) {
    std::string records;
    for (const RecordSpec& spec : compiler::record_specs()) {
      // Both tests are needed: the description test keeps records of the other file out, whatever
      // their section.
      if (compiler::description_of(spec.group) != description || spec.section != header) continue;
      if (!records.empty()) records += ", ";
      records += quoted(spec.keyword);
    }
    rows.push_back({quoted(header), records.empty() ? "none" : records});
  }
  doc.paragraph("Sections, in the order a new file should use them:");
  doc.table(std::move(rows));
  // Record sections follow the record table's order, not the section order of the table above.
  for (const RecordSpec& spec : compiler::record_specs()) {
    if (compiler::description_of(spec.group) == description) record_section(doc, spec);
  }
}

// Everything here is fixed text except the error numbers. A change to how the compiler reads
// fields, keywords, sections or cells must be made in this prose by hand.
void reading_rules(Doc& doc) {
  doc.heading(2, "Reading rules");
  doc.paragraph(
      "Both files are plain text, one byte per character in the Windows-1252 code page, one record per line. "
      "Lines end with a carriage return and a line feed, the last line too; the compiler also accepts a line feed "
      "or a carriage return alone.");
  doc.paragraph(
      "A record is a keyword followed by its values, separated by commas. The compiler does not read lines but "
      "fields, one after the other:");
  doc.list({
      "A text field skips leading blanks and line ends and runs to the next comma or line end, which ends it. "
      "Blanks inside a text and at its end belong to it, so a text holds no comma. A text that starts with a "
      "double quote runs to the closing quote (the quotes are dropped, and what follows up to the next comma or "
      "line end is dropped too), so a quoted text may hold commas.",
      "A number is a whole number: an optional sign and decimal digits, no decimal point. It ends at a blank, a "
      "comma or a line end, so numbers may also be separated by blanks alone (the clock of `orologio` is). Blanks "
      "before a number carry no meaning. An empty field, only blanks between two commas, reads as 0.",
      "A number that does not fit its field (32-bit, 16-bit or byte, as each field's range says), text where a "
      "number belongs, or a file that ends in the middle of a record is a reading failure: error " +
          kind_number(compiler::ErrorKind::kReadingFailure) + ".",
      "A line without a comma is one text field: section headers such as `[curve]` and the closing `[fine]`.",
  });
  doc.paragraph(
      "Keywords. The first field of a record is its keyword field. A record is recognised when its keyword field "
      "holds the record's keyword words (each record below says which, and whether letter case counts), anywhere "
      "in the field: `VELOCITA` and `velocita massima` are both speed-limit records. The tests do not exclude "
      "each other: a keyword field that holds the words of two records is read as both, one after the other. A "
      "field that matches no keyword is passed over alone and the next field is taken as a keyword field, so a "
      "misspelt keyword lets its whole record pass unnoticed; `scenario_tool check` warns about such fields.");
  doc.paragraph(
      "Hyphens. A keyword field that holds a hyphen is discarded and the next field read in its place, up to two "
      "in a row (ten in the general section of the line description), so a ruler line of dashes may stand "
      "between records. No keyword holds a hyphen; a negative number is never taken for a keyword field.");
  doc.paragraph(
      "Sections. Reading starts after the first field that holds `[generale]`; everything before it is ignored "
      "and may hold notes. Section headers are for the reader: they hold none of the keywords and are passed "
      "over, and a record is recognised under any header, with one exception. The general records of the line "
      "description (length, chainage, backgrounds, cab-signal repetition) are recognised only in its general "
      "section, which ends at the next field holding both `[` and `]`; the other line records only after it.");
  doc.paragraph(
      "The end. The last field of a file is never handled. End both files with the line `[fine]`, which takes "
      "that place.");
  // The rounding examples check out: 1025/50 is 20.5, and the even neighbour is 20; 1075/50 is
  // 21.5, giving 22. A line of 10000 m has its last cell at (10000 + 7000)/50 = 340.
  doc.paragraph(
      "Positions and cells. Positions are whole metres from the start of the line. The compiler divides the line "
      "into route cells of 50 m: the route runs from cell 0 to the last cell, (line length + 7000)/50. A position "
      "p lies in the cell p/50, rounded to the nearest whole number with exact halves going to the even "
      "neighbour (1025 m lies in cell 20, 1075 m in cell 22). Each record kind puts its object at its own offset "
      "from that cell, given with the record below. A cell holds one object: a record whose cell is already "
      "taken is refused with its own error. A positioned record must leave room before the last cell (100 m, "
      "800 m for a station), or the reading stops with error " +
      kind_number(compiler::ErrorKind::kBeyondRoute) + ".");
  // The worked placements: 1050/50 is 21, plus one cell gives 22, covering 1100 to 1150 m; 1000/50
  // is 20, plus one gives 21, starting at 1050 m.
  doc.paragraph(
      "Where objects stand. A signal, a maximum-speed board, an indication board and a slowdown's start and end "
      "stand one cell (50 m) after the cell of their written position: a signal written at 1050 m takes cell 22, "
      "which runs from 1100 to 1150 m, and a board written at 1000 m takes cell 21, from 1050 m. A lowering record "
      "takes the cell of its position itself, and a station's stop cell is the cell before the end of its "
      "stretch. `scenario_tool dump` and the pictures show the objects where they stand.");
  doc.paragraph(
      "Order. Records are stored in file order, and a later record meets the cells the earlier ones took; the line "
      "description is compiled before the train description, so the line's boards are in place before any "
      "signal. The records of one profile (gradient, speed limit, adhesion) give the value from their own "
      "position up to the next record of the same kind: they come in increasing position, and each profile "
      "starts with a record at position 0. Stations come in increasing position too.");
  doc.paragraph(
      "Errors. The compiler stops reading at the first error it meets and records its kind; most kinds still "
      "leave the output files written from what was read. `scenario_tool check` reports every problem it can "
      "find with its file, line and column, and `scenario_tool explain KIND` explains each kind with a wrong and "
      "a corrected example.");
}

// Rows come from compiler::error_kinds() in its order, while the sentence naming kinds that do not
// exist is fixed text beside them.
void error_kinds(Doc& doc) {
  doc.heading(2, "Error kinds");
  doc.paragraph(
      "The kinds the compiler records, and the two stamping errors that stop a compile before any file is written. "
      "`scenario_tool explain KIND` explains each one with a wrong and a corrected example. Kinds 14 and 23 do "
      "not exist.");
  std::vector<std::vector<std::string>> rows = {{"Kind", "Meaning"}};
  for (const compiler::ErrorKindRow& row : compiler::error_kinds()) {
    rows.push_back({std::to_string(compiler::number(row.kind)), std::string(row.meaning)});
  }
  doc.table(std::move(rows));
}

void warning_rules(Doc& doc) {
  doc.heading(2, "Warnings");
  doc.paragraph(
      "Where the compile reads a file differently from what its author evidently meant, `scenario_tool check` "
      "and `compile` warn, naming the rule at the end of the line (`[value-wraps]`); a warning never changes the "
      "compiled files. `scenario_tool explain RULE` explains each rule with a wrong and a corrected example, "
      "`--no-warn RULE` (`-W RULE`) turns one off in `check` and `compile`, and `check --warnings-as-errors` makes "
      "warnings fail the check.");
  std::vector<std::vector<std::string>> rows = {{"Rule", "Meaning"}};
  for (const compiler::WarningRuleRow& row : compiler::warning_rules()) {
    // The rule name is wrapped in backticks inline, the same form quoted() gives.
    rows.push_back({"`" + std::string(row.name) + "`", std::string(row.meaning)});
  }
  doc.table(std::move(rows));
}

void decompiled_texts(Doc& doc) {
  doc.heading(2, "Texts from compiled files");
  doc.paragraph(
      "`scenario_tool decompile DIR -o OUT` writes the line and the train description of the compiled scenario "
      "in DIR (or of the files `S_T.dat`, `S_T.sim` and `S_linea.dat` given by name) into OUT, named by the "
      "scenario's identifiers. Where no text gives the files (a file made by hand or damaged, values no compile "
      "writes together), it writes nothing, and says which file, cell, entry or metre and which field stand in "
      "the way.");
  doc.paragraph(std::string(decompiler::what_does_not_come_back()));
}

}  // namespace

// Gives a single record's section as a Doc of its own. Its heading names the description file,
// since no part heading stands above it.
Doc record_reference(const RecordSpec& spec) {
  Doc doc;
  record_section(doc, spec, true);
  return doc;
}

// The order of calls below is the page's order. The line part precedes the train part, as the
// compiler reads them.
Doc formats_reference() {
  Doc doc;
  doc.heading(1, "The description files of a scenario");
  doc.paragraph(
      "A scenario is one railway line and one train run over it, written as two text files: the line "
      "description `S_linea.txt` and the train description `S_T-.txt`, where S is the scenario identifier and T "
      "the train identifier. `scenario_tool compile` reads the pair into the simulator's three binary files. This "
      "reference lists every record of both files, with its fields, units and ranges, an example, and what the "
      "compiler does with it; it is made from the compiler's own record table.");
  doc.paragraph("To start a new scenario:");
  // The sample commands use a scenario "Valle" with train 1, matching the file names in the
  // trailing comment of the first command.
  doc.code(
      "scenario_tool new Valle -o valle            # valle/Valle_linea.txt and valle/Valle_1-.txt\n"
      "scenario_tool check valle/Valle_linea.txt valle/Valle_1-.txt\n"
      "scenario_tool compile valle/Valle_linea.txt valle/Valle_1-.txt -o valle\n"
      "scenario_tool explain 16                    # what an error kind means\n");
  reading_rules(doc);
  description_part(doc, Description::kLine);
  description_part(doc, Description::kTrain);
  error_kinds(doc);
  warning_rules(doc);
  decompiled_texts(doc);
  return doc;
}

}  // namespace tools
