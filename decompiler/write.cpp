// The records as text, in the sections of the format and the layout that
// the formatter of description files gives: each number after its comma right-aligned in 8
// characters for a field in metres and 4 for the others, a text after one
// blank.

#include <string>
#include <vector>

#include "decompiler/records.h"
#include "reading/records.h"
#include "scenario/description_header.h"

namespace decompiler {
namespace {

using compiler::RecordId;

// Gathers the text one line at a time, ending each with CR LF; take moves the whole buffer out, so
// it is called once, after the last line.
class Text {
 public:
  void line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

// One record line: the keyword, then each field after its comma.
class Record {
 public:
  // Keeps a reference to the spec of the record id so that padded can look up each field's unit;
  // field_ counts the fields written so far, text fields included, so the spec stays in step with
  // the columns.
  Record(RecordId id, std::string keyword) : spec_(compiler::record_spec(id)), line_(std::move(keyword)) {}
  Record& number(std::int64_t value) { return padded(std::to_string(value)); }
  // An empty numeric field (reads as 0): only blanks.
  Record& empty() { return padded(""); }
  // A text field gets a single blank after its comma and no padding; when written_text finds no
  // quoting that gives it back, the text goes out as it stands.
  Record& text(std::string_view value) {
    line_ += ", ";
    line_ += written_text(value).value_or(std::string(value));
    ++field_;
    return *this;
  }
  const std::string& line() const { return line_; }

