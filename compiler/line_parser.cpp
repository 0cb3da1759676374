#include "compiler/line_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "compiler/track_plan.h"
#include "model/rounding.h"
#include "reading/error_kinds.h"
#include "reading/text.h"

namespace compiler {
namespace {

// Two mountain stretches this close (metres from one's end to the next one's
// start) or closer are one continuous stretch of type 3.
constexpr std::int64_t kJoinedStretchGap = 150;
constexpr std::int32_t kJoinedStretchType = 3;

// A gradient steeper than this (per mille, either way) is more than an
// adhesion railway climbs: mainlines stay within about 35, adhesion lines
// rarely pass 70.
constexpr std::int32_t kSteepestGradient = 70;
// A maximum-speed board draws at most this many stripes.
constexpr std::int32_t kMostStripes = 2;
// The radius of each curve digit, 1 to 6, in metres.
constexpr std::array<std::int64_t, 6> kCurveRadii = {10000, 5000, 2500, 1000, 500, 333};

constexpr int kTre = 81;
constexpr int kDue = 82;
constexpr int kUno = 83;

// The cell of a board standing at position: round(position / 50 + 1).
std::int64_t board_cell(std::int32_t position) { return round_div(std::int64_t{position} + kCellLength, kCellLength); }

struct Chainage {
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
};
using ChainageEntries = std::array<Chainage, 3>;  // entries 81, 82, 83

Chainage chainage_of(const ScenarioEntry& entry) { return {entry.value1, entry.value2, entry.value3}; }

// Largest position first. Only a record strictly greater than both others
// leads; of the other two the one from the lower entry comes next only when
// strictly greater. Without a strict leader all three are cleared.
ChainageEntries ordered_by_position(const ChainageEntries& read) {
  for (std::size_t top = 0; top < 3; ++top) {
    const std::size_t lower = top == 0 ? 1 : 0;
    const std::size_t higher = top == 2 ? 1 : 2;
    if (read[top].value1 <= read[lower].value1 || read[top].value1 <= read[higher].value1) continue;
    if (read[lower].value1 > read[higher].value1) return {read[top], read[lower], read[higher]};
    return {read[top], read[higher], read[lower]};
  }
  return {};
}

// With positions adding up to 0, a record with a positive value leads; the
// last one found (tre, due, uno) decides the order.
ChainageEntries ordered_by_value(const ChainageEntries& read) {
  const Chainage& tre = read[0];
  const Chainage& due = read[1];
  const Chainage& uno = read[2];
  ChainageEntries ordered{};
  if (tre.value2 > 0) ordered = {tre, due, uno};
  if (due.value2 > 0) ordered = {due, tre, uno};
  if (uno.value2 > 0) ordered = {uno, due, tre};
  return ordered;
}

// The documented tunnel types: 1 to 3, and 10 more for tunnel markers.
bool documented_tunnel_type(std::int32_t type) { return (type >= 1 && type <= 3) || (type >= 11 && type <= 13); }

const char* chainage_keyword(int entry) {
  return entry == kTre ? "progressiva chilometrica tre"
                       : entry == kDue ? "progressiva chilometrica due" : "progressiva chilometrica uno";
}

// One speed of the s board times 20 with the matching d speed divided by 5,
// rounded: (d + 100 s) / 5. It must fit a 16-bit word.
std::int16_t packed_speeds(std::int32_t s_speed, std::int32_t d_speed) {
  const std::int64_t packed = round_div(std::int64_t{d_speed} + std::int64_t{s_speed} * 100, 5);
  if (packed < std::numeric_limits<std::int16_t>::min() || packed > std::numeric_limits<std::int16_t>::max()) {
    throw ReadingFailure("a board speed does not fit 16 bits");
  }
  return static_cast<std::int16_t>(packed);
}

}  // namespace

Flow LineParser::run() {
  try {
    return read_line_file();
  } catch (const ReadingFailure& failure) {
    // Outside any record: a discarded keyword at the file's end, or the last
    // gradient running on after the file is read, when no record is to blame.
    sink_.report(reading_failure_diagnostic(file_, failure));
    throw ReadingEnded{};
  }
}

Flow LineParser::read_line_file() {
  model_.scenario_table[kScenarioHeaderEntry].text = model_.scenario_id;
  model_.scenario_table[kTrainIdEntry].text = model_.train_id;
  if (!file_.exists()) {
    sink_.report(file_.diagnostic_for_file(Severity::kError, ErrorKind::kLineMissing,
                                           std::string(error_meaning(ErrorKind::kLineMissing))));
    return Flow::kEndCall;
  }
  if (!file_.readable()) {
    sink_.report(file_.diagnostic_for_file(Severity::kError, ErrorKind::kReadingFailure,
                                           "the line description cannot be read: " + file_.source().reason));
    throw ReadingEnded{};
  }
  file_.open();
  warn_utf8_lines(file_, sink_);
  if (!find_general_section(file_, Description::kLine, model_.field_text)) {
    file_.close_and_delete();
    sink_.report(file_.diagnostic_for_file(Severity::kError, ErrorKind::kNoGeneralSection,
                                           std::string(error_meaning(ErrorKind::kNoGeneralSection))));
    return Flow::kEndCall;
  }
  if (read_general_section() == Flow::kEndCall) return Flow::kEndCall;
  prepare_record_loop();
  if (read_records() == Flow::kEndCall) return Flow::kEndCall;
  return finish_reading();
}

Flow LineParser::read_general_section() {
  return read_general_loop(file_, context_, model_.field_text,
                           [this](const std::string& keyword) { return handle_general_record(keyword); });
}

// The general keywords are not exclusive: every test that matches reads its
// numbers before the next test is made. The length test ignores letter case,
// the others compare exactly.
Flow LineParser::handle_general_record(const std::string& keyword) {
  ScenarioEntry& backgrounds = model_.scenario_table[kScenarioHeaderEntry];
  // The header that closes the section is no record, but may be misspelt.
  return dispatch_record(file_, RecordGroup::kLineGeneral, keyword, watch_, sink_, [&](const RecordSpec& spec) {
    switch (spec.id) {
      case RecordId::kLineLength:
        return read_line_length();
      case RecordId::kChainageTre:
        read_chainage(kTre, keyword);
        return Flow::kNext;
      case RecordId::kChainageDue:
        read_chainage(kDue, keyword);
        return Flow::kNext;
      case RecordId::kChainageUno:
        read_chainage(kUno, keyword);
        return Flow::kNext;
      case RecordId::kBackgroundUno:
        backgrounds.value1 = read_int32();
        return Flow::kNext;
      case RecordId::kBackgroundDue:
        backgrounds.value3 = read_int32();
        return Flow::kNext;
      case RecordId::kBackgroundTre:
        backgrounds.value2 = read_int32();
        return Flow::kNext;
      case RecordId::kSignalRepetition:
        return read_signal_repetition(keyword);
      default:
        return Flow::kNext;
    }
  });
}

// Sizes the route (and the plan) afresh: a second length record loses what
// was written before it.
Flow LineParser::read_line_length() {
  const std::int32_t length = read_int32();
  model_.scenario_table[kTrainHeaderEntry].value2 = length;
  if (length > kMaxLineLength) {
    length_failed_ = true;
    return context_.fail(file_, ErrorKind::kLineTooLong, std::nullopt, 0,
                         "line length " + std::to_string(length) + " is above 1000000");
  }
  if (length < 0) {
    length_failed_ = true;
    throw ReadingFailure("line length " + std::to_string(length) + " is below 0", 0);
  }
  model_.size_route(length);
  context_.line_length_offset = file_.field_offset(0);
  context_.clear_holders(model_.route.size());
  if (model_.full_compile != 0) size_track_plan(model_);
  return Flow::kNext;
}

void LineParser::read_chainage(int entry, const std::string& keyword) {
  ScenarioEntry& chainage = model_.scenario_table[entry];
  chainage.value1 = read_int32();
  chainage.value2 = read_int32();
  chainage.value3 = read_int32();
  context_.chainage_records.push_back({chainage.value1, chainage.value2, file_.field_offset(0), file_.field_offset(1)});
  ChainageRead& read = chainage_read_[static_cast<std::size_t>(entry - kTre)];
  if (read.read) {
    // The entry holds one record: the earlier one is lost.
    std::string message = "a second '" + std::string(chainage_keyword(entry)) +
                          "' record: the compile keeps only this one, and the one on line " +
                          std::to_string(file_.line_of(read.record_start)) + " is lost";
    std::optional<Fix> fix;
    for (const int other : {kUno, kDue, kTre}) {
      if (other == entry || chainage_read_[static_cast<std::size_t>(other - kTre)].read) continue;
      message += "; did you mean '" + std::string(chainage_keyword(other)) + "'?";
      fix = keyword_fix(file_, keyword, chainage_keyword(other),
                        "replace the keyword with '" + std::string(chainage_keyword(other)) + "'");
      break;
    }
    Diagnostic warning = file_.warning_at(file_.record_start(), WarningRule::kRepeatedChainage, std::move(message));
    if (fix) warning.fixes.push_back(std::move(*fix));
    sink_.report(std::move(warning));
  }
  read = {true, chainage.value1, chainage.value2, chainage.value3, file_.field_offset(0), file_.record_start()};
}

// Two chainage records at one position, both in use (0, 0, 0 is an unused
// one): two readings for one place, and all three entries cleared when that
// position is the largest, as the ordering then finds no leader.
void LineParser::warn_shared_chainage_positions() {
  const auto& table = model_.scenario_table;
  const std::int64_t position_sum = std::int64_t{table[kTre].value1} + table[kDue].value1 + table[kUno].value1;
  const std::int32_t largest = std::max({table[kTre].value1, table[kDue].value1, table[kUno].value1});
  std::vector<std::pair<const ChainageRead*, int>> used;
  for (const int entry : {kTre, kDue, kUno}) {
    const ChainageRead& read = chainage_read_[static_cast<std::size_t>(entry - kTre)];
    if (read.read && (read.position != 0 || read.value != 0 || read.flag != 0)) used.emplace_back(&read, entry);
  }
  // In file order: the later of two records is told.
  std::sort(used.begin(), used.end(),
            [](const auto& a, const auto& b) { return a.first->record_start < b.first->record_start; });
  for (std::size_t later = 1; later < used.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      const ChainageRead& a = *used[earlier].first;
      const ChainageRead& b = *used[later].first;
      if (a.position != b.position) continue;
      const bool cleared = position_sum != 0 && b.position == largest;
      sink_.report(file_.warning_at(
          b.position_offset, WarningRule::kRepeatedChainage,
          "this chainage record stands at " + std::to_string(b.position) + " m, as the '" +
              chainage_keyword(used[earlier].second) + "' record on line " + std::to_string(file_.line_of(a.record_start)) +
              " does: " +
              (cleared ? "with the largest position shared, the compile cannot order them and clears all three "
                         "chainage entries to 0"
                       : "the simulator gets two chainage readings for one place")));
      break;
    }
  }
}

