// The per-cell search state: a limit on the cells one search reaches, open and
// closed marks, and every cell forgotten at once by the next search.
#include <gtest/gtest.h>

#include "path/cell_states.h"

namespace {

using ravelin::path::CellStates;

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
    ASSERT_TRUE(cells.allocate(5));
    cells.setLimit(c.limit);
    std::int64_t reached = 0;
    for (std::size_t cell = 0; cell < 5; ++cell) {
      if (cells.reach(cell)) ++reached;
    }
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(cells.reachedCount(), c.reached);
  }
  CellStates refused;
  EXPECT_FALSE(refused.allocate(-1));
  EXPECT_EQ(refused.cells(), 0);
}

// More searches than the marks can number, so their numbers wrap around.
TEST(CellStatesTest, EachSearchStartsWithEveryCellUnreached) {
  CellStates cells;
  ASSERT_TRUE(cells.allocate(4));
  for (int search = 0; search < 70000; ++search) {
    for (std::size_t cell = 0; cell < 4; ++cell) {
      ASSERT_FALSE(cells.reached(cell)) << search << " " << cell;
    }
    const std::size_t cell = static_cast<std::size_t>(search % 4);
    ASSERT_TRUE(cells.reach(cell));
    cells.set(cell, 2.0f, 3.0f, 1);
    ASSERT_TRUE(cells.reached(cell));
    ASSERT_TRUE(cells.open(cell));
    ASSERT_EQ(cells.parent(cell), 1);
    cells.setOpen(cell, false);
    ASSERT_TRUE(cells.reached(cell));
    ASSERT_FALSE(cells.open(cell));
    cells.forgetAll();
    ASSERT_EQ(cells.reachedCount(), 0);
  }
  ASSERT_TRUE(cells.allocate(2));
  EXPECT_FALSE(cells.reached(1)) << "fresh room holds nothing of the old";
}

}  // namespace
