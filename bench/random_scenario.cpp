/*
 * Builds a line description and a train description from a seed, drawing every number from one
 * seeded Generator, so the text depends only on the seed and the Writers choice, and each draw's
 * order matters. The shared taken vector of route cells keeps boards, signals, slowdowns and
 * lowering records off one another's cells, except where a small forced chance lets a record land
 * on a taken cell. Stations are composed first but written later, and their stop cells are taken
 * only after the overlapping-mode records. With Writers::kOverlapping, tunnel stretches may touch
 * or overlap, and boards and signals are aimed at tunnel markers, stop cells and signal cells.
 */
#include "bench/random_scenario.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace bench {
namespace {

// round_div of the compile: to the nearest, halves to even.
std::int64_t nearest_cell(std::int64_t metres) {
  // % truncates toward zero, so a negative remainder is brought into 0..49 by borrowing a cell:
  // -30 gives q = -1, r = 20.
  std::int64_t q = metres / 50;
  std::int64_t r = metres % 50;
  if (r < 0) {
    r += 50;
    --q;
  }
  // Rounds up past the half and, on an exact half, only from an odd quotient: 75 gives 2, 25 gives
  // 0, 1240 gives 25.
  if (2 * r > 50 || (2 * r == 50 && q % 2 != 0)) ++q;
  return q;
}

class Generator {
 public:
  // A fixed seed gives the same sequence on the same standard library; adding or reordering one
  // draw changes everything drawn after it.
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  std::int64_t between(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }
  // chance(0) never succeeds, yet it still draws a number.
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    // The list must not be empty; the callers check stops and marker_cells first.
    return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
  }
  // A position near metres: on the grid, on a half, or anywhere in the cell.
  std::int64_t near(std::int64_t metres) {
    // Three of the four cases keep the given position: 1234 becomes 1200 or 1225 a quarter of the
    // time each, and stays 1234 half the time.
    switch (between(0, 3)) {
      case 0: return metres - metres % 50;
      case 1: return metres - metres % 50 + 25;
      default: return metres;
    }
  }

 private:
  std::mt19937_64 random_;
};

void add_line(std::string& text, const std::string& line) {
  text += line;
  text += "\r\n";
}

std::string record(const std::string& keyword, std::initializer_list<std::int64_t> values) {
  std::string line = keyword;
  // Takes only numbers, so records with empty fields are written as whole strings.
  for (const std::int64_t value : values) line += ",  " + std::to_string(value);
  return line;
}

const std::vector<std::string> kNames = {"ALVERA", "S. QUIRICO", "P.M. NODO", "BIVIO-NORD", "FORNACI ALTE",
                                          "LA PIANA ", "CAPO TRONCO"};
const std::vector<std::string> kBoardTexts = {"(GALLERIA )(MONTE)(Km 1+100)", "(VIADOTTO)(ROSSO   )",
                                               "(GALLERIA)(PASSO)", "LIMITE"};

}  // namespace