// The cab-signal repetition stretch; the keyword's digit names the code
// system, and an end of 0 means no repetition at all.
Flow LineParser::read_signal_repetition(const std::string& keyword) {
  ScenarioEntry& repetition = model_.scenario_table[kTrainIdEntry];
  repetition.value1 = read_int32();
  repetition.value2 = read_int32();
  if (repetition.value1 % kCellLength != 0) {
    return context_.fail(file_, ErrorKind::kRepetitionStartOffGrid, std::nullopt, 0,
                         "repetition start " + std::to_string(repetition.value1) + " is not a multiple of 50");
  }
  if (repetition.value2 % kCellLength != 0) {
    return context_.fail(file_, ErrorKind::kRepetitionEndOffGrid, std::nullopt, 1,
                         "repetition end " + std::to_string(repetition.value2) + " is not a multiple of 50");
  }
  if (contains(keyword, "4")) {
    repetition.value3 = 4;
  } else if (contains(keyword, "9")) {
    repetition.value3 = 9;
  } else {
    return context_.fail(
        file_, ErrorKind::kRepetitionWithoutKind, std::nullopt, file_.fields_read(),
        "the repetition keyword '" + quoted_field(keyword) + "' names no code system: it holds neither 4 nor 9");
  }
  if (repetition.value2 == 0) repetition.value3 = 0;
  if (repetition.value2 != 0 && repetition.value2 <= repetition.value1) {
    sink_.report(file_.warning_at(file_.field_offset(1), WarningRule::kReversedStretch,
                                  "repetition end " + std::to_string(repetition.value2) + " is not after start " +
                                      std::to_string(repetition.value1) +
                                      ": the compile stores both as written, a repetition stretch that covers no "
                                      "track; were start and end swapped?"));
  }
  return Flow::kNext;
}

