/*
 * Holds the table of record kinds that both parsers read against, and the lookups built on it.
 * Each RecordSpec ties a keyword and its match words to a group, its field specs, the errors it
 * may raise and its documentation texts. records_of hands the parsers each group's run of kSpecs,
 * and keyword_matches decides which kinds a keyword field belongs to. A field that no kind matched
 * is compared with the description's known keywords or section headers by nearest_known_word,
 * which screens by length gap and byte counts (ByteSurplus) before filling a banded edit-distance
 * table. The group spans and the known-word lists are built on first use in function-local statics
 * and kept for the whole run.
 */
#include "reading/records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "reading/text.h"
#include "text/blanks.h"

namespace compiler {
namespace {

using enum FieldType;
using enum RecordGroup;

// Bounds that hold any value a field can be read with.
constexpr std::int64_t kAnyValue = std::numeric_limits<std::int64_t>::min() / 2;

// One FieldSpec per field, in the order the example lines of kSpecs write them, with its type,
// unit, documented range as text and a description; a trailing braced group, where given, carries
// the bounds and step the value warnings check (see the speed field below).
constexpr FieldSpec kLengthFields[] = {
    {"length", kInt32, "m", "0 to 1000000", "length of the line from its start"},
};
// Shared by the three chainage records. The flag's braced bounds 0 to 1 match its documented
// range; per the kSpecs text a flag of 1 adds 100 to the stored value, so 0, 12000, 1 stores
// 12100.
constexpr FieldSpec kChainageFields[] = {
    {"position", kInt32, "m", "a multiple of 50", "where on the line the chainage value holds"},
    {"value", kInt32, "m", "a multiple of 50", "the chainage (kilometre-post reading) at that position"},
    {"flag", kInt32, "", "0 or 1", "1 adds 100 m to the value", {true, 0, 1}},
};
constexpr FieldSpec kSelectorFields[] = {
    {"selector", kInt32, "", "whole number", "the simulator's background number, stored unchanged"},
};
// An end of 0 stands for no repetition: the kSpecs text stores code 0 then, so 1050, 0 keeps the
// start but turns the repetition off.
constexpr FieldSpec kRepetitionFields[] = {
    {"start", kInt32, "m", "a multiple of 50", "where the repetition begins"},
    {"end", kInt32, "m", "a multiple of 50; 0 for none", "where the repetition ends"},
};
// The bounds -100 to 155 are exactly what one byte holds once 100 is added, as the gradient's
// kSpecs text stores it: -100 becomes 0 and 155 becomes 255, while 156 would need 256.
constexpr FieldSpec kGradientFields[] = {
    {"position", kInt32, "m", "0 up to the route's end, increasing", "where the gradient begins"},
    {"gradient", kInt32, "per mille", "-100 to 155", "the gradient, rising above 0, falling below",
     {true, -100, 155, 1, true}},
};
// Side and radius are not fields: they come from the keyword itself (curvad3), which is why
// make_known_words lists a separate known word for each side and radius digit.
constexpr FieldSpec kCurveFields[] = {
    {"start", kInt32, "m", "0 up to the route's end, after the previous curve's end", "where the curve begins"},
    {"length", kInt32, "m", "1 or more", "length of the curve"},
};
// Per the kSpecs text a type above 10 is lowered by 10 and asks for tunnel markers: 12 stores type
// 2 with markers, 2 stores type 2 without.
constexpr FieldSpec kMountainFields[] = {
    {"start", kInt32, "m", "0 up to the route's end", "where the tunnel begins"},
    {"end", kInt32, "m", "above start", "where the tunnel ends"},
    {"type", kInt32, "", "1 to 3, or 11 to 13",
     "the tunnel's type for the simulator; 10 more asks for tunnel markers"},
};
// At the documented limits the packed speed value is 1630 × 20 + 495 / 5 = 32699. The stripes'
// braced bounds (0 to 9) are wider than the documented 0 to 2, so only values past 9 are outside
// them.
constexpr FieldSpec kSpeedBoardFields[] = {
    {"position", kInt32, "m", "0 up to the route's end", "where the boards stand"},
    {"vas", kInt32, "km/h", "0 to 1630, a multiple of 5", "first speed of the s board"},
    {"vbs", kInt32, "km/h", "0 to 1630, a multiple of 5", "second speed of the s board"},
    {"vcs", kInt32, "km/h", "0 to 1630, a multiple of 5", "third speed of the s board"},
    {"strisces", kInt32, "", "0 to 2", "stripes on the s board", {true, 0, 9}},
    {"vad", kInt32, "km/h", "0 to 495, a multiple of 5; empty for none", "first speed of the d board"},
    {"vbd", kInt32, "km/h", "0 to 495, a multiple of 5; empty for none", "second speed of the d board"},
    {"vcd", kInt32, "km/h", "0 to 495, a multiple of 5; empty for none", "third speed of the d board"},
    {"strisced", kInt32, "", "0 to 2", "stripes on the d board", {true, 0, 9}},
};
// The inscription is read as text up to the line's end, so it has to be the record's last field.
constexpr FieldSpec kIndicationFields[] = {
    {"position", kInt32, "m", "0 up to the route's end", "where the board stands"},
    {"text", kText, "", "text to the line end, no comma",
     "the inscription: groups in parentheses, a kind word (GALLERIA, VIADOTTO), the name, for a tunnel its "
     "kilometre post"},
};

constexpr FieldSpec kPercentageFields[] = {
    {"percentage", kInt32, "%", "whole number", "braked mass as a percentage of the train's mass"},
};
constexpr FieldSpec kCarsFields[] = {
    {"cars", kInt32, "", "whole number", "number of cars in the train"},
};
// -kAnyValue is representable only because kAnyValue is half of the int64 minimum; negating the
// minimum itself would overflow. The documented top 1275 is 255 × 5, the largest speed whose fifth
// still fits a byte.
constexpr FieldSpec kSpeedFields[] = {
    {"position", kInt32, "m", "0 up to the route's end, increasing", "where the limit begins"},
    // The compile refuses a speed that its byte cannot hold: only the step is
    // left to the warnings.
    {"speed", kInt32, "km/h", "0 to 1275, a multiple of 5", "the speed limit", {true, kAnyValue, -kAnyValue, 5}},
};
constexpr FieldSpec kAdhesionFields[] = {
    {"position", kInt32, "m", "0 up to the route's end, increasing", "where the adhesion value begins"},
    {"adhesion", kInt32, "", "0 to 255", "the adhesion value the simulator uses (100 in the embedded scenario)",
     {true, 0, 255, 1, true}},
};
// The braced bounds repeat the clock's ranges. kClock's error list is kReadOnly, holding only
// kReadingFailure, so a value such as 24 hours raises no error of its own.
constexpr FieldSpec kClockFields[] = {
    {"hours", kInt16, "h", "0 to 23", "hour of the starting time", {true, 0, 23}},
    {"minutes", kInt16, "min", "0 to 59", "minutes of the starting time", {true, 0, 59}},
    {"seconds", kInt16, "s", "0 to 59", "seconds of the starting time", {true, 0, 59}},
};
constexpr FieldSpec kSandFields[] = {
    {"sand", kInt16, "", "-32768 to 32767", "quantity of sand the train carries"},
};
// Every digit field is bounded 0 to 9 and sx, dx 0 to 2, so the packings in the kSpecs text stay
// distinct: rapp × 10 + sx × 3 + dx with rapp 4, sx 2, dx 1 gives 47, at most 98.
constexpr FieldSpec kSignalFields[] = {
    {"position", kInt32, "m", "325 up to the route's end", "where the signal stands"},
    {"sx", kInt32, "", "0 to 2", "kind of the left light group", {true, 0, 2}},
    {"s1", kInt32, "", "0 to 9", "first value of the left group", {true, 0, 9}},
    {"s2", kInt32, "", "0 to 9", "second value of the left group", {true, 0, 9}},
    {"s3", kInt32, "", "0 to 9", "third value of the left group", {true, 0, 9}},
    {"rapp", kInt32, "", "0 to 9", "tens digit of the signal's combined kind", {true, 0, 9}},
    {"dx", kInt32, "", "0 to 2", "kind of the right light group", {true, 0, 2}},
    {"d1", kInt32, "", "0 to 9", "first value of the right group", {true, 0, 9}},
    {"d2", kInt32, "", "0 to 9", "second value of the right group", {true, 0, 9}},
    {"d3", kInt32, "", "0 to 9", "third value of the right group", {true, 0, 9}},
    {"tempo", kInt32, "", "0, or 101 to 255", "a time kept only when sx is 2; 1 to 100 is raised to 101"},
};
// Worked from the kSpecs text: a slowdown at 3000 with f_ta set puts its warning board in cell
// (3000 - 1200)/50 + 1 = 37, its approach boards in cells 33 to 36, and its start in cell 3000/50
// + 1 = 61.
constexpr FieldSpec kSlowdownFields[] = {
    {"start", kInt32, "m", "0 up to the route's end", "where the slowdown begins"},
    {"speed", kInt32, "km/h", "0 to 1275, a multiple of 5 (stored in 16 bits as written)",
     "the speed over the slowdown", {true, 0, 1275, 5, false, true}},
    {"length", kInt32, "m", "1 or more", "length of the slowdown"},
    {"f_tt", kInt32, "", "-32768 to 32767", "a value stored with the start and the end"},
    {"f_ta", kInt32, "", "0 or 1", "not 0: four approach boards before the warning board", {true, 0, 1}},
    {"d_v", kInt32, "", "-32768 to 32767; 0 for none", "a second value stored with every board of the slowdown"},
};
// Unlike the signal and the boards, a lowering point takes cell position/50 with no cell added:
// one written at 2000 takes cell 40, where a signal at 2000 would take 41.
constexpr FieldSpec kLoweringFields[] = {
    {"position", kInt32, "m", "0 up to the route's end", "where the lowering point stands"},
    {"value", kInt32, "", "-32768 to 32767",
     "above 0: the lowering value (the automatic points use 180); 0 or less: a record without a value"},
};
// Most data fields are kByte or kInt16, but the time fields are kInt32; the kSpecs text stores the
// time as seconds since midnight, so 6, 8, 0 becomes 6 × 3600 + 8 × 60 = 22080, and 0, 0, 0 means
// no time. The name, as text to the line end, closes the record.
constexpr FieldSpec kStationFields[] = {
    {"position", kInt32, "m", "a multiple of 50, increasing", "position of the station"},
    {"kind", kByte, "", "0 to 255",
     "station kind: below 25 a stop, with a stop cell; 25 and above a place the train passes, without one. "
     "It also sets the stretch the station covers: 5 and 6, 7 and 8 and the other kinds each their own"},
    {"length", kInt32, "m", "a multiple of 100", "length of the station; shapes its stretch, not stored"},
    {"flag", kByte, "", "0 to 255", "flag byte, stored unchanged"},
    {"byte4", kByte, "", "0 to 255",
     "stored unchanged; cleared when the length is below 600 m and for the first station"},
    {"extension", kByte, "", "0 to 255",
     "not 0: the stretch ends 50 m further; cleared for kinds 5 to 8 and for the first station"},
    {"word1", kInt16, "", "-32768 to 32767", "stored unchanged"},
    {"word2", kInt16, "", "-32768 to 32767", "stored unchanged"},
    {"byte1", kByte, "", "0 to 255", "stored unchanged"},
    {"word3", kInt16, "", "-32768 to 32767", "stored unchanged"},
    {"word4", kInt16, "", "-32768 to 32767", "stored unchanged"},
    {"word5", kInt16, "", "-32768 to 32767", "stored unchanged"},
    {"byte2", kByte, "", "0 to 255", "stored unchanged"},
    {"hours", kInt32, "h", "0 to 23", "hour of the station's one time in the timetable; 0, 0, 0: no time",
     {true, 0, 23}},
    {"minutes", kInt32, "min", "0 to 59", "minutes of the time", {true, 0, 59}},
    {"seconds", kInt32, "s", "0 to 59", "seconds of the time", {true, 0, 59}},
    {"name", kText, "", "text to the line end, no comma", "the station's name"},
};

// The errors each record kind may raise, one list per kind or family of kinds. Every list ends
// with kReadingFailure, since the fields of any record can fail to be read.
constexpr ErrorKind kReadOnly[] = {ErrorKind::kReadingFailure};
constexpr ErrorKind kLengthErrors[] = {ErrorKind::kLineTooLong, ErrorKind::kReadingFailure};
constexpr ErrorKind kChainageErrors[] = {ErrorKind::kChainageOffGrid, ErrorKind::kReadingFailure};
constexpr ErrorKind kRepetitionErrors[] = {ErrorKind::kRepetitionStartOffGrid, ErrorKind::kRepetitionEndOffGrid,
    ErrorKind::kRepetitionWithoutKind, ErrorKind::kReadingFailure};
// Used by the gradient, tunnel, speed-limit and adhesion records, whose only placement check is
// the route's end.
constexpr ErrorKind kPlacedErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kReadingFailure};
constexpr ErrorKind kCurveErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kCurveOrPlanBeyond,
    ErrorKind::kReadingFailure};