GeneratedScenario random_scenario(std::uint64_t seed, Writers writers) {
  const bool overlapping = writers == Writers::kOverlapping;
  Generator g(seed);
  GeneratedScenario scenario;
  std::string& line = scenario.line_description;
  std::string& train = scenario.train_description;

  const std::int64_t length = g.between(2000, 40000);
  // The records run about 7000 m past the line's length: a 2000 m line gives last_cell 180 and
  // last_position 8900.
  const std::int64_t last_cell = nearest_cell(length + 7000);
  // The last position a record may take, and the cells objects hold.
  const std::int64_t last_position = 50 * last_cell - 100;
  std::vector<bool> taken(static_cast<std::size_t>(last_cell + 1), false);
  // Cells 0 and 1 and cells past last_cell are never free, while take ignores cells out of range.
  const auto free_cell = [&](std::int64_t cell) {
    return cell >= 2 && cell <= last_cell && !taken[static_cast<std::size_t>(cell)];
  };
  const auto take = [&](std::int64_t cell) {
    if (cell >= 0 && cell <= last_cell) taken[static_cast<std::size_t>(cell)] = true;
  };

  add_line(line, "[generale]");
  add_line(line, record("lunghezza percorso", {length}));
  const char* chainage[] = {"uno", "due", "tre"};
  for (const char* which : chainage) {
    if (g.chance(60)) {
      add_line(line, record(std::string("progressiva chilometrica ") + which, {0, 0, 0}));
    } else {
      add_line(line, record(std::string("progressiva chilometrica ") + which,
                            {50 * g.between(1, 400), 50 * g.between(0, 400), g.between(0, 1)}));
    }
  }
  add_line(line, record("sfondo uno", {g.between(0, 3)}));
  add_line(line, record("sfondo due", {g.between(0, 3)}));
  add_line(line, record("sfondo tre", {g.between(0, 3)}));
  const std::int64_t repetition_end = g.chance(20) ? 0 : 50 * g.between(1, length / 50);
  add_line(line, record(g.chance(50) ? "ripetizione segnali 4 codici" : "ripetizione segnali 9 codici",
                        {50 * g.between(0, 20), repetition_end}));

  add_line(line, "[curve]");
  // p += n adds the length before the loop header adds a gap of 1 to 900 m, so curves never
  // overlap.
  for (std::int64_t p = g.between(0, 800); p < last_position; p += g.between(1, 900)) {
    const std::int64_t n = g.between(20, 900);
    add_line(line, record(std::string("curva") + (g.chance(50) ? "s" : "d") + std::to_string(g.between(1, 6)),
                          {p, n}));
    p += n;
  }
  add_line(line, "[pendenze]");
  if (g.chance(80)) add_line(line, record("pendenza", {0, g.between(-30, 30)}));
  // One gap in ten is only 1 to 30 m, which puts gradient changes within one cell of each other.
  for (std::int64_t p = g.between(1, 600); p < last_position; p += g.chance(10) ? g.between(1, 30) : g.between(50, 900)) {
    add_line(line, record("pendenza", {p, g.between(-30, 30)}));
  }

  add_line(line, "[montagne]");
  const std::vector<std::int64_t> kTypes = {1, 2, 3, 11, 12, 13};
  int stretches = 0;
  // The cells where the stretches write tunnel markers (a later stretch
  // over an earlier one may cover some of them with its own type).
  std::vector<std::int64_t> marker_cells;
  for (std::int64_t p = g.between(100, 2000); p < last_position && stretches < 60; ++stretches) {
    const std::int64_t end = p + g.between(40, 2500);
    const std::int64_t type = g.pick(kTypes);
    add_line(line, record("montagna", {p, end, type}));
    if (overlapping && type > 10) {
      // p = 1000, end = 1300 gives only cell 23: three after cell 20, with the limit at cell 25.
      for (std::int64_t cell = nearest_cell(p) + 3; cell <= nearest_cell(end - 50); cell += 4) {
        marker_cells.push_back(cell);
      }
    }
    if (overlapping && g.chance(40)) {
      // Touching or overlapping the next one.
      p = std::max<std::int64_t>(0, end - g.between(-150, 400));
    } else {
      p = end + (g.chance(30) ? g.between(0, 200) : g.between(200, 3000));
    }
  }
  // A position whose board or signal cell (one after the position's) is a
  // tunnel marker, when there is one.
  const auto on_marker = [&](std::int64_t at) {
    // With apart writers, or with no markers, || stops before chance, so no number is drawn.
    if (!overlapping || marker_cells.empty() || !g.chance(30)) return at;
    // Within 20 m of (m - 1) * 50, at + 50 rounds to cell m: m = 23 gives at in 1080..1120.
    return (g.pick(marker_cells) - 1) * 50 + g.between(-20, 20);
  };

  add_line(line, "[cartelli]");
  std::vector<std::int64_t> boards;
  for (std::int64_t p = g.between(100, 1500); p < last_position; p += g.between(300, 3000)) {
    const std::int64_t at = on_marker(g.near(p));
    const std::int64_t cell = nearest_cell(at + 50);
    // A board on a taken cell is dropped, but its position has already been drawn.
    if (!free_cell(cell)) continue;
    take(cell);
    const std::int64_t a = 5 * g.between(6, 36);
    const std::int64_t stripes = g.between(0, 2);
    if (g.chance(50)) {
      // The second speed set is written as empty fields.
      add_line(line, "indicatori_vmax,  " + std::to_string(at) + ",  " + std::to_string(a) + ",  " +
                         std::to_string(a + 10) + ",  " + std::to_string(a + 15) + ",  " + std::to_string(stripes) +
                         ",  ,  ,  ,  0");
    } else {
      add_line(line, record("indicatori_vmax", {at, a, a + 10, a + 15, stripes, a - 5 * g.between(0, 2), a + 5,
                                                a + 15, g.between(0, 2)}));
    }
  }
  add_line(line, "[indicazioni]");
  for (int i = 0, count = static_cast<int>(g.between(0, 4)); i < count; ++i) {
    const std::int64_t at = on_marker(g.near(g.between(100, last_position)));
    const std::int64_t cell = nearest_cell(at + 50);
    if (!free_cell(cell)) continue;
    take(cell);
    add_line(line, "cartello_indicatore,  " + std::to_string(at) + ",   " + g.pick(kBoardTexts));
  }
  add_line(line, "[fine]");

  add_line(train, "[generale]");
  add_line(train, record("numero vetture", {g.between(1, 20)}));
  add_line(train, record("percentuale massa frenata", {g.between(60, 160)}));
  add_line(train, record("sabbia", {g.between(0, 500)}));
  add_line(train, "orologio,    " + std::to_string(g.between(0, 23)) + "  " + std::to_string(g.between(0, 59)) +
                      "  " + std::to_string(g.between(0, 59)));
  add_line(train, "[aderenze]");
  add_line(train, record("aderenza", {0, g.between(60, 120)}));
  for (std::int64_t p = g.between(200, 5000); p < last_position; p += g.between(500, 8000)) {
    add_line(train, record("aderenza", {p, g.between(60, 120)}));
  }
  add_line(train, "[vel_limite]");
  add_line(train, record("velocita", {0, 5 * g.between(6, 36)}));
  for (std::int64_t p = g.between(200, 3000); p < last_position; p += g.between(100, 5000)) {
    // One speed in twenty gets 2 added, which takes it off the multiples of 5.
    add_line(train, record("velocita", {g.near(p), 5 * g.between(6, 36) + (g.chance(5) ? 2 : 0)}));
  }

  // The records that the writers meet: the stations' stop cells, and the
  // cells of the signals written so far.
  struct Stop {
    std::int64_t cell;
  };
  std::vector<Stop> stops;
  std::vector<std::int64_t> signal_cells;
  const auto signal_record = [&](std::int64_t at) {
    const std::int64_t sx = g.between(0, 2);
    // The braced list is evaluated left to right, so the draws keep their order; 0 is twice as
    // likely as any other value in the last field.
    return record("segnale", {at, sx, g.between(0, 9), g.between(0, 9), g.between(0, 9), g.between(0, 1),
                              g.between(0, 2), g.between(0, 9), g.between(0, 9), g.between(0, 9),
                              g.pick(std::vector<std::int64_t>{0, 0, 50, 101, 215, 300})});
  };
  // A slowdown at `at` of length l when its cells are free (or, now and
  // then, when they are not: the reading then stops there).
  const auto slowdown = [&](std::string& text, std::int64_t at, std::int64_t l, int forced_percent) {
    // For at = 3000 and l = 500: start 61, end 71, warning 37, approach boards 36 down to 33.
    const std::int64_t start = nearest_cell(at + 50);
    const std::int64_t end = nearest_cell(at + l + 50);
    const std::int64_t warning = nearest_cell(at - 1150);
    const std::int64_t first_board = nearest_cell(at - 1200);
    // At 1500 m or less the warning cell would be 7 or lower, so no warning and no markers are set
    // there.
    const bool warned = at > 1500;
    const bool approach = warned && g.chance(60);
    bool room = free_cell(start) && free_cell(end) && (!warned || free_cell(warning));
    for (int i = 0; approach && i < 4; ++i) room = room && free_cell(first_board - i);
    // The forced chance is drawn only when room is lacking; forced records still take their cells.
    if (!room && !g.chance(forced_percent)) return false;
    take(start);
    take(end);
    if (warned) take(warning);
    for (int i = 0; approach && i < 4; ++i) take(first_board - i);
    add_line(text, record("rallentamento", {at, g.pick(std::vector<std::int64_t>{30, 60, 90, 110, 120}), l,
                                            g.between(0, 5), approach ? 1 : 0,
                                            g.chance(50) ? 0 : 5 * g.between(1, 10)}));
    return true;
  };

  // Stations first in the cells: their stop cells overwrite whatever stands.
  std::string station_lines;
  const std::vector<std::int64_t> kKinds = {2, 4, 5, 6, 7, 8, 12, 12, 12, 24, 25, 28};
  std::int64_t previous_end = -100000;
  int stations = 0;
  // stations also counts skipped tries, so at most 40 are tried.
  for (std::int64_t p = 50 * g.between(0, 60); p + 800 <= 50 * last_cell && stations < 40; ++stations) {
    const std::int64_t kind = g.pick(kKinds);
    const std::int64_t l = 100 * g.between(2, 10);
    const bool extended = g.chance(50);
    std::int64_t start = p - l / 2;
    std::int64_t end = p + l / 2 + (extended ? 50 : 0);
    if (kind == 5 || kind == 6) {
      start = p - l;
      end = p + 150;
    } else if (kind == 7 || kind == 8) {
      start = p - l;
      end = p + l;
    }
    // Keeps 350 m between stations; a refused one moves p on 500 m.
    if (start - 350 < previous_end || (kind < 25 && end <= 100)) {
      p += 500;
      continue;
    }
    previous_end = end;
    // A centred station at p = 5000 with l = 400 ends at 5200, giving stop cell 103.
    if (kind < 25) stops.push_back({nearest_cell(end - 50)});
    const bool timed = g.chance(30);
    add_line(station_lines, "stazione,  " + std::to_string(p) + ",  " + std::to_string(kind) + ",  " +
                                std::to_string(l) + ",  " + std::to_string(g.between(0, 3)) + ", " +
                                std::to_string(g.between(0, 9)) + ", " + (extended ? "1" : "0") + ",  1," +
                                std::to_string(g.between(0, 2)) + ",0,  4,1,1,    " + std::to_string(g.between(0, 1)) +
                                ",   " +
                                (timed ? std::to_string(g.between(5, 22)) + ", " + std::to_string(g.between(0, 59)) +
                                             ", 0"
                                       : std::string("0, 0, 0")) +
                                ", " + g.pick(kNames));
    p = end + 350 + 50 * g.between(0, 80) + l / 2;
  }
  if (overlapping) {
    // Records before the stations, on their stop cells and next to them: the
    // stations write over them.
    std::string early_signals;
    add_line(train, "[rallentamenti]");
    for (const Stop& stop : stops) {
      const std::int64_t stop_at = (stop.cell - 1) * 50;
      // Three cases place a signal, three place a slowdown and one places a lowering record; the
      // other three place nothing.
      switch (g.between(0, 9)) {
        case 0:
        case 1:
        case 2: {
          const std::int64_t at = stop_at + 50 * g.pick(std::vector<std::int64_t>{0, 0, 1, 2, 3, 4, 6}) +
                                  g.between(-20, 20);
          const std::int64_t cell = nearest_cell(at + 50);
          if (cell < 8 || !free_cell(cell)) break;
          take(cell);
          signal_cells.push_back(cell);
          add_line(early_signals, signal_record(at));
          break;
        }
        case 3: slowdown(train, stop_at + g.between(-20, 20), g.between(0, 1500), 0); break;
        case 4: {
          const std::int64_t l = g.between(100, 1500);
          slowdown(train, stop_at - l, l, 0);
          break;
        }
        // Starting 1200 m after the stop puts the warning at stop_at + 50, which is on the stop
        // cell, and the first approach board on the cell before it.
        case 5: slowdown(train, stop_at + 1200, g.between(100, 1500), 0); break;
        case 6:
          if (free_cell(stop.cell)) {
            take(stop.cell);
            add_line(train, record("abbattimento", {stop.cell * 50, g.pick(std::vector<std::int64_t>{0, 90, 250})}));
          }
          break;
        default: break;
      }
    }
    add_line(train, "[segnali]");
    train += early_signals;
  }
  // Taken only now, so the overlapping-mode records above could use the stop cells, while every
  // record written below avoids them.
  for (const Stop& stop : stops) take(stop.cell);
  add_line(train, "[stazioni]");
  train += station_lines;

  add_line(train, "[rallentamenti]");
  for (std::int64_t x = g.between(300, 4000); x < last_position - 2000; x += g.between(1500, 9000)) {
    const std::int64_t at = g.near(x);
    const std::int64_t l = g.chance(10) ? g.between(0, 40) : g.between(100, 1500);
    // The second slowdown starts 50 m to l after the first (50 when l is shorter) and is forced 5
    // times in 100.
    if (slowdown(train, at, l, 3) && overlapping && g.chance(30)) {
      // One more that starts inside this one.
      slowdown(train, at + g.between(50, std::max<std::int64_t>(50, l)), g.between(0, 800), 5);
    }
  }
  for (int i = 0, count = static_cast<int>(g.between(0, 6)); i < count; ++i) {
    const std::int64_t at = g.near(g.between(100, last_position));
    // Lowering records take the cell of their own position, not the cell after it.
    const std::int64_t cell = nearest_cell(at);
    if (!free_cell(cell)) continue;
    take(cell);
    add_line(train, record("abbattimento", {at, g.pick(std::vector<std::int64_t>{0, -5, 90, 150, 180, 250})}));
  }

  add_line(train, "[segnali]");
  for (std::int64_t p = g.between(400, 1500); p < last_position; p += g.between(300, 2500)) {
    std::int64_t at = g.near(p);
    if (overlapping && g.chance(40)) {
      // A few cells after a station's stop cell or another signal: the
      // approach markers fall on theirs.
      const bool after_stop = !stops.empty() && (signal_cells.empty() || g.chance(50));
      if (after_stop || !signal_cells.empty()) {
        const std::int64_t target = after_stop ? g.pick(stops).cell : g.pick(signal_cells);
        // With k from 1 to 8, the signal cell lands k cells past the target: target 103 with k = 2
        // gives at in 5180..5220, cell 105.
        at = (target + g.between(1, 8) - 1) * 50 + g.between(-20, 20);
      }
    }
    at = on_marker(at);
    const std::int64_t cell = nearest_cell(at + 50);
    // Cells below 8 are always refused; a taken cell is accepted 2 times in 100, and that chance
    // is drawn only then.
    if (cell < 8 || (!free_cell(cell) && !g.chance(2))) continue;
    take(cell);
    signal_cells.push_back(cell);
    add_line(train, signal_record(at));
  }
  add_line(train, "[codici]");
  add_line(train, "[fine]");
  return scenario;
}

}  // namespace bench