void LineParser::progressive_ordina() {
  auto& table = model_.scenario_table;
  const ChainageEntries read = {chainage_of(table[kTre]), chainage_of(table[kDue]), chainage_of(table[kUno])};
  const std::int64_t position_sum = std::int64_t{read[0].value1} + read[1].value1 + read[2].value1;
  ChainageEntries ordered = position_sum != 0 ? ordered_by_position(read) : ordered_by_value(read);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    Chainage& chainage = ordered[i];
    if (chainage.value3 == 1) chainage.value2 = low_bits<std::int32_t>(std::int64_t{chainage.value2} + 100);
    ScenarioEntry& entry = table[kTre + static_cast<int>(i)];
    entry.value1 = chainage.value1;
    entry.value2 = chainage.value2;
    entry.value3 = chainage.value3;
  }
}

void LineParser::prepare_record_loop() {
  warn_shared_chainage_positions();
  progressive_ordina();
  model_.tunnel_count = 0;
  model_.next_board_entry = kFirstBoardEntry;
  gradient_fill_position_ = 0;
  previous_gradient_position_.reset();
  // Without a length record there is no plan to start; the first positioned
  // record then fails the reading.
  if (model_.full_compile != 0 && model_.track_plan.sized()) start_track_plan(model_.track_plan);
}