constexpr ErrorKind kSpeedBoardErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kSpeedBoardsCellTaken,
    ErrorKind::kReadingFailure};
constexpr ErrorKind kIndicationErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kIndicationBoardCellTaken,
    ErrorKind::kReadingFailure};
constexpr ErrorKind kSignalErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kSignalCellTaken,
    ErrorKind::kReadingFailure};
// Slowdowns have the longest list: the warning board, the start, the end and the approach boards
// each have their own taken-cell error, and the no-room kinds follow.
constexpr ErrorKind kSlowdownErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kWarningBoardCellTaken,
    ErrorKind::kSlowdownStartCellTaken, ErrorKind::kSlowdownEndCellTaken, ErrorKind::kApproachBoardCellTaken,
    ErrorKind::kNoRoomInSlowdown, ErrorKind::kNoRoomInLookBack, ErrorKind::kNoRoomBeforeWarning,
    ErrorKind::kReadingFailure};
constexpr ErrorKind kLoweringErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kLoweringCellTaken,
    ErrorKind::kReadingFailure};
constexpr ErrorKind kStationErrors[] = {ErrorKind::kBeyondRoute, ErrorKind::kStationOffGrid,
    ErrorKind::kStationLengthOffGrid, ErrorKind::kStopCellTooEarly, ErrorKind::kStationTooClose,
    ErrorKind::kTooManyStations, ErrorKind::kReadingFailure};

