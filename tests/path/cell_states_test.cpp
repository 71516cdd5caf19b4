// The per-cell search state: a limit on the cells one search reaches, open and
// closed marks, and every cell forgotten at once by the next search.
#include <gtest/gtest.h>

#include "path/cell_states.h"

namespace {

using ravelin::path::CellStates;

// The limit caps how many Reach calls succeed in one search: a negative limit acts as zero, and
// one above the five cells has no effect. Each cell is reached once, so ReachedCount equals the
// successes.
TEST(CellStatesTest, LimitEndsTheCellsOfASearch) {
  const struct {
    const char* name;
    std::int64_t limit;
    std::int64_t reached;
  } cases[] = {{"every cell", 5, 5}, {"fewer", 3, 3}, {"none", 0, 0}, {"below none", -4, 0},
               {"beyond the cells", 9, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CellStates cells;
    ASSERT_TRUE(cells.Allocate(5));
    cells.SetLimit(c.limit);
    std::int64_t reached = 0;
    for (std::size_t cell = 0; cell < 5; ++cell) {
      if (cells.Reach(cell, 0.0f, CellStates::kNoStep)) ++reached;
    }
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(cells.ReachedCount(), c.reached);
  }
  // A negative allocation is refused and leaves no cells.
  CellStates refused;
  EXPECT_FALSE(refused.Allocate(-1));
  EXPECT_EQ(refused.Cells(), 0);
}

// Each round reaches a different cell, search % 4, lowers its cost with Improve after closing it,
// and ends with ForgetAll, after which every cell must read as unreached again.
TEST(CellStatesTest, EachSearchStartsWithEveryCellUnreached) {
  CellStates cells;
  ASSERT_TRUE(cells.Allocate(4));
  for (int search = 0; search < 6; ++search) {
    SCOPED_TRACE(search);
    for (std::size_t cell = 0; cell < 4; ++cell) EXPECT_FALSE(cells.Reached(cell)) << cell;
    const std::size_t cell = static_cast<std::size_t>(search % 4);
    ASSERT_TRUE(cells.Reach(cell, 2.0f, search % 2 == 0 ? CellStates::kNoStep : 5));
    EXPECT_TRUE(cells.Reached(cell));
    EXPECT_TRUE(cells.Open(cell));
    EXPECT_EQ(cells.G(cell), 2.0f);
    EXPECT_EQ(cells.Step(cell), search % 2 == 0 ? CellStates::kNoStep : 5);
    cells.SetOpen(cell, false);
    cells.Improve(cell, 1.5f, 7);
    EXPECT_TRUE(cells.Reached(cell));
    EXPECT_FALSE(cells.Open(cell)) << "a cheaper cost leaves a closed cell closed";
    EXPECT_EQ(cells.G(cell), 1.5f);
    EXPECT_EQ(cells.Step(cell), 7);
    cells.ForgetAll();
    EXPECT_EQ(cells.ReachedCount(), 0);
  }
  // Allocating again, here with fewer cells, leaves no earlier cell reached.
  ASSERT_TRUE(cells.Allocate(2));
  EXPECT_FALSE(cells.Reached(1)) << "fresh room holds nothing of the old";
}

// More searches than the marks can number: their numbers wrap around.
TEST(CellStatesTest, SearchNumbersWrapWithoutOldMarksCounting) {
  // Cell 0 is marked in search 1; after 134217727 more ForgetAll calls the old mark must not read
  // as reached, while new marks still work.
  CellStates cells;
  ASSERT_TRUE(cells.Allocate(3));
  ASSERT_TRUE(cells.Reach(0, 1.0f, 0));  // search 1
  for (std::uint32_t i = 0; i < (1u << 27) - 1; ++i) cells.ForgetAll();  // … back to search 1
  EXPECT_FALSE(cells.Reached(0));
  ASSERT_TRUE(cells.Reach(1, 1.0f, 0));
  EXPECT_TRUE(cells.Reached(1));
  EXPECT_FALSE(cells.Reached(2));
}

}  // namespace