Flow LineParser::read_records() {
  return read_record_loop(file_, context_, model_.field_text, kRecordHyphenSkips,
                          [this](const std::string& keyword) { return handle_record(keyword); });
}

// The record keywords are not exclusive either, and every test ignores
// letter case. Section headers match none and are passed over; so is a curve
// record without a full compile, its numbers read as keyword fields.
Flow LineParser::handle_record(const std::string& keyword) {
  return dispatch_record(file_, RecordGroup::kLineRecords, keyword, watch_, sink_, [&](const RecordSpec& spec) {
    if (spec.id == RecordId::kCurve && model_.full_compile == 0) return Flow::kNext;
    switch (spec.id) {
      case RecordId::kGradient:
        return read_gradient();
      case RecordId::kCurve:
        return read_curve(keyword);
      case RecordId::kMountain:
        return read_mountain();
      case RecordId::kSpeedBoards:
        return read_speed_boards();
      case RecordId::kIndicationBoard:
        return read_indication_board();
      default:
        return Flow::kNext;
    }
  });
}

// Made on every positioned record right after its fields are read: a record
// needs a route, and one whose (position + 100) / 50 lies beyond the last
// cell ends the record loop with kBeyondRoute. Nothing when the record may be
// placed; else the flow after the refused record (in the check: on with the
// next one, the refused record passed over).
std::optional<Flow> LineParser::refuse_position(std::int32_t position) {
  if (!model_.route_sized()) {
    // In the check, a refused length record has been reported already: the
    // records that need its route are not blamed for it.
    if (context_.sink.goes_on_after_errors() && length_failed_) return Flow::kEndCall;
    if (context_.sink.goes_on_after_errors()) {
      file_.mark_failed();
      sink_.report(file_.diagnostic_at(file_.record_start(), Severity::kError, ErrorKind::kReadingFailure,
                                       "a positioned record before the line length: there is no route to place it on"));
      return Flow::kEndCall;
    }
    // Blamed on the record's keyword, where the check puts it too.
    throw ReadingFailure::at_offset("a positioned record before the line length: there is no route to place it on",
                                    file_.record_start());
  }
  return context_.refuse_position(file_, model_, position, kRecordMargin);
}