// Each entry gives id, group, keyword, section header, match words, whether matching keeps case,
// field specs and error list, then a title, a description, an example line and what the compile
// does. Each group's entries must stay contiguous, as find_records_of takes only the first run of
// a group; within a group, table order is the order dispatch_record tries the kinds.
constexpr RecordSpec kSpecs[] = {
    {RecordId::kLineLength, kLineGeneral, "lunghezza percorso", "[generale]", {"percorso", "lunghezza"}, false,
     kLengthFields, kLengthErrors,
     "line length",
     "The length of the line in metres. It sizes the route, so it comes first, before any record with a "
     "position.",
     "lunghezza percorso,    97000",
     "Sizes the route: cells 0 to (length + 7000)/50, one per 50 m, so the line has 7000 m of run-out "
     "beyond its end; with the track plan, one plan point per metre. Stores the length in the scenario "
     "table's entry 84. A second length record sizes the route afresh and loses what was written before "
     "it."},
    {RecordId::kChainageTre, kLineGeneral, "progressiva chilometrica tre", "[generale]", {"tre", "progressiva"}, true,
     kChainageFields, kChainageErrors,
     "kilometric chainage three",
     "One of the three kilometric chainage records: a position on the line and the chainage there (the "
     "kilometre-post reading), both in metres. They are for a line whose kilometre posts do not read the "
     "distance from its start: one that continues another line, or whose chainage jumps where it was "
     "rebuilt. Each marks one such point, three at most; a record not used stays `0, 0, 0`, and a line whose "
     "posts read the distance from its start (the embedded one) leaves all three so. The simulator shows "
     "the kilometre posts from them; the compiler only orders and stores them.",
     "progressiva chilometrica tre,    0,    0,    0",
     "Stores the three records in the scenario table's entries 81 to 83 in order of position, largest "
     "first; when two share the largest position all three are cleared, and when the three positions add "
     "up to 0 a record with a positive value leads instead. A flag of 1 adds 100 to the stored value. Once "
     "the train description has been read, every position and value must be a multiple of 50 (error 2)."},
    {RecordId::kChainageDue, kLineGeneral, "progressiva chilometrica due", "[generale]", {"due", "progressiva"}, true,
     kChainageFields, kChainageErrors,
     "kilometric chainage two",
     "One of the three kilometric chainage records: a position on the line and the chainage there (the "
     "kilometre-post reading), both in metres. They are for a line whose kilometre posts do not read the "
     "distance from its start: one that continues another line, or whose chainage jumps where it was "
     "rebuilt. Each marks one such point, three at most; a record not used stays `0, 0, 0`, and a line whose "
     "posts read the distance from its start (the embedded one) leaves all three so. The simulator shows "
     "the kilometre posts from them; the compiler only orders and stores them.",
     "progressiva chilometrica due,    0,    0,    0",
     "Stores the three records in the scenario table's entries 81 to 83 in order of position, largest "
     "first; when two share the largest position all three are cleared, and when the three positions add "
     "up to 0 a record with a positive value leads instead. A flag of 1 adds 100 to the stored value. Once "
     "the train description has been read, every position and value must be a multiple of 50 (error 2)."},
    {RecordId::kChainageUno, kLineGeneral, "progressiva chilometrica uno", "[generale]", {"uno", "progressiva"}, true,
     kChainageFields, kChainageErrors,
     "kilometric chainage one",
     "One of the three kilometric chainage records: a position on the line and the chainage there (the "
     "kilometre-post reading), both in metres. They are for a line whose kilometre posts do not read the "
     "distance from its start: one that continues another line, or whose chainage jumps where it was "
     "rebuilt. Each marks one such point, three at most; a record not used stays `0, 0, 0`, and a line whose "
     "posts read the distance from its start (the embedded one) leaves all three so. The simulator shows "
     "the kilometre posts from them; the compiler only orders and stores them.",
     "progressiva chilometrica uno,    0,    0,    0",
     "Stores the three records in the scenario table's entries 81 to 83 in order of position, largest "
     "first; when two share the largest position all three are cleared, and when the three positions add "
     "up to 0 a record with a positive value leads instead. A flag of 1 adds 100 to the stored value. Once "
     "the train description has been read, every position and value must be a multiple of 50 (error 2)."},
    {RecordId::kBackgroundUno, kLineGeneral, "sfondo uno", "[generale]", {"sfondo", "uno"}, true, kSelectorFields,
     kReadOnly,
     "background one",
     "A background selector for the simulator's scenery; the compiler stores it unchanged.",
     "sfondo uno,    0",
     "Stores the selector in the scenario table's entry 85: `sfondo uno` in its first value, `sfondo tre` "
     "in its second and `sfondo due` in its third."},
    {RecordId::kBackgroundDue, kLineGeneral, "sfondo due", "[generale]", {"sfondo", "due"}, true, kSelectorFields,
     kReadOnly,
     "background two",
     "A background selector for the simulator's scenery; the compiler stores it unchanged.",
     "sfondo due,    1",
     "Stores the selector in the scenario table's entry 85: `sfondo uno` in its first value, `sfondo tre` "
     "in its second and `sfondo due` in its third."},
    {RecordId::kBackgroundTre, kLineGeneral, "sfondo tre", "[generale]", {"sfondo", "tre"}, true, kSelectorFields,
     kReadOnly,
     "background three",
     "A background selector for the simulator's scenery; the compiler stores it unchanged.",
     "sfondo tre,    0",
     "Stores the selector in the scenario table's entry 85: `sfondo uno` in its first value, `sfondo tre` "
     "in its second and `sfondo due` in its third."},
    {RecordId::kSignalRepetition, kLineGeneral, "ripetizione segnali 4 codici", "[generale]",
     {"segnali", "ripetizione"}, true, kRepetitionFields, kRepetitionErrors,
     "cab-signal repetition",
     "The stretch of line over which the signal aspects are repeated in the cab, and the code system: the "
     "digit in the keyword is 4 for the four-code system or 9 for the nine-code system (`ripetizione "
     "segnali 9 codici`).",
     "ripetizione segnali 4 codici,    1050,    95500",
     "Stores the start, the end and the code system (4 or 9, from the keyword) in the scenario table's "
     "entry 86; an end of 0 stores code 0, no repetition."},

    {RecordId::kGradient, kLineRecords, "pendenza", "[pendenze]", {"pendenza", ""}, false, kGradientFields,
     kPlacedErrors,
     "gradient",
     "One step of the gradient profile: the gradient from this position up to the next gradient record.",
     "pendenza,  18000,   12",
     "Lays the previous gradient into every cell from the last one written up to this record's cell, "
     "position/50 rounded; this record's gradient then holds up to the next record, and the last one runs "
     "on to three cells before the route's end. A record at position 0 sets the gradient the line starts "
     "with. Each cell keeps the gradient plus 100 in one byte."},
    {RecordId::kCurve, kLineRecords, "curva", "[curve]", {"curva", ""}, false, kCurveFields, kCurveErrors,
     "curve",
     "A curve of the track plan. The keyword is `curva`, the turn, `s` to the left (counter-clockwise) or "
     "`d` to the right (clockwise), and the radius digit: 1 = 10000 m, 2 = 5000 m, 3 = 2500 m, 4 = 1000 m, "
     "5 = 500 m, 6 = about 333 m; for example `curvad3`.",
     "curvad1,  6500,  2000",
     "Shapes the track plan only, one point per metre: straight track up to the start, the curve at its "
     "radius over its length, then straight again to the next curve. Curves write no route cell. Without "
     "the track plan (`compile --no-plan`) curve records are not read."},
    {RecordId::kMountain, kLineRecords, "montagna", "[montagne]", {"montagna", ""}, false, kMountainFields,
     kPlacedErrors,
     "tunnel stretch",
     "A stretch of line inside a mountain, in tunnel.",
     "montagna,   72600,  79700,  12",
     "Writes the type into the tunnel byte of every cell from start/50 to end/50 - 1, rounded. With a type "
     "above 10 the type is lowered by 10 and every fourth of those cells gets a tunnel marker where no "
     "object stands yet; a marker gives way to any later object. A stretch that starts 150 m or less after "
     "the previous stretch's end is stored as type 3. At most 80 stretches."},
    {RecordId::kSpeedBoards, kLineRecords, "indicatori_vmax", "[cartelli]", {"indicatori_v", ""}, false,
     kSpeedBoardFields, kSpeedBoardErrors,
     "maximum-speed boards",
     "The maximum-speed boards at one position: the `s` board with three speeds and its stripes, and the "
     "`d` board beside it, whose three speeds may stay empty when there is none.",
     "indicatori_vmax,  54150,  110,  120,  125,  2,  110,  120,  125,  2",
     "The boards stand one cell (50 m) after their written position: they take the cell position/50 + 1, "
     "rounded, which must be free (error 21). Each of the three speed "
     "values of the cell packs the `s` speed times 20 with the matching `d` speed divided by 5, and the "
     "stripes are stored as s times 10 plus d."},
    {RecordId::kIndicationBoard, kLineRecords, "cartello_indicatore", "[indicazioni]", {"indicat", "cartello"}, false,
     kIndicationFields, kIndicationErrors,
     "indication board",
     "A board with an inscription, such as the name of the tunnel or the viaduct ahead.",
     "cartello_indicatore,  2450,   (GALLERIA)(DEL COLLE)(Km 2+500)",
     "The board stands one cell (50 m) after its written position: it takes the cell position/50 + 1, "
     "rounded, which must be free (error 6), and stores the text in the "
     "scenario table. Texts take its entries from 80 downward, one per board, and share the table with the "
     "stations (error 10)."},

    {RecordId::kBrakedMass, kTrain, "percentuale massa frenata", "[generale]", {"frenata", "massa"}, false,
     kPercentageFields, kReadOnly,
     "braked mass",
     "The train's braked mass as a percentage of its mass.",
     "percentuale massa frenata,    125",
     "Stores the percentage in the scenario table's entry 84."},
    {RecordId::kCars, kTrain, "numero vetture", "[generale]", {"vetture", ""}, false, kCarsFields, kReadOnly,
     "number of cars",
     "The number of cars of the train.",
     "numero vetture,    16",
     "Stores the number in the scenario table's entry 84."},
    {RecordId::kSpeedLimit, kTrain, "velocita", "[vel_limite]", {"velocit", ""}, false, kSpeedFields,
     kPlacedErrors,
     "speed limit",
     "One step of the train's speed-limit profile: the limit from this position up to the next speed-limit "
     "record.",
     "velocita,     900,   115",
     "Lays the previous limit, divided by 5 and rounded, into every cell from the last one written up to "
     "this record's cell, position/50 rounded; the last limit runs on to three cells before the route's "
     "end. The profile starts with a record at position 0."},
    {RecordId::kAdhesion, kTrain, "aderenza", "[aderenze]", {"aderenza", ""}, false, kAdhesionFields,
     kPlacedErrors,
     "adhesion",
     "One step of the adhesion profile: the value from this position up to the next adhesion record.",
     "aderenza,   0,    100",
     "Lays the previous value into every cell from the last one written up to this record's cell, "
     "position/50 rounded; the last value runs on to three cells before the route's end. The profile "
     "starts with a record at position 0."},
    {RecordId::kClock, kTrain, "orologio", "[generale]", {"orologio", ""}, false, kClockFields, kReadOnly,
     "starting clock",
     "The time of day at which the run starts: the simulator's clock shows it when the train sets off. "
     "The stations' times are times of day on the same clock, so the clock says how the run stands against "
     "the timetable from its first second: a clock after the first station's time starts the train late "
     "(the embedded scenario starts at 6:42:40 with its first station timed 6:08:00), one before it leaves "
     "time in hand. The three numbers may be separated by blanks alone.",
     "orologio,    6  42  40",
     "Stores the hours, minutes and seconds in the scenario table's entry 86; nothing compares the clock "
     "with the stations' times."},
    {RecordId::kSand, kTrain, "sabbia", "[generale]", {"sabbia", ""}, false, kSandFields, kReadOnly,
     "sand",
     "The quantity of sand the train carries.",
     "sabbia,    300",
     "Stores the quantity in the scenario table's entry 86."},
    {RecordId::kSignal, kTrain, "segnale", "[segnali]", {"segnale", ""}, false, kSignalFields, kSignalErrors,
     "signal",
     "A signal beside the track, with its left and right light groups as single digits; the compiler packs "
     "the digits and gives them no further meaning.",
     "segnale,    1050,   2, 4, 1,  0, 0,    0,  0,0,0, 0",
     "The signal stands one cell (50 m) after its written position: it takes the cell position/50 + 1, "
     "rounded, which must be free (error 16), so a signal written at 1050 m stands in cell 22, from 1100 m "
     "to 1150 m. The values go in packed as s "
     "times 10 plus d, and rapp times 10 plus sx times 3 plus dx. The cells 100, 200, 300 and 400 m before "
     "it are marked as its approach. Later the compiler puts lowering points in front of the signals that "
     "stand within 1000 m before a slowdown's warning board, and in front of the first signal after a "
     "slowdown (errors 11, 13)."},
    {RecordId::kSlowdown, kTrain, "rallentamento", "[rallentamenti]", {"rallentamento", ""}, false,
     kSlowdownFields, kSlowdownErrors,
     "slowdown",
     "A temporary speed restriction over a stretch of line.",
     "rallentamento,    3000,   60,   400,  0,  1,  0",
     "A slowdown more than 1500 m from the line start gets a warning board 1200 m before it, in cell "
     "(start - 1200)/50 + 1 (error 17); its start takes cell start/50 + 1 (error 18) and its end cell "
     "(start + length)/50 + 1 (error 19), all rounded and all checked before anything is written. With "
     "f_ta, four approach boards take the four cells ending at (start - 1200)/50 (error 20). After the "
     "reading the compiler adds lowering points before the start, every 400 m inside a slowdown slower "
     "than 110 km/h, and in front of the next signal (errors 11, 12, 13)."},
    {RecordId::kLowering, kTrain, "abbattimento", "[rallentamenti]", {"abbattimento", ""}, false, kLoweringFields,
     kLoweringErrors,
     "lowering record",
     "A lowering point placed by hand, or a lowering record without a value.",
     "abbattimento,    2000,   180",
     "Takes the cell position/50, rounded (no cell added), which must be free (error 7): a lowering point "
     "with the value when it is above 0, else a lowering record without one."},
    {RecordId::kStation, kTrain, "stazione", "[stazioni]", {"stazione", ""}, false, kStationFields,
     kStationErrors,
     "station",
     "A station, or a place the train passes, with its stopping data and its time of day. The kind says "
     "whether the train stops there (a stop cell) and which stretch of line the station covers (the table "
     "below). The time is the one time the timetable holds for the station, the time of day the train is "
     "due there (the timetable sheet gives one time a row, not an arrival and a departure): the first "
     "station's is the departure, the last one's the arrival. `0, 0, 0` is a station without a time, one "
     "the timetable does not time (the embedded scenario times only its first and last station). The times "
     "are on the clock that `orologio` starts.",
     "stazione,    2750, 12,  400,  0, 0, 1,  1,1,0,  4,1,1,    0,   0, 0, 0, VERZANO",
     "Fills the next station entry of the scenario table (1, 2, 3, ... in file order), with the time as "
     "seconds since midnight, and gives the station its stretch and, by its kind, a stop cell (the table "
     "below). The stop cell is the cell before the stretch's end (error 24 when that is cell 1 or before); "
     "the approach markers, for the kinds that get them, go into the four cells before it. The stop cell is written over whatever the cell "
     "holds. Each stretch must start 350 m or more after the previous one's end (error 22)."},
};

