// The check: every seeded authoring mistake reported at its file, line and
// column with its kind, alone and all together; the warnings for what the
// compile passes over; the terminal rendering of a diagnostic.

#include "compiler/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "reading/diagnostics.h"
#include "text/escape.h"

namespace {

using compiler::Diagnostic;
using compiler::Severity;

// A pair of descriptions that checks clean. Lines marked "slot" are empty
// or hold a record of the clean pair; a mistake takes one slot's place,
// so every other line keeps its number whether the mistakes come alone or
// together.
const std::vector<std::string> kLineLines = {
    "[generale]",
    "lunghezza percorso,    20000",
    "progressiva chilometrica uno,    0,    0,    0",
    "sfondo uno,    0",                                // slot 4
    "ripetizione segnali 4 codici,    1050,    15000",  // slot 5
    "[curve]",
    "curvas2,  1000,  400",
    "",  // slot 8
    "pendenza,  0,   2",
    "",  // slot 10
    "pendenza,  4000,   0",  // slot 11
    "",  // slot 12
    "[montagne]",
    "montagna,   8000,  8400,  2",  // slot 14
    "",  // slot 15
    "[cartelli]",
    "indicatori_vmax,  5000,  70,  80,  90,  0,  ,  ,  ,  0",  // slot 17
    "",  // slot 18
    "[indicazioni]",
    "",  // slot 20
    "cartello_indicatore,  14000,   (GALLERIA MONTE)",
    "",  // slot 22
    "",  // slot 23
    "",  // slot 24
    "",  // slot 25
    "",  // slot 26
    "montagna,   12000,  12400,  2",
    "",  // slot 28
    "",  // slot 29
    "",  // slot 30
    "",  // slot 31
    "",  // slot 32
    "",  // slot 33
    "",  // slot 34
    "",  // slot 35
    "",  // slot 36
    "[fine]",
    "",  // slot 38
};

const std::vector<std::string> kTrainLines = {
    "[generale]",
    "numero vetture,    8",
    "percentuale massa frenata,    120",
    "sabbia,    300",
    "",  // slot 5
    "orologio,    6  0  0",
    "[aderenze]",
    "aderenza,   0,    100",
    "",  // slot 9
    "[vel_limite]",
    "velocita,   0,    80",
    "",  // slot 12
    "[stazioni]",
    "stazione,    1000,  8,  500,  0, 0, 0,  1,1,0,  4,1,1,    1,   6, 0, 0, PRIMA",
    "",  // slot 15
    "stazione,   16000,  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   7, 0, 0, SECONDA",
    "",  // slot 17
    "[segnali]",
    "segnale,    6050,   2, 4, 1,  0, 0,    0,  0,0,0, 0",
    "",  // slot 20
    "",  // slot 21
    "",  // slot 22
    "[rallentamenti]",
    "",  // slot 24
    "",  // slot 25
    "",  // slot 26
    "",  // slot 27
    "",  // slot 28
    "",  // slot 29
    "",  // slot 30
    "",  // slot 31
    "",  // slot 32
    "",  // slot 33
    "",  // slot 34
    "",  // slot 35
    "[codici]",
    "[fine]",
};

// One seeded mistake: the record put in a slot, and the diagnostic it must
// give (with the line of the note at the record holding a taken cell).
struct Mistake {
  bool in_line_file;
  int slot;
  std::string record;
  Severity severity;
  int kind;
  int column;
  std::string message;
  int note_line = 0;
  std::string rule = {};  // the rule of a warning
};

const std::vector<Mistake>& mistakes() {
  static const std::vector<Mistake> table = {
      {true, 8, "pendenze,  3000,   2", Severity::kWarning, 0, 1,
       "unknown keyword 'pendenze': the line description has no such record and the compile passes over it; "
       "did you mean 'pendenza'?", 0, "unknown-keyword"},
      {true, 10, "pendenza,  30000,   1", Severity::kError, 15, 12,
       "position 30000 lies beyond the end of the route (26900 m at most)"},
      {true, 12, "pendenza,  22000,   0", Severity::kWarning, 0, 12,
       "position 22000 lies beyond the line's length of 20000 m (inside the route, which runs 7000 m further)", 0,
       "beyond-line-length"},
      {true, 15, "montagna,   9000,  9x00,  2", Severity::kError, 25, 20, "end '9x00' is not a whole number"},
      {true, 18, "indicatori_vmax,  5000,  90,  100,  110,  0,  ,  ,  ,  0", Severity::kError, 21, 19,
       "the cell of these maximum-speed boards at 5000 m (cell 101) is already taken", 17},
      {true, 20, "[pendenz]", Severity::kWarning, 0, 1,
       "unknown section header '[pendenz]': the line description has no such section and the compile passes over "
       "it; did you mean '[pendenze]'?", 0, "unknown-section"},
      {true, 22, "curvas,  12000,  200", Severity::kError, 103, 1,
       "the curve keyword 'curvas' has no radius digit 1 to 6"},
      {true, 23, "cartello_indicatore,  16000,   (GALLERIA CITT\xc3\x80)", Severity::kWarning, 0, 46,
       "this line holds UTF-8 text, but description files are Windows-1252: its letters beyond ASCII will show "
       "garbled", 0, "utf8-text"},
      {true, 24, "; cartello_indicatore,  15000,   (VECCHIO)", Severity::kWarning, 0, 1,
       "this line starts with ';' as a comment would, but description files have no comments: the compile reads "
       "it as a 'cartello_indicatore' record", 0, "comment-like-record"},
      {true, 25, "[curve]", Severity::kWarning, 0, 1,
       "a second [curve] section: the compile reads its records where they stand, as if the two were one; keep "
       "the section once", 6, "duplicate-section"},
      {true, 26, "montagna,   10000,  10400,  2, 5", Severity::kWarning, 0, 32,
       "a field more than the record's 3: the rest of the line ('5') is read as the start of another record, not "
       "as part of this one", 0, "extra-field"},
      {true, 36, "indicatori_vmax,  10000,  100,  110,  120,  0,  ,  ,  ,  0", Severity::kWarning, 0, 19,
       "these boards show 100, 110 and 120 km/h, but the train's speed limit where they stand (cell 201) and for "
       "2000 m after is 80 km/h: the compile stores both as written, and the driver reads one speed and is held to "
       "another; make the boards show the train's limit, or correct the train's speed profile", 0,
       "boards-disagree"},
      {true, 38, "montagna,   18000,  18400,  2", Severity::kWarning, 0, 1,
       "a record after the end marker [fine]: the file should end there", 0, "after-end-marker"},
      {false, 5, "segnael,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 0", Severity::kWarning, 0, 1,
       "unknown keyword 'segnael': the train description has no such record and the compile passes over it; "
       "did you mean 'segnale'?", 0, "unknown-keyword"},
      {false, 9, "sabbia,   40000", Severity::kError, 25, 11, "sand 40000 is above 32767"},
      {false, 12, "stazione,   10020,  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, TERZA", Severity::kError,
       8, 13, "station position 10020 is not a multiple of 50"},
      {false, 15, "velocita,   9000,  2000", Severity::kError, 25, 20, "speed 2000 is above 1277"},
      {false, 17, "stazione,   16300,  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   7, 0, 0, QUARTA",
       Severity::kError, 22, 13,
       "the station's stretch starts at 16100 m, less than 350 m after the previous station's ends at 16200 m"},
      {false, 20, "segnale,    6060,   2, 4, 1,  0, 0,    0,  0,0,0, 0", Severity::kError, 16, 13,
       "the cell of this signal at 6060 m (cell 122) is already taken", 19},
      {false, 21, "segnale,    16200,   2, 4, 1,  0, 0,    0,  0,0,0, 0", Severity::kWarning, 0, 13,
       "approach marker 1 of this signal (cell 323, 100 m before it) falls on the stop cell of station 'SECONDA' "
       "(line 16): the stop cell carries the signal's marker 61; move the signal so that its markers, 100 to 400 m "
       "before it, are clear", 0, "markers-overlap"},
      {false, 22, "rallentamento,  6050,  60,  300,  0,  0,  0", Severity::kError, 18, 17,
       "the start cell of this slowdown at 6050 m (cell 122) is already taken", 19},
      {false, 24, "abbattimento,  6100,  90", Severity::kError, 7, 16,
       "the cell of this lowering record at 6100 m (cell 122) is already taken", 19},
      {false, 25, "aderenza,   10000,   300", Severity::kWarning, 0, 22,
       "adhesion 300 lies outside 0 to 255: it does not fit its byte and is stored as 44", 0, "value-wraps"},
      {false, 26, "orologio,    6  75  0", Severity::kWarning, 0, 17,
       "minutes 75 lies outside 0 to 59; the compile takes it unchecked", 0, "out-of-range"},
      {false, 27, "rallentamento,  9000,  600,  300,  0,  0,  0", Severity::kWarning, 0, 24,
       "speed 600 km/h is not below the line's limit of 80 km/h where the slowdown starts: it slows nothing", 0,
       "out-of-range"},
      {false, 28, "rallentamento,  11000,  62,  300,  0,  0,  0", Severity::kWarning, 0, 25,
       "speed 62 is not a multiple of 5: the compile stores it as it stands", 0, "not-a-multiple"},
      {false, 29, "stazione,   18000,  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   7, 1, 0, TERZA",
       Severity::kWarning, 0, 65,
       "the timetable gives 0:01:00 from 'SECONDA' (7:00:00), 2000 m before this station; at the line's speed "
       "limits the run takes at least 0:01:30", 0, "schedule-too-tight"},
      {false, 30, "velocita,   19000,    10 0", Severity::kWarning, 0, 23,
       "'10 0' holds a blank, which ends a number: the compile reads it as two fields, so the 2 fields of the "
       "record end early and the rest of the line ('0') is read as the start of another record, not as part of "
       "this one", 0, "extra-field"},
      {false, 31, "segnale,    12050,   2, 4, 1,  0, 0,    0,  0,0,0, 300", Severity::kWarning, 0, 52,
       "signal time 300 lies outside 0 to 255: it does not fit its byte and is stored as 44; give 0, or a value "
       "from 101 to 255", 0, "signal-time"},
      {false, 32, "rallentamento,  13000,  60,  0,  0,  0,  0", Severity::kWarning, 0, 30,
       "length 0 puts the slowdown's end in its start cell (cell 261): the cell keeps the start, and the slowdown "
       "never ends", 0, "slowdown-without-length"},
      {false, 33, "rallentamento,  18900,  60,  1200,  0,  0,  0", Severity::kWarning, 0, 30,
       "the slowdown ends at 20100 m, beyond the line's length of 20000 m: its end stands in cell 403, in the "
       "run-out after the line, so the slowdown holds to the line's end", 0, "slowdown-beyond-line"},
      {false, 34, "stazione,   18800,  28,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   7, 10, 0, QUINTA", Severity::kWarning,
       0, 21,
       "station kind 28 gives the station no stop cell, yet it has the time 7:10:00: the compile keeps the time in "
       "its entry, but the train is never stopped here; give a kind below 25 for a stop, or the time 0, 0, 0 for a "
       "station passed", 0, "timed-station-no-stop"},
      {false, 35, "stazione,   19500,  28,  200,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0", Severity::kWarning, 0, 72,
       "this station has no name: the name is read up to the next comma, over the line end, so the compile takes "
       "'[codici]' on line 36 as the station's name; write the name at the end of this line", 0,
       "station-without-name"},
      // What the line description says in another form than its fields take.
      {true, 4, "progressiva chilometrica uno,    2000,    2500,    0", Severity::kWarning, 0, 1,
       "a second 'progressiva chilometrica uno' record: the compile keeps only this one, and the one on line 3 is "
       "lost; did you mean 'progressiva chilometrica due'?", 0, "repeated-chainage"},
      {true, 5, "ripetizione segnali 4 codici,    15000,    1050", Severity::kWarning, 0, 44,
       "repetition end 1050 is not after start 15000: the compile stores both as written, a repetition stretch "
       "that covers no track; were start and end swapped?", 0, "reversed-stretch"},
      {true, 11, "pendenza,  4000,   120", Severity::kWarning, 0, 20,
       "gradient 120 per mille is steeper than an adhesion railway climbs (mainlines stay within about 35, "
       "adhesion lines rarely pass 70) and more likely per cent or per ten-thousand (120 per ten-thousand is 12 "
       "per mille); the compile stores 120 per mille as written", 0, "steep-gradient"},
      {true, 14, "montagna,   8000,  8400,  21", Severity::kWarning, 0, 27,
       "type 21 is not one of 1, 2, 3 or 11, 12, 13: the compile stores tunnel type 11 with markers; with its "
       "digits swapped it is 12", 0, "tunnel-type"},
      {true, 17, "indicatori_vmax,  5000,  70,  80,  90,  3,  ,  ,  ,  0", Severity::kWarning, 0, 41,
       "3 stripes on the s board: a board draws 0, 1 or 2; the compile stores 3 as written, a board the format "
       "does not draw", 0, "board-stripes"},
      {true, 28, "montagna,   12300,  12800,  2", Severity::kWarning, 0, 13,
       "this stretch starts at 12300 m, before the end of the stretch on line 27 (12400 m): the compile stores it "
       "as tunnel type 3, as for a stretch that starts 150 m or less after the previous one's end, over any cells "
       "the two share", 0, "overlapping-stretch"},
      {true, 29, "montagna,   13400,  13000,  2", Severity::kWarning, 0, 21,
       "end 13000 is not after start 13400: the stretch covers no cell of the route; were start and end swapped?",
       0, "reversed-stretch"},
      {true, 30, "curvad2,  1200,  400", Severity::kWarning, 0, 11,
       "this curve starts at 1200 m, inside the curve on line 7, which runs to 1400 m: the track plan is drawn in "
       "file order, so this curve turns only from 1400 to 1600 m, 200 m of its 400", 0, "overlapping-stretch"},
      {true, 31, "curvad1000,  16000,  300", Severity::kWarning, 0, 7,
       "'curvad1000' holds the number 1000 where one radius digit belongs: the compile takes the digit 1, a radius "
       "of 10000 m; for a radius of about 1000 m write 'curvad4' (1000 m)", 0, "curve-radius"},
      {true, 32, "curva4,  17000,  300", Severity::kWarning, 0, 6,
       "'curva4' has no side letter after 'curva': the compile turns it clockwise, as a 'd' curve; write 's' or "
       "'d' right after 'curva'", 0, "curve-side"},
      {true, 33, "cartello_indicatore,  15500,   (GALLERIA\tMONTE)", Severity::kWarning, 0, 41,
       "a tab inside the text: the compile stores it as one control byte of the text, which the simulator shows "
       "as no letter and no blank; write blanks instead", 0, "tab-in-text"},
      {true, 34, "velocita,   12000,   90", Severity::kWarning, 0, 1,
       "'velocita' is a record of the train description: the line description has no such record, and the "
       "compile passes over it and its fields; move it into the train description", 0, "wrong-file"},
      {true, 35, "pendenza;  6000;   3", Severity::kError, 25, 9,
       "the fields of this record are separated by ';', not by commas: the compile reads 'pendenza;  6000;   3' "
       "whole as its keyword and finds no position after it on its line; separate the fields with commas"},
  };
  return table;
}

std::string joined(std::vector<std::string> lines, const std::vector<const Mistake*>& seeded, bool line_file) {
  for (const Mistake* mistake : seeded) {
    if (mistake->in_line_file == line_file) lines[static_cast<std::size_t>(mistake->slot - 1)] = mistake->record;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

compiler::CheckResult check_with(const std::vector<const Mistake*>& seeded) {
  compiler::DescriptionSources sources;
  sources.line = compiler::in_memory("S_linea.txt", joined(kLineLines, seeded, true));
  sources.train = compiler::in_memory("S_T-.txt", joined(kTrainLines, seeded, false));
  return compiler::check_descriptions(sources);
}

// What a diagnostic says, in one line that a failing test shows whole.
std::string summary(const Diagnostic& d) {
  std::string text = d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
                     std::string(compiler::severity_name(d.severity)) + " " + std::to_string(compiler::number(d.kind)) + ": " +
                     d.message;
  if (d.rule != compiler::WarningRule::kNone) text += " {" + std::string(compiler::rule_name(d.rule)) + "}";
  for (const Diagnostic& note : d.notes) text += " [note " + summary(note) + "]";
  return text;
}

std::string expected_summary(const Mistake& m) {
  Diagnostic d;
  d.file = m.in_line_file ? "S_linea.txt" : "S_T-.txt";
  d.line = m.slot;
  d.column = m.column;
  d.severity = m.severity;
  d.kind = static_cast<compiler::ErrorKind>(m.kind);
  d.message = m.message;
  if (!m.rule.empty()) d.rule = *compiler::warning_rule_named(m.rule);
  if (m.note_line > 0) {
    Diagnostic note;
    note.file = d.file;
    note.line = m.note_line;
    note.column = 1;
    note.severity = Severity::kNote;
    const std::string cell = m.in_line_file ? "101" : "122";
    note.message = m.rule == "duplicate-section" ? "the first " + m.record + " section"
                                                 : "cell " + cell + " is taken by this record";
    d.notes.push_back(note);
  }
  return summary(d);
}

std::vector<std::string> summaries(const compiler::CheckResult& result) {
  std::vector<std::string> all;
  for (const Diagnostic& d : result.diagnostics) all.push_back(summary(d));
  return all;
}

TEST(CheckSeededMistakes, TheUnseededPairChecksClean) {
  const compiler::CheckResult result = check_with({});
  EXPECT_TRUE(result.diagnostics.empty()) << testing::PrintToString(summaries(result));
}

TEST(CheckSeededMistakes, EachAloneGivesItsOneDiagnostic) {
  for (const Mistake& mistake : mistakes()) {
    SCOPED_TRACE(mistake.record);
    const compiler::CheckResult result = check_with({&mistake});
    EXPECT_EQ(summaries(result), std::vector<std::string>{expected_summary(mistake)});
    EXPECT_EQ(result.errors, mistake.severity == Severity::kError ? 1u : 0u);
    EXPECT_EQ(result.warnings, mistake.severity == Severity::kWarning ? 1u : 0u);
  }
}

TEST(CheckSeededMistakes, AllTogetherGiveTheSameDiagnosticsAtTheSamePlaces) {
  std::vector<const Mistake*> all;
  for (const Mistake& mistake : mistakes()) all.push_back(&mistake);
  // In the order the check gives them: the line description, then the
  // train description, each by line.
  std::stable_sort(all.begin(), all.end(), [](const Mistake* a, const Mistake* b) {
    if (a->in_line_file != b->in_line_file) return a->in_line_file;
    return a->slot < b->slot;
  });
  std::vector<std::string> expected;
  for (const Mistake* mistake : all) expected.push_back(expected_summary(*mistake));
  const compiler::CheckResult result = check_with(all);
  EXPECT_EQ(summaries(result), expected);
}

compiler::CheckResult check_texts(const std::string& line, const std::string& train) {
  compiler::DescriptionSources sources;
  sources.line = compiler::in_memory("L", line);
  sources.train = compiler::in_memory("T", train);
  return compiler::check_descriptions(sources);
}

const std::string kShortLine = "[generale]\r\nlunghezza percorso,    10000\r\n[curve]\r\n[fine]\r\n";

// A train without stations; one without its [generale] section or empty,
// which the compile passes over whole: one warning each, no cascade.
TEST(CheckWarnings, ATrainWithoutStationsOrWithoutItsSection) {
  const struct {
    std::string train;
    std::string expected;
  } cases[] = {
      {"[generale]\r\nvelocita, 0, 100\r\nsabbia, 3\r\n[fine]\r\n",
       "T:0:0: warning 0: the train description has no station: the scenario has no stop {no-station}"},
      {"", "T:0:0: warning 0: the train description is empty: the train has no record {missing-section}"},
      {"velocita, 0, 100\r\nstazione, 1000,  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, X\r\n[fine]\r\n",
       "T:0:0: warning 0: the train description has no [generale] section: none of its records is read "
       "{missing-section}"},
  };
  for (const auto& c : cases) {
    const compiler::CheckResult result = check_texts(kShortLine, c.train);
    ASSERT_EQ(result.diagnostics.size(), 1u) << testing::PrintToString(summaries(result));
    EXPECT_EQ(summary(result.diagnostics[0]), c.expected);
  }
}

// One mistake, one diagnostic: what depends on a refused record is not
// blamed for it.
TEST(CheckFollowOn, NoErrorsInventedAfterTheFirst) {
  const auto station = [](const char* name) {
    return ",  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, " + std::string(name) + "\r\n";
  };
  // The second station is refused; the third keeps its distance to the
  // first, the last one accepted.
  compiler::CheckResult result =
      check_texts(kShortLine, "[generale]\r\nvelocita, 0, 100\r\nstazione, 1000" + station("X") + "stazione, 1210" + station("Y") +
                                  "stazione, 2000" + station("Z") + "[fine]\r\n");
  EXPECT_EQ(summaries(result), std::vector<std::string>{"T:4:11: error 8: station position 1210 is not a multiple of 50"});
  // A refused line length leaves no route: nothing after it is blamed.
  result = check_texts("[generale]\r\nlunghezza percorso,    2000000\r\n[curve]\r\npendenza, 0, 1\r\n[fine]\r\n",
                       "[generale]\r\n[fine]\r\n");
  EXPECT_EQ(summaries(result), std::vector<std::string>{"L:2:24: error 1: line length 2000000 is above 1000000"});
}

// A speed that does not fit its byte is an error where the compile finds
// it: once it is laid down. One that a later record for the same cell
// replaces first is never laid, and the compile ends clean.
TEST(CheckFollowOn, ASpeedThatDoesNotFitIsAnErrorOnlyOnceLaid) {
  const auto errors = [](const compiler::CheckResult& result) {
    std::vector<std::string> found;
    for (const Diagnostic& d : result.diagnostics) {
      if (d.severity == Severity::kError) found.push_back(summary(d));
    }
    return found;
  };
  EXPECT_EQ(errors(check_texts(kShortLine, "[generale]\r\n[vel_limite]\r\nvelocita, 0, 1280\r\nvelocita, 0, 30\r\n[fine]\r\n")),
            std::vector<std::string>{});
  EXPECT_EQ(errors(check_texts(kShortLine, "[generale]\r\n[vel_limite]\r\nvelocita, 0, 80\r\nvelocita, 1000, 2000\r\n"
                                           "velocita, 3000, 90\r\nvelocita, 5000, -3\r\n[fine]\r\n")),
            (std::vector<std::string>{"T:4:17: error 25: speed 2000 is above 1277",
                                      "T:6:17: error 25: speed -3 is below -2"}));
}

TEST(CheckFiles, MissingAndUnreadableFiles) {
  compiler::DescriptionSources sources;
  sources.line = compiler::in_memory("L", kShortLine);
  sources.train = compiler::in_memory("T", "");
  sources.train.state = compiler::SourceState::kMissing;
  EXPECT_EQ(summaries(compiler::check_descriptions(sources)),
            std::vector<std::string>{"T:0:0: error 25: the train description file does not exist"});
  sources.line.state = compiler::SourceState::kMissing;
  EXPECT_EQ(summaries(compiler::check_descriptions(sources)),
            std::vector<std::string>{"L:0:0: error 101: the line description file does not exist"});
  sources.line.state = compiler::SourceState::kUnreadable;
  sources.line.reason = "Is a directory";
  EXPECT_EQ(summaries(compiler::check_descriptions(sources)),
            std::vector<std::string>{"L:0:0: error 25: the line description cannot be read: Is a directory"});
}

TEST(DiagnosticRendering, GccStyleWithTheCaretUnderTheField) {
  const compiler::CheckResult result = check_texts(kShortLine, "[generale]\r\nsabbia,   40000\r\n[fine]\r\n");
  ASSERT_FALSE(result.diagnostics.empty());
  EXPECT_EQ(compiler::render_diagnostic(result.diagnostics[0]),
            "T:2:11: error 25: sand 40000 is above 32767\n"
            "sabbia,   40000\n"
            "          ^\n");
}

// No description file can drive the terminal: every control byte of the
// echoed line is shown escaped, and the caret still stands under the field.
TEST(DiagnosticRendering, ControlBytesAreEscaped) {
  const compiler::CheckResult result =
      check_texts(kShortLine, "[generale]\r\nsabbia,\x1b[2J\x07 ,  40000\r\n[fine]\r\n");
  ASSERT_FALSE(result.diagnostics.empty());
  const std::string shown = compiler::render_diagnostic(result.diagnostics[0]);
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
  EXPECT_EQ(shown,
            "T:2:8: error 25: sand '\\x1b[2J\\x07' is not a whole number\n"
            "sabbia,\\x1b[2J\\x07 ,  40000\n"
            "       ^\n");
  // The file's bytes are Windows-1252 letters: UTF-8 saved by mistake shows
  // as the letters the simulator would show, one column each.
  compiler::SourceExcerpt excerpt{"ab\xc2\x9b" "c\xc3\xa0" "d", 7, false, false};
  EXPECT_EQ(compiler::render_excerpt(excerpt), "ab\xc3\x82\xe2\x80\xba" "c\xc3\x83\xc2\xa0" "d\n       ^\n");
}

// One rule for every byte that reaches the terminal, in the message line as
// in the excerpt: Windows-1252 letters decoded, no control byte raw; a path
// shown as its UTF-8 characters, anything else escaped.
TEST(DiagnosticRendering, TheMessageLineAndThePathFollowOneRule) {
  const struct {
    std::string bytes;
    std::string text;
  } texts[] = {
      {"plain", "plain"},
      {"\x9b", "\xe2\x80\xba"},            // the 8-bit control in other code pages is '>' here
      {"\xff\xfe", "\xc3\xbf\xc3\xbe"},
      {"\x80", "\xe2\x82\xac"},            // the euro sign
      {"\x81\x8d\x8f\x90\x9d", "\\x81\\x8d\\x8f\\x90\\x9d"},  // undefined in the code page
      {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
  };
  for (const auto& t : texts) EXPECT_EQ(text::terminal_text(t.bytes), t.text) << t.bytes;
  EXPECT_EQ(text::terminal_path("Citt\xc3\xa0/S\x1b_linea.txt"), "Citt\xc3\xa0/S\\x1b_linea.txt");
  EXPECT_EQ(text::terminal_path("a\xff\x9b"), "a\\xff\\x9b") << "not UTF-8";

  const compiler::CheckResult result =
      check_texts(kShortLine, "[generale]\r\nsabbia,   4\x9b" "0\r\n[fine]\r\n");
  ASSERT_FALSE(result.diagnostics.empty());
  Diagnostic d = result.diagnostics[0];
  d.file = "T\x1b";
  EXPECT_EQ(compiler::render_diagnostic(d),
            "T\\x1b:2:11: error 25: sand '4\xe2\x80\xba" "0' is not a whole number\n"
            "sabbia,   4\xe2\x80\xba" "0\n"
            "          ^\n");
}

// Every byte value, alone in a message, in the excerpt of its line and in a
// file path: the message line and the excerpt show it alike (Windows-1252
// decoded, a tab as a blank, the other controls and the code page's holes
// as \xNN); a path shows it
// when it is printable ASCII, else as \xNN (one byte of 0x80 and above is
// no UTF-8).
TEST(DiagnosticRendering, EveryByteValueInAMessageAnExcerptAndAPath) {
  // The code page's letters at 0x80..0x9F, as Unicode; 0 where it has none.
  const char32_t cp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  const auto utf8 = [](char32_t c) {
    std::string out;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  };
  const auto escaped = [](int b) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", b);
    return std::string(text);
  };
  for (int b = 0; b < 256; ++b) {
    if (b == '\n') continue;  // the line feed ends a line of the message; it is in no record
    SCOPED_TRACE(b);
    std::string text;
    if (b >= 0x20 && b < 0x7F) text = std::string(1, static_cast<char>(b));
    else if (b == '\t') text = " ";  // a blank, as the author's editor shows it
    else if (b < 0x20 || b == 0x7F) text = escaped(b);
    else if (b < 0xA0) text = cp1252[b - 0x80] != 0 ? utf8(cp1252[b - 0x80]) : escaped(b);
    else text = utf8(static_cast<char32_t>(b));
    const std::string path = b >= 0x20 && b < 0x7F ? std::string(1, static_cast<char>(b)) : escaped(b);

    const std::string byte(1, static_cast<char>(b));
    Diagnostic d;
    d.file = "F" + byte;
    d.line = 2;
    d.column = 11;
    d.kind = compiler::ErrorKind::kReadingFailure;
    d.message = "sand '4" + byte + "0' is not a whole number";
    d.excerpt = compiler::SourceExcerpt{"sabbia,   4" + byte + "0", 10, false, false};
    const std::string shown = compiler::render_diagnostic(d);
    EXPECT_EQ(shown, "F" + path + ":2:11: error 25: sand '4" + text + "0' is not a whole number\n" +
                         "sabbia,   4" + text + "0\n" + "          ^\n");
  }
  EXPECT_EQ(text::terminal_path("S\xc2\x9b_linea.txt"), "S\\xc2\\x9b_linea.txt") << "a C1 control in UTF-8";
}

// A record of megabytes shows only the bytes around its field, cut with an
// ellipsis on each side, and the caret under the field.
TEST(DiagnosticRendering, AHugeRecordIsCutAroundItsField) {
  const std::string padding(3'000'000, ' ');
  const std::string tail(2'000'000, 'z');
  const compiler::CheckResult result =
      check_texts(kShortLine, "[generale]\r\nsabbia," + padding + "40000 " + tail + "\r\n[fine]\r\n");
  ASSERT_FALSE(result.diagnostics.empty());
  const Diagnostic& d = result.diagnostics[0];
  EXPECT_EQ(d.column, 3'000'008);
  const std::string shown = compiler::render_diagnostic(d);
  const std::size_t first_end = shown.find('\n');
  const std::size_t second_end = shown.find('\n', first_end + 1);
  const std::string echoed = shown.substr(first_end + 1, second_end - first_end - 1);
  const std::string caret = shown.substr(second_end + 1);
  EXPECT_LE(echoed.size(), 210u);
  EXPECT_EQ(echoed.substr(0, 3), "...");
  EXPECT_EQ(echoed.substr(echoed.size() - 3), "...");
  ASSERT_EQ(caret.back(), '\n');
  const std::size_t caret_at = caret.find('^');
  ASSERT_NE(caret_at, std::string::npos);
  EXPECT_EQ(echoed.substr(caret_at, 5), "40000");
}

}  // namespace

namespace {

// Station times follow the run; a station without a time (0) is passed.
// The warning blames the fewest stations: those outside the longest run of
// times in order (between runs of one length, the one that keeps the earlier
// stations). A step back of more than twelve hours is the next day, and the
// schedule's check counts the run across midnight.
TEST(CheckWarnings, StationTimesThatRunBackwards) {
  const auto station = [](int position, const char* time, const char* name) {
    return "stazione, " + std::to_string(position) + ",  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   " + time + ", " +
           name + "\r\n";
  };
  const struct {
    std::vector<const char*> times;  // of A, B, C, D at 1000, 2000, 3000, 4000 m
    std::vector<std::string> expected;
  } cases[] = {
      {{"8, 0, 0", "0, 0, 0", "7, 50, 0", "8, 10, 0"},
       {"T:6:62: warning 0: the station's time of day 7:50:00 lies before 8:00:00, the time of 'A' before it: the "
        "times must follow the run {out-of-order}"}},
      // One mistyped time in the middle: that station alone, not the ones after it.
      {{"8, 0, 0", "20, 0, 0", "8, 30, 0", "8, 40, 0"},
       {"T:5:62: warning 0: the station's time of day 20:00:00 lies after 8:30:00, the time of 'C' after it: the "
        "times must follow the run {out-of-order}"}},
      // The first station's time is the odd one: it is blamed, not the three after it.
      {{"9, 0, 0", "8, 10, 0", "8, 20, 0", "8, 30, 0"},
       {"T:4:62: warning 0: the station's time of day 9:00:00 lies after 8:10:00, the time of 'B' after it: the "
        "times must follow the run {out-of-order}"}},
      // Two stations, either could be wrong: the later one is blamed.
      {{"20, 0, 0", "9, 0, 0"},
       {"T:5:62: warning 0: the station's time of day 9:00:00 lies before 20:00:00, the time of 'A' before it: the "
        "times must follow the run {out-of-order}"}},
      // Across midnight: a step back of more than twelve hours is the next day.
      {{"23, 40, 0", "0, 20, 0", "1, 2, 0"}, {}},
      {{"22, 0, 0", "23, 50, 0", "0, 0, 0", "0, 10, 0"}, {}},
      // 10 s across midnight for 1000 m at 100 km/h (36 s at least).
      {{"23, 59, 50", "0, 0, 0", "0, 0, 0", "0, 1, 0"},
       {"T:7:62: warning 0: the timetable gives 0:01:10 from 'A' (23:59:50), 3000 m before this station; at the "
        "line's speed limits the run takes at least 0:01:48 {schedule-too-tight}"}},
  };
  const char* names[] = {"A", "B", "C", "D"};
  for (const auto& c : cases) {
    std::string train = "[generale]\r\nvelocita, 0, 100\r\n[stazioni]\r\n";
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      train += station(1000 * static_cast<int>(i + 1), c.times[i], names[i]);
    }
    const compiler::CheckResult result = check_texts(kShortLine, train + "[fine]\r\n");
    std::vector<std::string> warnings;
    for (const Diagnostic& d : result.diagnostics) {
      if (d.rule == compiler::WarningRule::kOutOfOrder || d.rule == compiler::WarningRule::kScheduleTooTight) {
        warnings.push_back(summary(d));
      }
    }
    EXPECT_EQ(warnings, c.expected) << c.times[0];
  }
}

}  // namespace

namespace {

// A station whose name is missing takes the next line's first field as its
// name: one warning at the station's own line; the rest of the next line is
// its consequence and is not told again.
TEST(CheckWarnings, AStationWithoutItsNameTakesTheNextLine) {
  const std::string station = "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0,\r\n";
  const compiler::CheckResult result =
      check_texts(kShortLine, "[generale]\r\nvelocita, 0, 100\r\n" + station +
                                  "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, B\r\n"
                                  "[fine]\r\n");
  EXPECT_EQ(summaries(result),
            std::vector<std::string>{
                "T:3:73: warning 0: this station has no name: the name is read up to the next comma, over the line "
                "end, so the compile takes 'stazione' on line 4 as the station's name, and the record that starts "
                "there is not compiled; write the name at the end of this line {station-without-name}"});
}

}  // namespace

namespace {

// A signal's approach markers on a station's marker: the record read last
// keeps the cell, whichever it is; on another signal, the cell it falls on
// is told at the signal whose marker it is.
TEST(CheckWarnings, SignalMarkersOverOtherCells) {
  const std::string station = "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, P\r\n";
  const auto signal = [](int position) {
    return "segnale,    " + std::to_string(position) + ",   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n";
  };
  const struct {
    std::string records;
    std::vector<std::string> expected;
  } cases[] = {
      {station + signal(2150),
       {"T:4:13: warning 0: approach marker 1 of this signal (cell 42, 100 m before it) falls on approach marker 1 of "
        "station 'P' (line 3): a cell holds one marker, and the compile keeps 61, the signal's; move the signal so "
        "that its markers, 100 to 400 m before it, are clear {markers-overlap}"}},
      {signal(2150) + station,
       {"T:3:13: warning 0: approach marker 1 of this signal (cell 42, 100 m before it) falls on approach marker 1 of "
        "station 'P' (line 4): a cell holds one marker, and the compile keeps 81, the station's; move the signal so "
        "that its markers, 100 to 400 m before it, are clear {markers-overlap}"}},
      {signal(3050) + signal(2950),
       {"T:3:13: warning 0: approach marker 1 of this signal (cell 60, 100 m before it) falls on the cell of the "
        "signal at 2950 m (line 4): that signal's cell carries this one's marker 61; move the signal so that its "
        "markers, 100 to 400 m before it, are clear {markers-overlap}",
        "T:4:13: warning 0: approach marker 1 of this signal (cell 58, 100 m before it) falls on approach marker 2 of "
        "the signal at 3050 m (line 3): a cell holds one marker, and the compile keeps 61, this signal's; move the "
        "signal so that its markers, 100 to 400 m before it, are clear {markers-overlap}"}},
      {station + signal(3050), {}},
  };
  for (const auto& c : cases) {
    const compiler::CheckResult result =
        check_texts(kShortLine, "[generale]\r\nvelocita, 0, 100\r\n" + c.records + "[fine]\r\n");
    std::vector<std::string> warnings;
    for (const Diagnostic& d : result.diagnostics) {
      if (d.rule == compiler::WarningRule::kMarkersOverlap) warnings.push_back(summary(d));
    }
    EXPECT_EQ(warnings, c.expected) << c.records;
  }
}

}  // namespace

namespace {

// Each form of a signal time or a slowdown's length that the compile
// changes, with what it stores; those in their form pass.
TEST(CheckWarnings, SignalTimesAndSlowdownLengthsOutOfTheirForm) {
  const struct {
    std::string record;
    std::string expected;  // empty: no warning
  } cases[] = {
      {"segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 45",
       "T:3:51: warning 0: signal time 45 lies between 1 and 100, which the field does not have: the compile raises it "
       "to 101; give 0, or a value from 101 to 255 {signal-time}"},
      {"segnale,    3050,   1, 4, 1,  0, 0,    0,  0,0,0, 45",
       "T:3:51: warning 0: signal time 45 lies between 1 and 100, which the field does not have: the compile raises it "
       "to 101; as sx is 1, not 2, the signal keeps no time (0); give 0, or a value from 101 to 255 {signal-time}"},
      {"segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, -5",
       "T:3:51: warning 0: signal time -5 lies outside 0 to 255: it does not fit its byte and is stored as 251; give "
       "0, or a value from 101 to 255 {signal-time}"},
      {"segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 101", ""},
      {"segnale,    3050,   1, 4, 1,  0, 0,    0,  0,0,0, 255", ""},
      {"rallentamento,  3000,  60,  -300,  0,  0,  0",
       "T:3:29: warning 0: length -300 puts the slowdown's end (cell 55) before its start (cell 61): the train meets "
       "the end first, and the slowdown never ends {slowdown-without-length}"},
      {"rallentamento,  3000,  60,  20,  0,  0,  0",
       "T:3:29: warning 0: length 20 puts the slowdown's end in its start cell (cell 61): the cell keeps the start, "
       "and the slowdown never ends {slowdown-without-length}"},
      {"rallentamento,  3000,  60,  50,  0,  0,  0", ""},
      {"rallentamento,  9000,  60,  1000,  0,  0,  0", ""},
      {"rallentamento,  9000,  60,  1200,  0,  0,  0",
       "T:3:29: warning 0: the slowdown ends at 10200 m, beyond the line's length of 10000 m: its end stands in cell "
       "205, in the run-out after the line, so the slowdown holds to the line's end {slowdown-beyond-line}"},
  };
  for (const auto& c : cases) {
    const compiler::CheckResult result =
        check_texts(kShortLine, "[generale]\r\nvelocita, 0, 100\r\n" + c.record + "\r\n[fine]\r\n");
    std::vector<std::string> warnings;
    for (const Diagnostic& d : result.diagnostics) {
      if (d.rule == compiler::WarningRule::kSignalTime || d.rule == compiler::WarningRule::kSlowdownWithoutLength ||
          d.rule == compiler::WarningRule::kSlowdownBeyondLine) {
        warnings.push_back(summary(d));
      }
    }
    EXPECT_EQ(warnings, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected})
        << c.record;
  }
}

}  // namespace