Flow LineParser::read_gradient() {
  const std::int32_t p = read_int32();
  const std::int32_t g = read_int32();
  if (const auto refused = refuse_position(p)) return *refused;
  // Beyond the byte's range the value-wraps warning tells the value.
  if ((g > kSteepestGradient && g <= 155) || (g < -kSteepestGradient && g >= -100)) {
    sink_.report(file_.warning_at(
        file_.field_offset(1), WarningRule::kSteepGradient,
        "gradient " + std::to_string(g) + " per mille is steeper than an adhesion railway climbs (mainlines stay "
        "within about 35, adhesion lines rarely pass 70) and more likely per cent or per ten-thousand (" +
            std::to_string(g) + " per ten-thousand is " + std::to_string(round_div(g, 10)) +
            " per mille); the compile stores " + std::to_string(g) + " per mille as written"));
  }
  if (previous_gradient_position_) {
    warn_out_of_order(file_, sink_, p, *previous_gradient_position_, "gradient", gradient_fill_position_);
  }
  previous_gradient_position_ = p;
  gradient_step(p, g);
  return Flow::kNext;
}

Flow LineParser::read_curve(const std::string& keyword) {
  const std::int32_t p = read_int32();
  const std::int32_t n = read_int32();
  if (const auto refused = refuse_position(p)) return *refused;
  if (!curve_step(model_.track_plan, keyword, p, n)) {
    const bool has_digit = keyword.find_first_of("123456") != std::string::npos;
    if (!has_digit) {
      return context_.fail(file_, ErrorKind::kCurveOrPlanBeyond, std::nullopt, file_.fields_read(),
                  "the curve keyword '" + quoted_field(keyword) + "' has no radius digit 1 to 6");
    }
    return context_.fail(file_, ErrorKind::kCurveOrPlanBeyond, std::nullopt, 1,
                         "the curve ends beyond 1000000 m of track plan");
  }
  warn_curve_keyword(keyword);
  const std::int64_t end = std::int64_t{p} + n;
  if (curve_end_ && p < curve_end_->metre) {
    const std::string before = "the curve on line " + std::to_string(file_.line_of(curve_end_->record_start)) +
                               ", which runs to " + std::to_string(curve_end_->metre) + " m";
    const std::string message =
        end <= curve_end_->metre
            ? "this curve, from " + std::to_string(p) + " to " + std::to_string(end) + " m, lies within " + before +
                  ": the track plan is drawn in file order, so this curve is not drawn at all"
            : "this curve starts at " + std::to_string(p) + " m, inside " + before +
                  ": the track plan is drawn in file order, so this curve turns only from " +
                  std::to_string(curve_end_->metre) + " to " + std::to_string(end) + " m, " +
                  std::to_string(end - curve_end_->metre) + " m of its " + std::to_string(n);
    sink_.report(file_.warning_at(file_.field_offset(0), WarningRule::kOverlappingStretch, message));
  }
  if (!curve_end_ || end > curve_end_->metre) curve_end_ = CurveEnd{end, file_.record_start()};
  return Flow::kNext;
}