// P is the station's position and L its length, as written.
constexpr StationKindRow kStationKinds[] = {
    {"5 and 6", "a stop cell, no approach markers", "P - L to P + 150; the extension flag is dropped"},
    {"7 and 8", "a stop cell and four approach markers", "P - L to P + L; the extension flag is dropped"},
    {"the other kinds below 25", "a stop cell and four approach markers",
     "P - L/2 to P + L/2, rounded; 50 m more at the end with the extension flag"},
    {"25 and above", "none: a place the train passes (the embedded scenario's passing point and junction), "
     "written into no cell of the route, only into its entry",
     "P - L/2 to P + L/2 as for the kinds below 25; it keeps the next station 350 m away all the same"},
};

// Both header lists begin with "[generale]", the section find_general_section looks for, and end
// with "[fine]", the closing line. section_headers hands them out, and make_known_words compares a
// bracketed field with them.
constexpr std::string_view kLineHeaders[] = {"[generale]", "[curve]",       "[pendenze]", "[montagne]",
                                             "[cartelli]", "[indicazioni]", "[fine]"};
// The train list also holds "[codici]", a section that no record kind of kSpecs names.
constexpr std::string_view kTrainHeaders[] = {"[generale]",      "[aderenze]", "[vel_limite]", "[stazioni]",
                                              "[rallentamenti]", "[segnali]",  "[codici]",     "[fine]"};