namespace {

// A tunnel that ends where or before it starts covers no cell.
TEST(CheckWarnings, ATunnelThatEndsBeforeItStarts) {
  const compiler::CheckResult result = check_texts(
      "[generale]\r\nlunghezza percorso,    10000\r\n[montagne]\r\nmontagna,   3000,  2000,  2\r\n"
      "montagna,   5000,  6000,  2\r\n[fine]\r\n",
      "[generale]\r\n[fine]\r\n");
  std::vector<std::string> warnings;
  for (const Diagnostic& d : result.diagnostics) {
    if (d.rule == compiler::WarningRule::kReversedStretch) warnings.push_back(summary(d));
  }
  EXPECT_EQ(warnings, std::vector<std::string>{"L:4:20: warning 0: end 2000 is not after start 3000: the stretch "
                                               "covers no cell of the route; were start and end swapped? "
                                               "{reversed-stretch}"});
}

}  // namespace

namespace {

// The same warning on line after line is kept once, with the count of its
// repeats and the line of the last; a different message starts anew.
TEST(CheckBoundedOutput, RepeatsOfOneDiagnosticAreCountedOnTheFirst) {
  std::string line = "[generale]\r\nlunghezza percorso,    10000\r\n[pendenze]\r\n";
  for (int i = 0; i < 5; ++i) line += "pendenza,  0,   200\r\n";
  line += "pendenza,  0,   300\r\n[fine]\r\n";
  const compiler::CheckResult result = check_texts(line, "[generale]\r\n[fine]\r\n");
  std::vector<const Diagnostic*> wraps;
  for (const Diagnostic& d : result.diagnostics) {
    if (d.rule == compiler::WarningRule::kValueWraps) wraps.push_back(&d);
  }
  ASSERT_EQ(wraps.size(), 2u);
  EXPECT_EQ(wraps[0]->line, 4);
  EXPECT_EQ(wraps[0]->repeats, 4u);
  EXPECT_EQ(wraps[0]->last_repeat_line, 8);
  EXPECT_EQ(wraps[1]->line, 9);
  EXPECT_EQ(wraps[1]->repeats, 0u);
  // Each record after the first also stands at the place of the one before:
  // those warnings come in turn with the wrapped values and group too.
  EXPECT_EQ(result.warnings, 13u);  // six wrapped values, five at one place, no station, no speed limit
  EXPECT_EQ(result.diagnostics.size(), 5u);
  EXPECT_EQ(compiler::render_diagnostic(*wraps[0]),
            "L:4:17: warning: gradient 200 lies outside -100 to 155: it does not fit its byte and is stored as -56 "
            "[value-wraps]\n"
            "pendenza,  0,   200\n"
            "                ^\n"
            "L:8:17: note: ... and 4 more like this, up to this line\n");
}

// Past the limit, repeats still group on the last kept diagnostic and the
// rest are counted, not kept.
TEST(CheckBoundedOutput, ALimitKeepsTheFirstAndCountsTheRest) {
  compiler::CollectingSink sink(2);
  const auto warning = [](int line, const std::string& message) {
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.rule = compiler::WarningRule::kOutOfRange;
    d.file = "L";
    d.line = line;
    d.column = 3;
    d.message = message;
    return d;
  };
  sink.report(warning(1, "a"));
  sink.report(warning(2, "b"));
  sink.report(warning(3, "b"));
  sink.report(warning(4, "c"));
  sink.report(warning(5, "d"));
  ASSERT_EQ(sink.diagnostics().size(), 2u);
  EXPECT_EQ(sink.diagnostics()[1].repeats, 1u);
  EXPECT_EQ(sink.dropped(), 2u);
  // A repeat of the last kept one after a dropped one is not its repeat.
  sink.report(warning(6, "b"));
  EXPECT_EQ(sink.diagnostics()[1].repeats, 1u) << "after a dropped one, nothing is grouped";
  EXPECT_EQ(sink.dropped(), 3u);
  EXPECT_EQ(sink.warnings(), 6u);
}

}  // namespace