// The keyword is "curva", a side letter and one radius digit. The compile
// turns counter-clockwise when the keyword holds an 's' anywhere, and takes
// the first of the digits 1 to 6 that it holds.
void LineParser::warn_curve_keyword(const std::string& keyword) {
  const std::string lower = to_lower_1252(keyword);
  const std::size_t at = lower.find("curva");
  if (at == std::string::npos) return;
  const std::size_t after = at + 5;
  const std::string shown = "'" + quoted_field(keyword) + "'";
  if (after >= lower.size() || (lower[after] != 's' && lower[after] != 'd')) {
    const bool counter_clockwise = contains_ignoring_case(keyword, "s");
    sink_.report(file_.warning_at(
        file_.record_start() + std::min(after, keyword.size()), WarningRule::kCurveSide,
        shown + " has no side letter after 'curva': the compile turns it " +
            (counter_clockwise ? "counter-clockwise, as an 's' curve" : "clockwise, as a 'd' curve") +
            "; write 's' or 'd' right after 'curva'"));
  }
  const std::size_t digits = keyword.find_first_of("0123456789", after);
  if (digits == std::string::npos) return;
  std::size_t digits_end = keyword.find_first_not_of("0123456789", digits);
  if (digits_end == std::string::npos) digits_end = keyword.size();
  if (digits_end - digits < 2) return;
  const std::string number = keyword.substr(digits, digits_end - digits);
  std::size_t taken = 0;
  while (taken < 6 && keyword.find(static_cast<char>('1' + taken)) == std::string::npos) ++taken;
  if (taken == 6) return;
  std::string message = shown + " holds the number " + number + " where one radius digit belongs: the compile takes " +
                        "the digit " + std::to_string(taken + 1) + ", a radius of " +
                        std::to_string(kCurveRadii[taken]) + " m";
  // A number of metres: the digit whose radius is nearest, by ratio.
  const double metres = number.size() <= 9 ? std::stod(number) : 0;
  if (metres >= 200 && metres <= 20000) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < kCurveRadii.size(); ++i) {
      const auto off = [&](std::size_t k) { return std::abs(std::log(metres / static_cast<double>(kCurveRadii[k]))); };
      if (off(i) < off(nearest)) nearest = i;
    }
    message += "; for a radius of about " + number + " m write '" + keyword.substr(0, digits) +
               std::to_string(nearest + 1) + keyword.substr(digits_end) + "' (" + std::to_string(kCurveRadii[nearest]) +
               " m)";
  } else {
    message += "; write one digit 1 to 6";
  }
  sink_.report(file_.warning_at(file_.record_start() + digits, WarningRule::kCurveRadius, std::move(message)));
}

Flow LineParser::read_mountain() {
  std::int32_t inizio = read_int32();
  std::int32_t fine = read_int32();
  std::int32_t tipo = read_int32();
  if (const auto refused = refuse_position(inizio)) return *refused;
  const std::int32_t count = model_.tunnel_count;
  if (fine <= inizio) {
    sink_.report(file_.warning_at(file_.field_offset(1), WarningRule::kReversedStretch,
                                  "end " + std::to_string(fine) + " is not after start " + std::to_string(inizio) +
                                      ": the stretch covers no cell of the route; were start and end swapped?"));
  } else if (count >= 1 && count < kTunnelSlots && inizio < model_.tunnel_ends[static_cast<std::size_t>(count)]) {
    sink_.report(file_.warning_at(
        file_.field_offset(0), WarningRule::kOverlappingStretch,
        "this stretch starts at " + std::to_string(inizio) + " m, before the end of the stretch on line " +
            std::to_string(file_.line_of(previous_tunnel_record_)) + " (" +
            std::to_string(model_.tunnel_ends[static_cast<std::size_t>(count)]) +
            " m): the compile stores it as tunnel type 3, as for a stretch that starts 150 m or less after the "
            "previous one's end, over any cells the two share"));
  }
  const std::int32_t written_type = tipo;
  memo_montagna(inizio, fine, tipo);
  previous_tunnel_record_ = file_.record_start();
  if (!documented_tunnel_type(written_type)) {
    std::string message = "type " + std::to_string(written_type) +
                          " is not one of 1, 2, 3 or 11, 12, 13: the compile stores tunnel type " +
                          std::to_string(low_bits<std::uint8_t>(tipo)) + (written_type > 10 ? " with markers" : "");
    if (written_type >= 10 && written_type <= 99) {
      const std::int32_t swapped = (written_type % 10) * 10 + written_type / 10;
      if (documented_tunnel_type(swapped)) message += "; with its digits swapped it is " + std::to_string(swapped);
    }
    sink_.report(file_.warning_at(file_.field_offset(2), WarningRule::kTunnelType, std::move(message)));
  }
  return Flow::kNext;
}