// The longest field compared with the known words: a longer one is no
// misspelt keyword.
constexpr std::size_t kLongestTyped = 64;
// Edits beyond this make a field another word, not a slip of the keyboard.
constexpr std::size_t kMostEdits = 3;

// A floor under the number of edits from a to b: each byte one holds more
// often than the other needs an edit, and one edit mends at most two such
// bytes (a replacement: one too many of a byte, one too few of another). A
// swap changes no count. Cheap, so that most words are ruled out before the
// table. The counts are left all zero after each call, ready for the next.
class ByteSurplus {
 public:
  // Example: "pendenza" against "pendenze" leaves a at +1 and e at -1, every other count 0;
  // unmatched is 2, so the floor is (2 + 1) / 2 = 1, one replacement. Anagrams such as "cruva" and
  // "curva" give 0.
  std::size_t fewest_edits(std::string_view a, std::string_view b) {
    for (const char byte : a) ++count(byte);
    for (const char byte : b) --count(byte);
    std::size_t unmatched = 0;
    for (const std::string_view text : {a, b}) {
      for (const char byte : text) {
        // Zeroing each count as soon as it is added counts every distinct byte once, however often
        // it appears, and leaves the array all zero for the next call.
        unmatched += static_cast<std::size_t>(std::abs(count(byte)));
        count(byte) = 0;
      }
    }
    // Rounding up covers an insertion or deletion, which leaves one unmatched byte: "curva"
    // against "curvad" gives (1 + 1) / 2 = 1.
    return (unmatched + 1) / 2;
  }