namespace {

// A quote left open swallows the lines after it: one warning at the quote
// that counts the lines and the records among them, and nothing about the
// swallowed records themselves.
TEST(CheckWarnings, AQuoteLeftOpenSwallowsTheRecordsAfterIt) {
  const std::string head =
      "[generale]\r\nvelocita, 0, 100\r\n[stazioni]\r\n"
      "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, \"PRIMA\r\n[segnali]\r\n"
      "segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n"
      "segnael,    4050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n";
  const struct {
    std::string tail;
    std::string expected;
  } cases[] = {
      {"[fine]\r\n",
       "T:4:74: warning 0: this quote is never closed: the rest of the file (4 lines, 1 record) is read as part of "
       "one text, and no record on it is compiled {unclosed-quote}"},
      {"segnale,    5050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\"\r\n[fine]\r\n",
       "T:4:74: warning 0: this quote is closed only on line 8: the 4 lines, 2 records after it are read as part of "
       "one text, and no record on them is compiled {unclosed-quote}"},
  };
  for (const auto& c : cases) {
    const compiler::CheckResult result = check_texts(kShortLine, head + c.tail);
    std::vector<std::string> found;
    for (const Diagnostic& d : result.diagnostics) {
      if (d.rule != compiler::WarningRule::kNoStation) found.push_back(summary(d));
    }
    EXPECT_EQ(found, std::vector<std::string>{c.expected});
  }
}

}  // namespace