Flow LineParser::read_speed_boards() {
  const std::int32_t posizione = read_int32();
  std::int32_t vas = read_int32();
  std::int32_t vbs = read_int32();
  std::int32_t vcs = read_int32();
  std::int32_t strisces = read_int32();
  std::int32_t vad = read_int32();
  std::int32_t vbd = read_int32();
  std::int32_t vcd = read_int32();
  std::int32_t strisced = read_int32();
  if (const auto refused = refuse_position(posizione)) return *refused;
  if (!memo_indicatori_v_max(posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced)) {
    const std::int64_t cell = board_cell(posizione);
    return context_.fail(file_, ErrorKind::kSpeedBoardsCellTaken, posizione, 0,
                "the cell of these maximum-speed boards at " + std::to_string(posizione) + " m (cell " +
                    std::to_string(cell) + ") is already taken",
                Flow::kEndCall, context_.holder_note(cell));
  }
  context_.speed_boards.push_back(
      {posizione, board_cell(posizione), {vas, vbs, vcs, vad, vbd, vcd}, file_.field_offset(0)});
  // Above 9 a count runs into the other board's digit: out-of-range tells it.
  const struct {
    std::size_t field;
    std::int32_t stripes;
    const char* board;
  } counts[] = {{4, strisces, "s"}, {8, strisced, "d"}};
  for (const auto& [field, stripes, board] : counts) {
    if (stripes <= kMostStripes || stripes > 9) continue;
    sink_.report(file_.warning_at(file_.field_offset(field), WarningRule::kBoardStripes,
                                  std::to_string(stripes) + " stripes on the " + board +
                                      " board: a board draws 0, 1 or 2; the compile stores " +
                                      std::to_string(stripes) + " as written, a board the format does not draw"));
  }
  return Flow::kNext;
}

// The board's text runs to the line end and takes the keyword field's place.
// Texts fill the scenario table from entry 80 downward; entry 0 is never used.
Flow LineParser::read_indication_board() {
  const std::int32_t p = read_int32();
  model_.field_text = file_.text();
  if (const auto refused = refuse_position(p)) return *refused;
  RouteCell& cell = cell_in_bounds(board_cell(p), "an indication board before the start of the route");
  if (!is_free(cell)) {
    return context_.fail(file_, ErrorKind::kIndicationBoardCellTaken, p, 0,
                "the cell of this indication board at " + std::to_string(p) + " m (cell " +
                    std::to_string(board_cell(p)) + ") is already taken",
                Flow::kEndCall, context_.holder_note(board_cell(p)));
  }
  const std::int32_t entry = model_.next_board_entry;
  if (entry < 1)
    throw ReadingFailure("more than 80 indication boards: the scenario table has no room for this text", 1);
  context_.hold(board_cell(p), file_);
  cell.kind = kIndicationBoard;
  cell.param1 = low_bits<std::int16_t>(entry);
  model_.scenario_table[static_cast<std::size_t>(entry)].text = model_.field_text;
  model_.next_board_entry = entry - 1;
  return Flow::kNext;
}

RouteCell& LineParser::cell_in_bounds(std::int64_t index, const char* what) {
  if (!model_.cell_in_route(index)) throw ReadingFailure(what, 0);
  return model_.cell(index);
}

// Each gradient holds from its own cell up to the next record's cell. A
// record past cell 0 always lays down at least one cell, even when the fill
// position has already reached its cell.
void LineParser::gradient_step(std::int32_t p, std::int32_t g) {
  const std::int64_t n = round_div(p, kCellLength);
  if (n > 0) lay_gradients_until(n);
  previous_gradient_ = g;
}

// Lays at least one cell, then every cell before end.
void LineParser::lay_gradients_until(std::int64_t end) {
  run_profile_until(model_, gradient_fill_position_, end, &RouteCell::gradient, [this] { lay_previous_gradient(); });
}