 private:
  // Indexing through unsigned char puts Windows-1252 bytes above 127 into slots 128 to 255 instead
  // of a negative index.
  int& count(char byte) { return counts_[static_cast<unsigned char>(byte)]; }
  std::array<int, 256> counts_{};
};

// Edits (insert, delete, replace, swap two neighbours) from a to b, or
// kMostEdits + 1 when there are more than kMostEdits. Both are at most
// kLongestTyped bytes long. Only the band of the table within kMostEdits of
// its diagonal is computed: a cell outside it already costs more edits than
// that. The table lives on the stack, as a field that no record matches may
// come on every line of a file.
std::size_t edit_distance(std::string_view a, std::string_view b, ByteSurplus& surplus) {
  // kFar stands for "too far": every value above kMostEdits collapses to it, so the table's bytes
  // never hold more than 4.
  constexpr std::size_t kFar = kMostEdits + 1;
  const std::size_t length_gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  // A length gap alone costs that many insertions or deletions, so a gap over kMostEdits settles
  // the result before any table work.
  if (length_gap > kMostEdits || a.size() > kLongestTyped || b.size() > kLongestTyped) return kFar;
  if (surplus.fewest_edits(a, b) > kMostEdits) return kFar;
  // The table is left uninitialised; at never reads a cell outside the band, and every cell inside
  // it is written, by the borders or the loop, before it is read.
  std::array<std::array<std::uint8_t, kLongestTyped + 1>, kLongestTyped + 1> d;
  // Cells more than kMostEdits off the diagonal read as kFar without touching d, which also covers
  // the j = i - 4 and j = i + 4 neighbours at the band's edges.
  const auto at = [&d](std::size_t i, std::size_t j) -> std::size_t {
    return (i > j ? i - j : j - i) > kMostEdits ? kFar : d[i][j];
  };
  // Only the border cells inside the band are set; the rest of row 0 and column 0 lie outside it
  // and read as kFar through at.
  for (std::size_t i = 0; i <= std::min(a.size(), kMostEdits); ++i) d[i][0] = static_cast<std::uint8_t>(i);
  for (std::size_t j = 0; j <= std::min(b.size(), kMostEdits); ++j) d[0][j] = static_cast<std::uint8_t>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The band of row i runs from i - 3 to i + 3, clipped to 1 and b's length: for i = 5 and an
    // 8-byte b, columns 2 to 8.
    const std::size_t first = i > kMostEdits ? i - kMostEdits : 1;
    const std::size_t last = std::min(b.size(), i + kMostEdits);
    // Column 0 is not computed by the inner loop, so the row's least value starts from that border
    // cell: i itself up to i = 3, kFar beyond.
    std::size_t row_least = at(i, 0);
    for (std::size_t j = first; j <= last; ++j) {
      std::size_t cell = std::min(at(i - 1, j), at(i, j - 1)) + 1;
      cell = std::min(cell, at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1));
      // This branch counts a swap of two neighbours as one edit, in the manner of optimal string
      // alignment: "cruva" against "curva" reaches cell (3, 3) as d[1][1] + 1 = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) cell = std::min(cell, at(i - 2, j - 2) + 1);
      // Capping at kFar keeps every stored value within kMostEdits + 1, so the uint8_t cell never
      // wraps.
      cell = std::min(cell, kFar);
      d[i][j] = static_cast<std::uint8_t>(cell);
      row_least = std::min(row_least, cell);
    }
    // A row of values all above kMostEdits keeps every later row above it
    // too (the row before is at most one less, and a swap adds one).
    if (row_least > kMostEdits) return kFar;
  }
  // The screening above already kept the length gap within kMostEdits, so this corner lies inside
  // the band and holds a computed value.
  return at(a.size(), b.size());
}

}  // namespace

