// The table of cell kinds: the dump, the pictures, the viewer and the
// decompiler print its names, so a name changed here changes their output.

#include "model/cell_kinds.h"

#include <gtest/gtest.h>

#include <string_view>

namespace compiler {
namespace {

TEST(CellKinds, RowsStandAtTheirNumbers) {
  ASSERT_EQ(cell_kinds().size(), 15u);
  for (std::size_t number = 0; number < cell_kinds().size(); ++number) {
    const CellKindRow& row = cell_kinds()[number];
    EXPECT_EQ(row.number, number);
    EXPECT_EQ(find_cell_kind(static_cast<int>(number)), &row) << number;
    EXPECT_FALSE(row.meaning.empty()) << number;
  }
}

struct KindCase {
  int number;
  std::string_view name;
  bool written;
};

TEST(CellKinds, NamesAndWhetherTheCompileWritesThem) {
  const KindCase cases[] = {
      {kNoObject, "none", true},
      {kSignal, "signal", true},
      {kSlowdownEnd, "slowdown end", true},
      {kSlowdownStart, "slowdown start", true},
      {kSlowdownWarning, "slowdown warning board", true},
      {kSlowdownApproach, "slowdown approach board", true},
      {kSpeedBoards, "maximum-speed boards", true},
      {7, "unused", false},
      {8, "unused", false},
      {9, "unused", false},
      {kStationStop, "station stop", true},
      {kTunnelMarker, "tunnel marker", true},
      {kLoweringPoint, "lowering point", true},
      {kLoweringOther, "lowering record", true},
      {kIndicationBoard, "indication board", true},
      // Bytes no compile writes: past the table, and out of a byte's range.
      {15, "unknown", false},
      {255, "unknown", false},
      {-1, "unknown", false},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(cell_kind_name(c.number), c.name) << c.number;
    EXPECT_EQ(compile_writes_kind(c.number), c.written) << c.number;
  }
}

}  // namespace
}  // namespace compiler