// Writes cell by cell: the first cell beyond the route fails the reading.
void LineParser::lay_previous_gradient() {
  RouteCell& cell = cell_in_bounds(gradient_fill_position_, "a gradient beyond the end of the route");
  cell.gradient = low_bits<std::uint8_t>(std::int64_t{previous_gradient_} + 100);
  ++gradient_fill_position_;
}

// The last gradient runs on to three cells before the end of the route.
void LineParser::complete_gradient_profile() { lay_gradients_until(std::int64_t{model_.last_cell} - 2); }

void LineParser::memo_montagna(std::int32_t& inizio, std::int32_t& fine, std::int32_t& tipo) {
  if (model_.tunnel_count >= kTunnelSlots - 1) throw ReadingFailure("more than 80 mountain stretches", 0);
  const std::int64_t first = round_div(inizio, kCellLength);
  // A stretch running past the end of the route is cut at its last cell.
  const std::int64_t last =
      std::min<std::int64_t>(round_div(std::int64_t{fine} - kCellLength, kCellLength), model_.last_cell);
  if (first <= last) cell_in_bounds(first, "a mountain stretch before the start of the route");
  const bool markers = tipo > 10;
  if (markers) tipo -= 10;
  const std::int32_t m = ++model_.tunnel_count;
  model_.tunnel_starts[static_cast<std::size_t>(m)] = inizio;
  model_.tunnel_ends[static_cast<std::size_t>(m)] = fine;
  if (m > 1) {
    const std::int64_t gap = std::int64_t{model_.tunnel_starts[static_cast<std::size_t>(m)]} -
                             model_.tunnel_ends[static_cast<std::size_t>(m - 1)];
    if (gap <= kJoinedStretchGap) tipo = kJoinedStretchType;
  }
  fill_tunnel(first, last, tipo, markers);
}

// Writes the stretch type into its cells; with markers, every fourth cell
// counted from the first gets a tunnel marker where no object stands.
void LineParser::fill_tunnel(std::int64_t first, std::int64_t last, std::int32_t tipo, bool markers) {
  std::int64_t count = 1;
  for (std::int64_t index = first; index <= last; ++index, ++count) {
    RouteCell& cell = model_.cell(index);
    cell.tunnel = low_bits<std::uint8_t>(tipo);
    if (markers && count % 4 == 0 && cell.kind == kNoObject) cell.kind = kTunnelMarker;
  }
}

// Bounds and value ranges are checked before the cell is looked at, and the
// cell before anything is written, so a refused board writes nothing.
bool LineParser::memo_indicatori_v_max(std::int32_t posizione, std::int32_t& vas, std::int32_t& vbs,
                                       std::int32_t& vcs, std::int32_t& strisces, std::int32_t& vad,
                                       std::int32_t& vbd, std::int32_t& vcd, std::int32_t& strisced) {
  RouteCell& cell = cell_in_bounds(board_cell(posizione), "a speed board before the start of the route");
  const std::int16_t speeds_a = packed_speeds(vas, vad);
  const std::int16_t speeds_b = packed_speeds(vbs, vbd);
  const std::int16_t speeds_c = packed_speeds(vcs, vcd);
  if (!is_free(cell)) return false;
  context_.hold(board_cell(posizione), file_);
  cell.kind = kSpeedBoards;
  cell.param1 = speeds_a;
  cell.param2 = speeds_b;
  cell.param3 = speeds_c;
  cell.param4 = low_bits<std::int16_t>(std::int64_t{strisces} * 10 + strisced);
  return true;
}

// The ending after the last record or kBeyondRoute: the file goes, the last
// gradient runs on, the plan runs straight to its end.
Flow LineParser::finish_reading() {
  file_.close_and_delete();
  complete_gradient_profile();
  if (model_.full_compile != 0 && model_.track_plan.started()) finish_track_plan(model_.track_plan);
  return Flow::kNext;
}


}  // namespace compiler