// Any description other than kLine is named "train".
std::string_view description_name(Description description) {
  return description == Description::kLine ? "line" : "train";
}

// Both line groups, the general section and the record sections, belong to the line description;
// only kTrain maps to the train one.
Description description_of(RecordGroup group) {
  return group == RecordGroup::kTrain ? Description::kTrain : Description::kLine;
}

// The span views the static kSpecs array, so it stays valid for the whole run.
std::span<const RecordSpec> record_specs() { return kSpecs; }

std::span<const StationKindRow> station_kinds() { return kStationKinds; }

namespace {

// Takes the first entry of group and the run of entries that follow it with the same group; an
// entry of the group placed after another group's entries would be missed. A group with no entry
// gives an empty span at the table's end.
std::span<const RecordSpec> find_records_of(RecordGroup group) {
  const auto first = std::find_if(std::begin(kSpecs), std::end(kSpecs),
                                  [group](const RecordSpec& spec) { return spec.group == group; });
  const auto last = std::find_if(first, std::end(kSpecs), [group](const RecordSpec& spec) { return spec.group != group; });
  return {first, last};
}

}  // namespace

// Found once: the parsers ask for their group on every record.
std::span<const RecordSpec> records_of(RecordGroup group) {
  // Built once, thread-safely, on the first call. The group's enumerator value is the index, so
  // the array's order kLineGeneral, kLineRecords, kTrain has to follow those values.
  static const std::array<std::span<const RecordSpec>, 3> kGroups = {
      find_records_of(RecordGroup::kLineGeneral), find_records_of(RecordGroup::kLineRecords),
      find_records_of(RecordGroup::kTrain)};
  return kGroups[static_cast<std::size_t>(group)];
}