namespace {

// The diagnostics of the given rules and every error, as summaries.
std::vector<std::string> of_rules(const compiler::CheckResult& result,
                                  std::initializer_list<compiler::WarningRule> rules) {
  std::vector<std::string> found;
  for (const Diagnostic& d : result.diagnostics) {
    if (d.severity == Severity::kError || std::find(rules.begin(), rules.end(), d.rule) != rules.end()) {
      found.push_back(summary(d));
    }
  }
  return found;
}

const std::string kPlainTrain = "[generale]\r\nvelocita,   0,   100\r\naderenza,   0,   100\r\n[fine]\r\n";

// A record written in the other description is said to belong there, in
// both directions.
TEST(CheckWarnings, ARecordOfTheOtherDescription) {
  const struct {
    bool in_line;
    std::string record;
    std::string expected;
  } cases[] = {
      {false, "pendenza,  0,   2",
       "T:3:1: warning 0: 'pendenza' is a record of the line description: the train description has no such "
       "record, and the compile passes over it and its fields; move it into the line description {wrong-file}"},
      {false, "curvas2,  1000,  400",
       "T:3:1: warning 0: 'curvas2' is a record of the line description ('curva'): the train description has no "
       "such record, and the compile passes over it and its fields; move it into the line description "
       "{wrong-file}"},
      {false, "montagna,   8000,  8400,  2",
       "T:3:1: warning 0: 'montagna' is a record of the line description: the train description has no such "
       "record, and the compile passes over it and its fields; move it into the line description {wrong-file}"},
      {true, "stazione,    1000,  12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, PRIMA",
       "L:3:1: warning 0: 'stazione' is a record of the train description: the line description has no such "
       "record, and the compile passes over it and its fields; move it into the train description {wrong-file}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const std::string line = "[generale]\r\nlunghezza percorso,    10000\r\n" +
                             (c.in_line ? c.record + "\r\n" : std::string()) + "[fine]\r\n";
    const std::string train = "[generale]\r\nvelocita,   0,   100\r\n" +
                              (c.in_line ? std::string() : c.record + "\r\n") + "[fine]\r\n";
    EXPECT_EQ(of_rules(check_texts(line, train),
                       {compiler::WarningRule::kWrongFile, compiler::WarningRule::kUnknownKeyword}),
              std::vector<std::string>{c.expected});
  }
}

// A line length in kilometres is told once, at the length, with a note that
// counts the records beyond it; in the check the first record beyond the
// route in each file is still its error. A short line whose records do not
// read as kilometres keeps the warning at each record.
TEST(CheckWarnings, ALineLengthInKilometresIsToldOnce) {
  const std::string signal = ",   2, 4, 1,  0, 0,    0,  0,0,0, 0\r\n";
  const struct {
    std::string line;
    std::string train;
    std::vector<std::string> expected;
  } cases[] = {
      {"[generale]\r\nlunghezza percorso,    20\r\n[pendenze]\r\npendenza,  0,   2\r\npendenza,  4000,   0\r\n"
       "pendenza,  15000,   1\r\n[fine]\r\n",
       "[generale]\r\nvelocita,   0,   100\r\n[segnali]\r\nsegnale,    3050" + signal + "segnale,    9050" + signal +
           "segnale,    12050" + signal + "[fine]\r\n",
       {"L:2:24: warning 0: line length 20 m is most likely written in kilometres: 5 records lie beyond it, as far "
        "as 15000 m, none beyond 20000 m; the compile takes 20 m and places the records up to the route's end, "
        "7000 m further, beyond the line's end, and the first record beyond the route stops the reading (error "
        "15); write the length in metres, 20000 {length-in-km} [note L:5:12: note 0: the first of the 5 records "
        "beyond the line's length (3 of them beyond the route's end)]",
        "L:6:12: error 15: position 15000 lies beyond the end of the route (6900 m at most)",
        "T:5:13: error 15: position 9050 lies beyond the end of the route (6900 m at most)"}},
      {"[generale]\r\nlunghezza percorso,    500\r\n[pendenze]\r\npendenza,  0,   2\r\npendenza,  600,   0\r\n"
       "[fine]\r\n",
       kPlainTrain,
       {"L:5:12: warning 0: position 600 lies beyond the line's length of 500 m (inside the route, which runs "
        "7000 m further) {beyond-line-length}"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(of_rules(check_texts(c.line, c.train), {compiler::WarningRule::kLengthInKilometres,
                                                      compiler::WarningRule::kBeyondLineLength}),
              c.expected);
  }
}

// Chainage records at one position: two readings for one place, or, at the
// largest position, all three entries cleared. Unused records (0, 0, 0)
// repeat nothing.
TEST(CheckWarnings, ChainageRecordsAtOnePosition) {
  const auto chainage = [](const char* which, int position, int value) {
    return "progressiva chilometrica " + std::string(which) + ",    " + std::to_string(position) + ",    " +
           std::to_string(value) + ",    0\r\n";
  };
  const struct {
    std::string records;
    std::vector<std::string> expected;
  } cases[] = {
      {chainage("uno", 2000, 3000) + chainage("due", 2000, 5000) + chainage("tre", 6000, 9000),
       {"L:4:34: warning 0: this chainage record stands at 2000 m, as the 'progressiva chilometrica uno' record "
        "on line 3 does: the simulator gets two chainage readings for one place {repeated-chainage}"}},
      {chainage("uno", 2000, 3000) + chainage("due", 6000, 5000) + chainage("tre", 6000, 9000),
       {"L:5:34: warning 0: this chainage record stands at 6000 m, as the 'progressiva chilometrica due' record "
        "on line 4 does: with the largest position shared, the compile cannot order them and clears all three "
        "chainage entries to 0 {repeated-chainage}"}},
      {chainage("uno", 0, 0) + chainage("due", 0, 0) + chainage("tre", 0, 0), {}},
  };
  for (const auto& c : cases) {
    const std::string line =
        "[generale]\r\nlunghezza percorso,    10000\r\n" + c.records + "[curve]\r\n[fine]\r\n";
    EXPECT_EQ(of_rules(check_texts(line, kPlainTrain), {compiler::WarningRule::kRepeatedChainage}), c.expected);
  }
}

// Fields separated by tabs or semicolons: the error names the separator,
// and the check goes on with the next line, which the record did not take.
TEST(CheckSeparators, ASeparatorOtherThanTheCommaIsNamed) {
  const std::string next = "pendenza,  3000,   200\r\n";
  const std::string wraps =
      "L:5:20: warning 0: gradient 200 lies outside -100 to 155: it does not fit its byte and is stored as -56 "
      "{value-wraps}";
  const struct {
    std::string line;
    std::string train;
    std::vector<std::string> expected;
  } cases[] = {
      {"[generale]\r\nlunghezza percorso,    10000\r\n[pendenze]\r\npendenza\t0\t2\r\n" + next + "[fine]\r\n",
       kPlainTrain,
       {"L:4:9: error 25: the fields of this record are separated by tabs, not by commas: the compile reads "
        "'pendenza\\x090\\x092' whole as its keyword and finds no position after it on its line; separate the "
        "fields with commas",
        wraps}},
      {"[generale]\r\nlunghezza percorso,    10000\r\n[pendenze]\r\npendenza,  0;   2\r\n" + next + "[fine]\r\n",
       kPlainTrain,
       {"L:4:13: error 25: position '0;' is not a whole number: a ';' separates the fields here, where a comma "
        "belongs",
        wraps}},
      {kShortLine, "[generale]\r\nvelocita;   0;   100\r\naderenza,   0,   100\r\n[fine]\r\n",
       {"T:2:9: error 25: the fields of this record are separated by ';', not by commas: the compile reads "
        "'velocita;   0;   100' whole as its keyword and finds no position after it on its line; separate the "
        "fields with commas"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(of_rules(check_texts(c.line, c.train), {compiler::WarningRule::kValueWraps}), c.expected);
  }
}

}  // namespace
