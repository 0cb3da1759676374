#pragma once
// The kinds of object a route cell holds, named once: the number the route
// file stores in a cell's kind byte, the name the dump, the pictures, the
// viewer and the decompiler show, and what a cell of the kind holds. The
// compile writes the numbers through the enumerators; every reader of a
// compiled route takes names from cell_kind_name().

#include <cstdint>
#include <span>
#include <string_view>

namespace compiler {

// The number each kind stores in RouteCell::kind.
enum CellKind : std::uint8_t {
  kNoObject = 0,
  kSignal = 1,
  kSlowdownEnd = 2,
  kSlowdownStart = 3,
  kSlowdownWarning = 4,
  kSlowdownApproach = 5,
  kSpeedBoards = 6,
  // 7, 8 and 9 are left out of the format: no record writes them.
  kStationStop = 10,
  kTunnelMarker = 11,
  kLoweringPoint = 12,
  kLoweringOther = 13,
  kIndicationBoard = 14,
};

struct CellKindRow {
  std::uint8_t number;
  std::string_view name;     // "slowdown start": the dump's kind_name
  std::string_view meaning;  // which record writes it and what param1 .. param5 hold
  bool written;              // a compile can leave it in a cell (false for 7, 8 and 9)
};

// One row per number from 0 to 14, in number order.
inline constexpr CellKindRow kCellKinds[] = {
    {kNoObject, "none", "no object; param1 .. param5 stay 0 (cell 1 carries the route's mark and code)", true},
    {kSignal, "signal",
     "a signal record: param1 .. param3 its packed aspect digits, param4 the tens digit and its packed group "
     "kinds, param5 a time",
     true},
    {kSlowdownEnd, "slowdown end", "where a slowdown ends: param1 its speed, param2 d_v, param3 f_tt", true},
    {kSlowdownStart, "slowdown start", "where a slowdown starts: param1 its speed, param2 d_v, param3 f_tt", true},
    {kSlowdownWarning, "slowdown warning board", "1200 m before a slowdown: param1 its speed, param2 d_v", true},
    {kSlowdownApproach, "slowdown approach board", "one of four before a slowdown's warning board: param1 1 .. 4",
     true},
    {kSpeedBoards, "maximum-speed boards", "param1 .. param3 the packed speeds, param4 the packed stripe counts",
     true},
    {7, "unused", "not used by the format", false},
    {8, "unused", "not used by the format", false},
    {9, "unused", "not used by the format", false},
    {kStationStop, "station stop", "the stop cell of a station: param1 its entry in the scenario table", true},
    {kTunnelMarker, "tunnel marker",
     "every fourth cell of a mountain stretch whose type is above 10; a free cell, as an empty one", true},
    {kLoweringPoint, "lowering point",
     "a lowering record with a value above 0, or one the post-pass adds (180): param1 the value", true},
    {kLoweringOther, "lowering record", "a lowering record with a value of 0 or less; no values", true},
    {kIndicationBoard, "indication board", "param1 the entry of the board's text in the scenario table", true},
};

inline constexpr std::span<const CellKindRow> cell_kinds() { return kCellKinds; }

// The row of a kind byte, or nullptr for a number above the table's last.
inline constexpr const CellKindRow* find_cell_kind(int number) {
  for (const CellKindRow& row : kCellKinds) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// The name of a kind byte; "unknown" for a number the table has no row for.
inline constexpr std::string_view cell_kind_name(int number) {
  const CellKindRow* row = find_cell_kind(number);
  return row != nullptr ? row->name : "unknown";
}

// True for the kinds a compile can leave in a cell, 0 included.
inline constexpr bool compile_writes_kind(int number) {
  const CellKindRow* row = find_cell_kind(number);
  return row != nullptr && row->written;
}

}  // namespace compiler