// The id must be in kSpecs: find_if returns the end when it is not, and that end is dereferenced.
const RecordSpec& record_spec(RecordId id) {
  return *std::find_if(std::begin(kSpecs), std::end(kSpecs), [id](const RecordSpec& spec) { return spec.id == id; });
}

// The lower-case copy is made once per field, so each spec tested against it in dispatch_record
// reuses it.
KeywordField::KeywordField(std::string_view field) : text(field), lower(to_lower_1252(field)) {}

// A field matches when it contains every non-empty match word, compared raw for a cased spec and
// lower-cased otherwise: "Lunghezza Percorso" matches the length record, while "SFONDO UNO" does
// not match the cased background record.
bool keyword_matches(const RecordSpec& spec, const KeywordField& field) {
  const std::string_view searched = spec.cased ? field.text : std::string_view(field.lower);
  for (const std::string_view word : spec.words) {
    // An empty word, as in {"pendenza", ""}, sets no condition, so one word alone decides those
    // kinds.
    if (!word.empty() && !contains(searched, word)) return false;
  }
  return true;
}

// Any description other than kLine gets the train headers.
std::span<const std::string_view> section_headers(Description description) {
  if (description == Description::kLine) return kLineHeaders;
  return kTrainHeaders;
}

namespace {

// The words a field that no record matched is compared with: the section
// headers when it holds a bracket, else the record keywords of the
// description (a curve keyword carries its side and radius: curvas1 ..
// curvad6). Made once: a file may hold such a field on every line.
std::vector<std::string> make_known_words(Description description, bool headers) {
  std::vector<std::string> known;
  // A bracketed field is compared with the headers only, never with the record keywords.
  if (headers) {
    for (const std::string_view header : section_headers(description)) known.emplace_back(header);
    return known;
  }
  for (const RecordSpec& spec : kSpecs) {
    if (description_of(spec.group) != description) continue;
    // Each curve keyword carries its side and its radius digit, so both sides with digits 1 to 6
    // are listed, curvas1 to curvad6, rather than the bare keyword.
    if (spec.id == RecordId::kCurve) {
      for (const char side : {'s', 'd'}) {
        for (char digit = '1'; digit <= '6'; ++digit) known.push_back(std::string("curva") + side + digit);
      }
    } else {
      // Both line groups land here for the line description, since description_of maps each to it.
      known.emplace_back(spec.keyword);
    }
  }
  return known;
}

const std::vector<std::string>& known_words(Description description, bool headers) {
  static const std::vector<std::string> words[2][2] = {
      {make_known_words(Description::kLine, false), make_known_words(Description::kLine, true)},
      {make_known_words(Description::kTrain, false), make_known_words(Description::kTrain, true)}};
  return words[description == Description::kLine ? 0 : 1][headers ? 1 : 0];
}

// Near enough to be a slip of the keyboard, not another word: at most
// kMostEdits, and at most one edit for every three letters of the word.
bool near_enough(std::size_t distance, std::string_view word) {
  // Example: for "sabbia" (6 bytes) a distance of 2 passes, as 2 × 3 = 6, but 3 fails, as 9 > 6;
  // short words thus allow fewer edits than kMostEdits.
  return distance <= kMostEdits && distance * 3 <= word.size();
}

}  // namespace

std::optional<std::string> nearest_known_word(Description description, std::string_view field) {
  // Blanks around the field and letter case play no part in the comparison.
  const std::string typed = to_lower_1252(text::trimmed(field));
  // A long field is not a misspelt keyword, and would cost time to compare.
  if (typed.empty() || typed.size() > kLongestTyped) return std::nullopt;
  // A bracket anywhere in the field, opening or closing, sends it to the section headers.
  const bool headers = typed.find('[') != std::string::npos || typed.find(']') != std::string::npos;
  const std::string* best = nullptr;
  std::size_t best_distance = 0;
  ByteSurplus surplus;
  for (const std::string& word : known_words(description, headers)) {
    const std::size_t distance = edit_distance(typed, word, surplus);
    if (!near_enough(distance, word)) continue;
    // Only a strictly smaller distance replaces the best, so on a tie the word listed first in
    // kSpecs or in the header list wins.
    if (best == nullptr || distance < best_distance) {
      best = &word;
      best_distance = distance;
    }
  }
  if (best == nullptr) return std::nullopt;
  // The word is returned as a copy of the known list's entry, in its lower-case form.
  return *best;
}

// Unlike nearest_known_word, returns every word at the smallest distance, in the order of words,
// and takes its words from the caller instead of the known lists.
std::vector<std::string> nearest_words(std::string_view typed_text, std::span<const std::string> words) {
  const std::string typed = to_lower_1252(text::trimmed(typed_text));
  std::vector<std::string> nearest;
  if (typed.empty() || typed.size() > kLongestTyped) return nearest;
  // Starting one above kMostEdits lets the first near-enough word, at any accepted distance, open
  // the list.
  std::size_t best_distance = kMostEdits + 1;
  ByteSurplus surplus;
  for (const std::string& word : words) {
    // Each word is lowered here on every call (nothing is kept), while the word returned keeps its
    // own case.
    const std::size_t distance = edit_distance(typed, to_lower_1252(word), surplus);
    if (!near_enough(distance, word) || distance > best_distance) continue;
    // A closer word drops all the ones kept so far: distances 2, 1, 1 leave the two words at 1.
    if (distance < best_distance) nearest.clear();
    best_distance = distance;
    nearest.push_back(word);
  }
  return nearest;
}

}  // namespace compiler
