// The warning rules, each with its name, meaning and explanation: what the
// compile reads differently from what the author evidently meant, and what
// it does instead. A warning never changes the compiled bytes.

#include "reading/error_rows.h"

namespace compiler {
namespace {

// A line example shown with the train description it is held against.
constexpr ErrorExample line_example_with_train(std::string_view wrong, std::string_view corrected,
                                               std::string_view train) {
  // Starts from the plain line example, so the wrong and corrected texts are filled in exactly as
  // for any line-description row; only the train text is set on top of that. Because the function
  // is constexpr, it can run while kRows is built. kRows uses it only for the boards-disagree row,
  // whose check holds the line's speed boards against the train's speed profile.
  ErrorExample example = line_example(wrong, corrected);
  // Overwrites whatever line_example left in other with the train description that the line
  // example is checked against. The example holds only a view, so the train text must outlive it.
  // In kRows it does: a string_view inside a constexpr array must point to text with static
  // storage, such as kBaseTrain.
  example.other = train;
  // Returned by value, so each call yields its own ErrorExample. In kRows the example is copied
  // into its WarningRuleRow while the array is built.
  return example;
}

// The paragraphs are single lines; format_explanation wraps them.
constexpr std::array kRows = {
    WarningRuleRow{
        WarningRule::kUtf8Text, "utf8-text", "a line holds UTF-8 text in a Windows-1252 file",
        "Description files are Windows-1252: one byte per letter. An editor that saves UTF-8 writes a letter "
        "beyond ASCII, such as the accented letters of a station name, as two or three bytes, and the "
        "simulator shows them as that many wrong letters.\n"
        "Save the file as Windows-1252 (in Vim: :set fileencoding=cp1252; in VS Code: Save with Encoding, "
        "Western (Windows 1252)).",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[cartelli]\n"
         "cartello_indicatore,  2450,   (GALLERIA)(CITT\xc3\x80)\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[cartelli]\n"
         "cartello_indicatore,  2450,   (GALLERIA)(CITT\xc0)\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kByteOrderMark, "byte-order-mark", "the file starts with a UTF-8 byte-order mark",
        "Some editors put three bytes (EF BB BF) at the start of a file saved as UTF-8. The compiler reads "
        "them as part of the first field; before the [generale] section they do no harm, but they show that "
        "the file was saved as UTF-8, not as the Windows-1252 the format wants.\n"
        "Save the file as Windows-1252, without a byte-order mark.",
        line_example(
         "\xef\xbb\xbf[generale]\n"
         "lunghezza percorso,    5000\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kUnknownKeyword, "unknown-keyword", "a keyword that no record of the file has",
        "A record is recognised by the words of its keyword. A field that holds none of them is passed over "
        "alone, and the fields after it are read as keywords in turn, so a misspelt keyword lets its whole "
        "record pass unnoticed by the compile.\n"
        "Write the keyword as the reference page gives it; the warning names the nearest known one.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[segnali]\n"
         "segnael,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[segnali]\n"
         "segnale,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kUnknownSection, "unknown-section", "a section header that the file does not have",
        "Section headers are for the reader, and the compile passes over them; but a misspelt header usually "
        "means that the records under it are not where the author thinks.\n"
        "Write the header as the reference page gives it; the warning names the nearest known one.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[segnalli]\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[segnali]\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kWrongSection, "wrong-section", "a keyword of the file stands where it is not read",
        "The general records of the line description are read only in its [generale] section, and its other "
        "records only after that section. A keyword of the file in the other part is passed over with its "
        "record.\n"
        "Move the record into its section.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "pendenza,  0,   2\n"
         "[pendenze]\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kAfterEndMarker, "after-end-marker", "a record after the end marker [fine]",
        "The file ends with [fine]. Records after it are still read, but they are most likely left over "
        "from an edit, and the file's last field is never handled.\n"
        "Put every record before [fine], and end the file there.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[fine]\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kMissingSection, "missing-section", "a train description without its [generale] section",
        "Reading starts after the first field that holds [generale]. A train description without it, or an "
        "empty one, is passed over whole: the train keeps no speed limit, no station and no signal, and the "
        "compile still writes its files.\n"
        "Start the train description with its [generale] section.",
        train_example(
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kBeyondLineLength, "beyond-line-length", "a record beyond the end of the line",
        "The route runs 7000 m past the end of the line, so a record placed there compiles; but nothing the "
        "train meets after the line's end is part of the scenario.\n"
        "Place the record within the line's length, or make the line longer.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "pendenza,  6000,   0\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "pendenza,  4000,   0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kNoStation, "no-station", "the train description has no station",
        "A scenario without a station has no stop and no timetable: the train runs the line and the "
        "simulator has nothing to score.\n"
        "Give the train at least its first and last station.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,   0, 0, 0, PRIMA\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kOutOfRange, "out-of-range", "a value outside the range its field documents",
        "Each field has a documented range (the reference page gives it). The compile stores a value outside "
        "it as it stands, where the simulator reads it as something the author did not mean: a time of 75 "
        "minutes, a light group of 12, a slowdown at 600 km/h.\n"
        "Give a value within the field's range.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "orologio,    6  75  40\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "orologio,    6  45  40\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kValueWraps, "value-wraps", "a value too large or too small for the byte it is stored in",
        "Some values are stored in one byte of the route: a gradient as the gradient plus 100, from -100 to "
        "155 per mille, an adhesion value from 0 to 255. A value outside that range keeps only its low bits: "
        "a gradient of 200 per mille is stored as -56, an adhesion of 300 as 44.\n"
        "Give a value within the field's range.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   200\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   20\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kNotAMultiple, "not-a-multiple", "a value that is not a multiple of its field's step",
        "Speed limits are stored in steps of 5 km/h: a speed that is not a multiple of 5 is rounded to the "
        "nearest one (exact halves to the even step), so 102 km/h is stored as 100 km/h. A slowdown's speed "
        "stands on its boards, which show speeds in steps of 5 km/h too; the compile stores it as written.\n"
        "Give a multiple of 5.",
        train_example(
         "[generale]\n"
         "velocita,   0,   102\n"
         "aderenza,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kOutOfOrder, "out-of-order", "records that must follow one another do not",
        "Gradients, speed limits and adhesion values each form a profile: a record gives its value from its "
        "own position up to the next record of the same kind. The compile lays the records in file order, "
        "so one whose position lies before the previous one's takes effect only where the profile already "
        "stands, and the stretch the author meant for it keeps the previous value. Stations are met in file "
        "order too, and a station's time of day before the previous station's makes the timetable run "
        "backwards; the warning blames the fewest stations, those outside the longest run of times in order. A "
        "step back of more than twelve hours is the next day: 23:40 then 01:02 runs across midnight.\n"
        "Write the records of each profile in increasing position, and the stations in the order of the run.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "pendenza,  3000,   2\n"
         "pendenza,  1000,   5\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "pendenza,  1000,   5\n"
         "pendenza,  3000,   2\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kDuplicateName, "duplicate-name", "two stations with the same name",
        "The simulator shows the stations by name in the timetable and at the stops. Two stations with one "
        "name cannot be told apart; most often one of them was copied and not renamed.\n"
        "Give every station its own name.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,   0, 0, 0, PRIMA\n"
         "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,  10, 0, 0, PRIMA\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,   0, 0, 0, PRIMA\n"
         "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,  10, 0, 0, SECONDA\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kUnclosedQuote, "unclosed-quote", "a quoted text that runs over the end of its line",
        "A text field that starts with a double quote runs to the next double quote, line ends and commas "
        "included. A quote left open reads the lines after it, up to the next quote or the end of the file, "
        "as one text: the records there are not compiled, and nothing else says so.\n"
        "Close the quote on the same line, or write the text without quotes.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,   0, 0, 0, \"PRIMA\n"
         "[segnali]\n"
         "segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    8,   0, 0, 0, \"PRIMA\"\n"
         "[segnali]\n"
         "segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kCommentLike, "comment-like-record", "a line that looks like a comment but holds a record",
        "Description files have no comments. A record is found by the words of its keyword wherever they "
        "stand in the field, so a line that starts with ';', '#' or '//' and names a record is compiled like "
        "any other; an old value kept that way takes effect.\n"
        "Delete the line. Notes may stand before the [generale] section, where nothing is read.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "; pendenza,  1000,   8\n"
         "pendenza,  2000,   2\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "pendenza,  2000,   2\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kLetterCase, "letter-case", "a keyword recognised only in small letters, written otherwise",
        "Most keywords are recognised in any letter case, but those of the line's backgrounds, chainage "
        "entries and signal repetition only as the reference page writes them, in small letters. Written "
        "otherwise, the record is passed over and its entry keeps 0.\n"
        "Write the keyword in small letters.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "Sfondo Uno,    1\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "sfondo uno,    1\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kDuplicateSection, "duplicate-section", "a section header that stands twice",
        "The compile reads the records in file order wherever they stand, so a second section of one name "
        "does no harm to the bytes. But a profile split over two sections is easily written out of order, "
        "and an author who edits the first section does not see the records of the second.\n"
        "Keep each section once and move its records together.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[curve]\n"
         "curvas2,  1000,  400\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "[curve]\n"
         "curvad2,  3000,  400\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[curve]\n"
         "curvas2,  1000,  400\n"
         "curvad2,  3000,  400\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kExtraField, "extra-field", "a line that holds more than its record's fields",
        "A record takes a fixed number of fields. A number ends at a blank, so '6 000' is read as two "
        "fields, 6 and 000, and every field after it moves one place; whatever the record does not take is "
        "read as the keyword of another record. The fields of the clock are the one place where blanks "
        "separate numbers on purpose.\n"
        "Write numbers without blanks inside, and no more fields than the record takes.",
        train_example(
         "[generale]\n"
         "velocita,   0,   10 0\n"
         "aderenza,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kProfileStart, "profile-start", "a speed or adhesion profile that does not start at 0",
        "The speed limits and adhesion values are laid from the start of the route: up to the first record "
        "of each, the route keeps 0, a limit of 0 km/h or an adhesion of 0. A train description without any "
        "speed limit leaves the whole route at 0 km/h.\n"
        "Give each profile a record at position 0.",
        train_example(
         "[generale]\n"
         "velocita,   1000,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kScheduleTooTight, "schedule-too-tight",
        "a timetable that asks for a run faster than the speed limits allow",
        "Between two stations with times of day, the train cannot be faster than the line's speed limits "
        "allow: the run takes at least the sum, over each 50 m cell, of the cell's length at its limit. A "
        "timetable that gives less time cannot be kept, even at full speed with no time to start and stop.\n"
        "Give the later station a later time, or the line higher limits.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    1000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 0, 0, PRIMA\n"
         "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 1, 0, SECONDA\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    1000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 0, 0, PRIMA\n"
         "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 2, 0, SECONDA\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kFilesSwapped, "files-swapped", "the line and the train description given in the wrong order",
        "The line description comes first, the train description second. Given the other way round, each "
        "file is read as the other, and every record of both is out of place. The check says so once and "
        "reads nothing else.\n"
        "Give the files in the order LINE TRAIN: the one named NAME_linea.txt first.",
        line_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kSamePlace, "same-place", "two records of one profile in one 50 m cell",
        "A gradient, speed limit or adhesion record holds from its own cell up to the next record's. Two "
        "records of one profile in the same cell leave the first one a single cell (50 m), or, at the "
        "route's start, nothing at all: the second replaces it. Most often the first is an old line that "
        "should have been deleted, or its position was mistyped.\n"
        "Delete the record that should not be there, or correct its position.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "pendenza,  2000,   4\n"
         "pendenza,  2000,   6\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   0\n"
         "pendenza,  2000,   6\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kSignalTime, "signal-time", "a signal time outside its form: 0, or 101 to 255",
        "A signal's last field, its time, is 0 or a value from 101 to 255, kept in one byte and only when sx is "
        "2. The compile raises a value from 1 to 100 to 101, and keeps only the low 8 bits of a value above 255 "
        "or below 0: a time written in seconds, such as 300, is stored as 44. The warning says what is stored.\n"
        "Give 0, or a value from 101 to 255.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[segnali]\n"
         "segnale,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 300\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[segnali]\n"
         "segnale,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 215\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kBoardsDisagree, "boards-disagree",
        "speed boards that show none of the train's speed limits where they stand",
        "A pair of maximum-speed boards shows the driver the limit of the line, and the train description's "
        "speed profile (velocita) holds the train to its limit. Boards stand where a limit begins, or announce a "
        "lower one ahead, up to 2000 m before it (about the braking distance at the format's speeds). Boards "
        "whose speeds match none of the train's limits from their own cell to 2000 m after it show the driver "
        "one speed and hold the train to another. The compile stores both as written; the check holds them "
        "against each other once both files are read.\n"
        "Make one of the boards' speeds the train's limit there, or correct the train's speed profile.",
        line_example_with_train(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[cartelli]\n"
         "indicatori_vmax,  1000,  60,  70,  80,  0,  ,  ,  ,  0\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[cartelli]\n"
         "indicatori_vmax,  1000,  90,  100,  110,  0,  ,  ,  ,  0\n"
         "[fine]\n",
         kBaseTrain)},
    WarningRuleRow{
        WarningRule::kTimedStationWithoutStop, "timed-station-no-stop", "a station with a time whose kind gives it no stop",
        "Station kinds from 25 up get no stop cell and no approach markers: the train passes them. A time of day "
        "on such a station is kept in its entry, but the train is never stopped there, so the timetable asks for "
        "a stop the route does not have.\n"
        "Give a kind below 25 to a station where the train stops, or the time 0, 0, 0 to one it passes.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  28,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 0, 0, PRIMA\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 0, 0, PRIMA\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kMarkersOverlap, "markers-overlap", "a signal whose approach markers fall on a station's or another signal's cells",
        "A signal writes four approach markers, 100, 200, 300 and 400 m before the cell it stands in; a station "
        "writes four markers before its stop cell. A cell holds one marker: where a signal's marker falls on a "
        "station's marker or on another signal's marker, the record read last wins and the other is lost; where "
        "it falls on a station's stop cell or another signal's cell, that cell carries the signal's marker too. "
        "The warning says which record's marker the cell keeps.\n"
        "Move the signal so that the 400 m before it are clear of stations' stops and other signals.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 0, 0, PRIMA\n"
         "[segnali]\n"
         "segnale,    2150,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   8, 0, 0, PRIMA\n"
         "[segnali]\n"
         "segnale,    3050,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kSlowdownWithoutLength, "slowdown-without-length", "a slowdown whose end falls in or before its start cell",
        "A slowdown's end cell stands its length after its start cell. A length of 0, or one so short (below "
        "25 m) that the end rounds into the start's 50 m cell, leaves one cell for both: the compile writes the "
        "end and then the start over it, so the slowdown never ends. A negative length puts the end before the "
        "start.\n"
        "Give the slowdown its length in metres, at least 50.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[rallentamenti]\n"
         "rallentamento,    3000,   60,   0,  0,  0,  0\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[rallentamenti]\n"
         "rallentamento,    3000,   60,   400,  0,  0,  0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kSlowdownBeyondLine, "slowdown-beyond-line", "a slowdown that ends beyond the end of the line",
        "The route runs 7000 m past the line's length, so a slowdown whose end lies there compiles; but its end "
        "board stands in the run-out after the line, and the slowdown holds to the line's end.\n"
        "End the slowdown within the line: shorten it, or make the line longer.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[rallentamenti]\n"
         "rallentamento,    4500,   60,   1000,  0,  0,  0\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[rallentamenti]\n"
         "rallentamento,    4500,   60,   400,  0,  0,  0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kStationWithoutName, "station-without-name", "a station record that ends without its name",
        "A station's name is its last field, read up to the next comma. When the line ends before it, the "
        "reading goes on over the line end: the first field of the next line becomes the station's name, and "
        "the record that starts there is lost.\n"
        "Write the station's name at the end of its line.",
        train_example(
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0,\n"
         "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, SECONDA\n"
         "[fine]\n",
         "[generale]\n"
         "velocita,   0,   100\n"
         "aderenza,   0,   100\n"
         "[stazioni]\n"
         "stazione,    2000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, PRIMA\n"
         "stazione,    4000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, SECONDA\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kOverlappingStretch, "overlapping-stretch", "a curve or tunnel that starts inside the one before it",
        "Curves and tunnels are stretches of the line, written in increasing position and apart from one another. "
        "The compile takes them in file order. The track plan is drawn metre by metre: a curve that starts "
        "before the previous curve's end turns only from that end on, and not at all when it ends before it. A "
        "tunnel that starts before the previous tunnel's end falls under the rule for stretches that start "
        "150 m or less after the previous one's end: it is stored as type 3, and its cells overwrite those the "
        "two share.\n"
        "Give each stretch its own place after the one before it, or join the two into one record.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[montagne]\n"
         "montagna,   1000,  1800,  2\n"
         "montagna,   1500,  2500,  2\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[montagne]\n"
         "montagna,   1000,  1800,  2\n"
         "montagna,   2000,  2500,  2\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kReversedStretch, "reversed-stretch", "a stretch whose end is not after its start",
        "A tunnel and the cab-signal repetition each run from a start to an end. Written the other way round, "
        "a tunnel covers no cell of the route: the compile passes over its cells, and only the rule of 150 m "
        "for the next tunnel still looks at its end. The repetition's start and end are stored as written, a "
        "stretch that runs backwards and covers no track. A repetition end of 0 means no repetition at all and "
        "is no mistake.\n"
        "Write the start first and the end second.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[montagne]\n"
         "montagna,   2500,  2000,  2\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[montagne]\n"
         "montagna,   2000,  2500,  2\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kRepeatedChainage, "repeated-chainage", "two kilometric chainage records that repeat one another",
        "The line has three chainage records, 'progressiva chilometrica uno', 'due' and 'tre', each with its own "
        "entry. The same keyword written twice keeps only the later record: the earlier one is lost. Two of "
        "them at the same position give the simulator two readings for one place; and when that shared "
        "position is the largest of the three, the compile cannot order them and clears all three entries to "
        "0. Records of 0, 0, 0 stand for an unused chainage and repeat nothing.\n"
        "Give each chainage its own keyword and its own position.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "progressiva chilometrica uno,    1000,    1000,    0\n"
         "progressiva chilometrica uno,    3000,    5000,    0\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "progressiva chilometrica uno,    1000,    1000,    0\n"
         "progressiva chilometrica due,    3000,    5000,    0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kCurveRadius, "curve-radius", "a curve keyword with a number where one radius digit belongs",
        "A curve keyword is 'curva', a side letter and one radius digit: 1 = 10000 m, 2 = 5000 m, 3 = 2500 m, "
        "4 = 1000 m, 5 = 500 m, 6 = about 333 m. A radius written in metres is no digit: the compile looks for "
        "the digits 1 to 6 in that order and takes the first it finds, so 'curvad1000' is a curve of 10000 m, "
        "ten times wider than meant.\n"
        "Write the digit of the radius: the warning names the one nearest to the number written.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[curve]\n"
         "curvad1000,  1000,  400\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[curve]\n"
         "curvad4,  1000,  400\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kCurveSide, "curve-side", "a curve keyword without its side letter",
        "The letter after 'curva' gives the side of the curve: 's' turns counter-clockwise in the track plan, "
        "'d' clockwise. The compile turns counter-clockwise when the keyword holds an 's' anywhere and "
        "clockwise otherwise, so 'curva4' is drawn as 'curvad4', whichever side was meant.\n"
        "Write 's' or 'd' right after 'curva'.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[curve]\n"
         "curva4,  1000,  400\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[curve]\n"
         "curvad4,  1000,  400\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kTunnelType, "tunnel-type", "a tunnel type outside 1, 2, 3 and 11, 12, 13",
        "A tunnel's type is 1, 2 or 3, and 10 more (11, 12, 13) asks for tunnel markers every 200 m. The compile "
        "takes any number: above 10 it takes 10 off and sets the markers, and it stores the rest in the "
        "tunnel byte of every cell, where the simulator finds a type it does not know. A type of 21 or 31 is "
        "most often 12 or 13 with its digits swapped.\n"
        "Give one of the documented types.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[montagne]\n"
         "montagna,   1000,  1800,  21\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[montagne]\n"
         "montagna,   1000,  1800,  12\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kLengthInKilometres, "length-in-km", "a line length written in kilometres",
        "The line length is in metres. A length of at most 1000 m, with records placed more than ten times "
        "as far and none beyond the length read as kilometres, was most likely written in kilometres (97 for "
        "97000). The compile takes it in metres: the route ends 7000 m after it, the records up to there are "
        "placed beyond the line's end, and the first beyond the route stops the reading (error 15). The check "
        "says so once, at the length, with a note that counts the records beyond it, rather than once for "
        "every record.\n"
        "Write the length in metres.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "pendenza,  2000,   4\n"
         "pendenza,  4000,   0\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "pendenza,  2000,   4\n"
         "pendenza,  4000,   0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kBoardStripes, "board-stripes", "a maximum-speed board with more than 2 stripes",
        "A maximum-speed board carries 0, 1 or 2 stripes. The compile packs the two boards' counts into one "
        "value, s times 10 plus d, and stores a count of 3 to 9 as written: a board that the format does not "
        "draw. A count above 9 runs into the other board's and is told as out of range.\n"
        "Give each board 0, 1 or 2 stripes.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[cartelli]\n"
         "indicatori_vmax,  1000,  100,  110,  120,  3,  ,  ,  ,  0\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[cartelli]\n"
         "indicatori_vmax,  1000,  100,  110,  120,  2,  ,  ,  ,  0\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kTabInText, "tab-in-text", "a tab inside a text",
        "A text (a board's inscription, a station's name) is stored byte for byte and shown letter by letter. "
        "A tab is no run of blanks there: it is stored as one control byte, which the simulator shows as no "
        "letter, and the groups that the editor lines up with it do not line up.\n"
        "Write blanks instead of the tab.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[indicazioni]\n"
         "cartello_indicatore,  2450,   (GALLERIA)\t(MONTE)\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[indicazioni]\n"
         "cartello_indicatore,  2450,   (GALLERIA) (MONTE)\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kSteepGradient, "steep-gradient", "a gradient steeper than 70 per mille",
        "Gradients are in per mille. Mainlines stay within about 35 per mille, and adhesion railways rarely "
        "pass 70. A value above 70 (or below -70) is more "
        "likely written in per cent or per ten-thousand: 120 per ten-thousand is 12 per mille. The compile "
        "stores the value as written.\n"
        "Give the gradient in per mille.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   120\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   12\n"
         "[fine]\n")},
    WarningRuleRow{
        WarningRule::kWrongFile, "wrong-file", "a record of the other description file",
        "The line description holds the line (length, curves, gradients, tunnels, boards), the train "
        "description the train's run (speed limits, adhesion, stations, signals, slowdowns). A record of one "
        "written in the other is no record there: the compile passes over it and its fields, and the record "
        "takes no effect anywhere.\n"
        "Move the record into the description it belongs to.",
        line_example(
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "velocita,   0,   100\n"
         "[fine]\n",
         "[generale]\n"
         "lunghezza percorso,    5000\n"
         "[pendenze]\n"
         "pendenza,  0,   2\n"
         "[fine]\n")},
};

}  // namespace

// Hands out a read-only view of kRows rather than a copy. kRows is a constexpr array at namespace
// scope, so the span stays valid for the life of the program, and callers cannot change a row.
// Each row pairs a WarningRule with its hyphenated name, a one-line summary, and an explanation,
// which is a paragraph of meaning, a newline, then a line of advice. Each row also carries an
// example of a wrong and a corrected file, built by line_example, train_example or
// line_example_with_train according to which description the example shows. The rows keep the
// order written above.
std::span<const WarningRuleRow> warning_rule_rows() { return kRows; }

}  // namespace compiler