 private:
  // Right-aligns a number in 8 characters for a field the spec gives in metres, 4 otherwise, and 4
  // for any field past the spec's list: 1050 in metres gives ",    1050". A value at least as wide
  // as its column keeps one blank: 123456 at width 4 gives ", 123456".
  Record& padded(const std::string& value) {
    const bool metres = field_ < spec_.fields.size() && spec_.fields[field_].unit == "m";
    const std::size_t width = metres ? 8 : 4;
    line_ += ',';
    line_.append(width > value.size() ? width - value.size() : 1, ' ');
    line_ += value;
    ++field_;
    return *this;
  }
  const compiler::RecordSpec& spec_;
  std::string line_;
  std::size_t field_ = 0;
};

void add(Text& text, const Record& record) { text.line(record.line()); }

// The three columns of a chainage record, all three chainages sharing one layout under different
// ids and keywords.
void chainage(Text& text, RecordId id, const char* keyword, const Chainage& c) {
  add(text, Record(id, keyword).number(c.position).number(c.value).number(c.flag));
}

void signal(Text& text, const Signal& s) {
  add(text, Record(RecordId::kSignal, "segnale")
                .number(s.posizione)
                .number(s.sx)
                .number(s.s1)
                .number(s.s2)
                .number(s.s3)
                .number(s.rapp)
                .number(s.dx)
                .number(s.d1)
                .number(s.d2)
                .number(s.d3)
                .number(s.tempo));
}

void slowdown(Text& text, const Slowdown& s) {
  add(text, Record(RecordId::kSlowdown, "rallentamento")
                .number(s.x)
                .number(s.v)
                .number(s.l)
                .number(s.f_tt)
                .number(s.f_ta)
                .number(s.d_v));
}

// Sixteen numeric columns, then the name as text, for the 17 columns of a station record.
void station(Text& text, const Station& s) {
  add(text, Record(RecordId::kStation, "stazione")
                .number(s.position)
                .number(s.kind)
                .number(s.length)
                .number(s.flag)
                .number(s.column5)
                .number(s.extension)
                .number(s.word1)
                .number(s.word2)
                .number(s.byte1)
                .number(s.word3)
                .number(s.word4)
                .number(s.word5)
                .number(s.byte2)
                .number(s.hours)
                .number(s.minutes)
                .number(s.seconds)
                .text(s.name));
}

}  // namespace

// Quotes a text that would not read back as written: empty, starting with a blank, tab or double
// quote, or holding a comma, CR or LF. "Roma, Termini" becomes "\"Roma, Termini\"". A text that
// needs quotes and itself holds a double quote has no way, so the result is none.
std::optional<std::string> written_text(std::string_view text) {
  const bool quoted = text.empty() || text.front() == ' ' || text.front() == '\t' || text.front() == '"' ||
                      text.find_first_of(",\r\n") != std::string_view::npos;
  if (!quoted) return std::string(text);
  if (text.find('"') != std::string_view::npos) return std::nullopt;
  return "\"" + std::string(text) + "\"";
}

// Writes every section heading in a fixed order, even when its list of records is empty.
std::string write_line_text(const LineRecords& line, std::string_view written_by) {
  Text text;
  text.line("[generale]");
  const LineGeneral& g = line.general;
  add(text, Record(RecordId::kLineLength, "lunghezza percorso").number(g.length));
  chainage(text, RecordId::kChainageUno, "progressiva chilometrica uno", g.uno);
  chainage(text, RecordId::kChainageDue, "progressiva chilometrica due", g.due);
  chainage(text, RecordId::kChainageTre, "progressiva chilometrica tre", g.tre);
  add(text, Record(RecordId::kBackgroundUno, "sfondo uno").number(g.background_uno));
  add(text, Record(RecordId::kBackgroundDue, "sfondo due").number(g.background_due));
  add(text, Record(RecordId::kBackgroundTre, "sfondo tre").number(g.background_tre));
  // The repetition code is part of the keyword: code 9 gives "ripetizione segnali 9 codici".
  add(text, Record(RecordId::kSignalRepetition,
                   "ripetizione segnali " + std::to_string(g.repetition_code) + " codici")
                .number(g.repetition_start)
                .number(g.repetition_end));
  text.line("[curve]");
  for (const Curve& c : line.curves) {
    // The keyword carries the direction and the digit: clockwise with digit '2' gives "curvad2",
    // counter-clockwise gives "curvas2".
    add(text, Record(RecordId::kCurve, std::string("curva") + (c.clockwise ? "d" : "s") + c.digit)
                  .number(c.position)
                  .number(c.length));
  }
  text.line("[pendenze]");
  for (const ProfileStep& step : line.gradients) {
    // The position is the cell's start in metres and the stored byte is offset by 100: cell 22
    // with byte 103 gives 1100 and 3, and byte 95 gives -5.
    add(text, Record(RecordId::kGradient, "pendenza").number(step.cell * 50).number(std::int64_t{step.stored} - 100));
  }
  text.line("[montagne]");
  for (const Stretch& s : line.stretches) {
    add(text, Record(RecordId::kMountain, "montagna").number(s.inizio).number(s.fine).number(s.tipo));
  }
  text.line("[cartelli]");
  for (const SpeedBoards& b : line.speed_boards) {
    Record record(RecordId::kSpeedBoards, "indicatori_vmax");
    record.number(b.posizione).number(b.s[0]).number(b.s[1]).number(b.s[2]).number(b.strisces);
    // Without d speeds the three columns are left blank, which read as 0; strisced still follows
    // them.
    for (const std::int32_t d : b.d) {
      if (b.with_d) {
        record.number(d);
      } else {
        record.empty();
      }
    }
    add(text, record.number(b.strisced));
  }
  text.line("[indicazioni]");
  for (const IndicationBoard& b : line.indication_boards) {
    add(text, Record(RecordId::kIndicationBoard, "cartello_indicatore").number(b.position).text(b.text));
  }
  text.line("[fine]");
  return scenario::line_description_header(written_by) + text.take();
}

std::string write_train_text(const TrainRecords& train, std::string_view written_by) {
  Text text;
  text.line("[generale]");
  const TrainGeneral& g = train.general;
  add(text, Record(RecordId::kCars, "numero vetture").number(g.cars));
  add(text, Record(RecordId::kBrakedMass, "percentuale massa frenata").number(g.braked_mass));
  add(text, Record(RecordId::kSand, "sabbia").number(g.sand));
  add(text, Record(RecordId::kClock, "orologio").number(g.clock[0]).number(g.clock[1]).number(g.clock[2]));
  text.line("[aderenze]");
  for (const ProfileStep& step : train.adhesion) {
    // The adhesion byte is written unchanged, its position being the cell times 50.
    add(text, Record(RecordId::kAdhesion, "aderenza").number(step.cell * 50).number(step.stored));
  }
  text.line("[vel_limite]");
  for (const ProfileStep& step : train.speeds) {
    // The stored byte counts steps of 5: byte 24 at cell 10 gives position 500 and speed 120.
    add(text, Record(RecordId::kSpeedLimit, "velocita").number(step.cell * 50).number(std::int64_t{step.stored} * 5));
  }
  // The stations and signals in their order (the plain one: signals under
  // a station's stop cell or markers, the stations, the other signals).
  std::vector<Written> sequence = train.order;
  // Without an explicit order: the signals marked before_stations, then every station, then the
  // remaining signals, each group keeping its index order.
  if (sequence.empty()) {
    for (std::size_t i = 0; i < train.signals.size(); ++i) {
      if (train.signals[i].before_stations) sequence.push_back({false, i});
    }
    for (std::size_t k = 0; k < train.stations.size(); ++k) sequence.push_back({true, k});
    for (std::size_t i = 0; i < train.signals.size(); ++i) {
      if (!train.signals[i].before_stations) sequence.push_back({false, i});
    }
  }
  // Up to `prefix` in sections of their own, before the slowdowns.
  const auto in_sections = [&](std::size_t prefix) {
    for (std::size_t i = 0; i < prefix; ++i) {
      const Written& w = sequence[i];
      // A new heading opens whenever the kind changes from the previous entry: signal, station,
      // station, signal gives [segnali], [stazioni], [stazioni], [segnali] as three sections.
      if (i == 0 || sequence[i - 1].station != w.station) text.line(w.station ? "[stazioni]" : "[segnali]");
      if (w.station) {
        station(text, train.stations[w.index]);
      } else {
        signal(text, train.signals[w.index]);
      }
    }
  };
  // Writes only the slowdowns whose before_stations equals early, so the two calls together write
  // each one once.
  const auto slowdowns = [&](bool early) {
    for (const Slowdown& s : train.slowdowns) {
      if (s.before_stations == early) slowdown(text, s);
    }
  };
  const auto lowerings = [&] {
    for (const Lowering& l : train.lowerings) {
      add(text, Record(RecordId::kLowering, "abbattimento").number(l.position).number(l.value));
    }
  };
  if (train.last_station_last && !train.stations.empty()) {
    // The reading stops at the last station: everything else before it.
    std::erase_if(sequence, [&](const Written& w) { return w.station && w.index + 1 == train.stations.size(); });
    text.line("[rallentamenti]");
    slowdowns(true);
    slowdowns(false);
    lowerings();
    in_sections(sequence.size());
    text.line("[stazioni]");
    station(text, train.stations.back());
  } else {
    // Slowdowns with a cell under a station's stop cell come before the
    // stations; the signals after the last station at the end.
    bool early = false;
    // The early [rallentamenti] section is opened only when at least one slowdown lies under a
    // stop cell.
    for (const Slowdown& s : train.slowdowns) early = early || s.before_stations;
    if (early) {
      text.line("[rallentamenti]");
      slowdowns(true);
    }
    // prefix ends just past the last station in the sequence: for signal, station, signal,
    // station, signal it is 4, and only the final signal goes in the closing [segnali] section.
    std::size_t prefix = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      if (sequence[i].station) prefix = i + 1;
    }
    // With no station in the sequence an empty [stazioni] heading is still written, and every
    // signal falls to the closing section.
    if (prefix == 0) text.line("[stazioni]");
    in_sections(prefix);
    text.line("[rallentamenti]");
    slowdowns(false);
    lowerings();
    // This heading is written even when no signal follows the last station.
    text.line("[segnali]");
    for (std::size_t i = prefix; i < sequence.size(); ++i) signal(text, train.signals[sequence[i].index]);
  }
  // The [codici] section is always written empty.
  text.line("[codici]");
  text.line("[fine]");
  return scenario::train_description_header(written_by) + text.take();
}

}  // namespace decompiler
