// PATH_FIND as a program sees it, through every argument-type variant.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "path/grid_text.h"
#include "ravelin.h"

namespace {

using path_test::Cell;
using path_test::GridFromRows;
using path_test::IntGrid;
using path_test::PathCells;

// kUntouched: the path array still holds its one starting row. kEmptied: it was left with no
// cells. kWritten: it holds a path.
enum class PathState { kUntouched, kEmptied, kWritten };

struct Outcome {
  RtInt result;
  PathState state;
  std::vector<Cell> cells;
};

// The path array starts as one row (77, 88), so an untouched path shows.
template <typename Grid, typename PathArray>
Outcome Run(const Grid& grid, RtNumber weight, Cell start, Cell goal) {
  PathArray path;
  path.Redim(1, 2);
  path(0, 0) = 77;
  path(0, 1) = 88;
  const RtInt result = PATH_FIND(grid, path, weight, start.x, start.y, goal.x, goal.y);
  const std::vector<Cell> cells = PathCells(path);
  // A real path of exactly the single cell (77, 88) would read as untouched; none of the grids in
  // this file reach that cell.
  if (cells == std::vector<Cell>{{77, 88}}) return {result, PathState::kUntouched, {}};
  if (cells.empty()) return {result, PathState::kEmptied, {}};
  return {result, PathState::kWritten, cells};
}

// Runs the four variants; fails unless they agree, and returns their outcome.
Outcome RunEveryVariant(const RtArray& grid, RtNumber weight, Cell start, Cell goal) {
  // The number grid with an integer path is the baseline; the other three variants must match it
  // exactly.
  const RtIntArray ints = IntGrid(grid);
  const Outcome numbersToInts = Run<RtArray, RtIntArray>(grid, weight, start, goal);
  const Outcome variants[] = {Run<RtIntArray, RtIntArray>(ints, weight, start, goal),
                              Run<RtArray, RtArray>(grid, weight, start, goal),
                              Run<RtIntArray, RtArray>(ints, weight, start, goal)};
  // EXPECT rather than ASSERT, so every disagreeing variant is reported and the baseline is still
  // returned.
  for (const Outcome& o : variants) {
    EXPECT_EQ(o.result, numbersToInts.result);
    EXPECT_EQ(o.state, numbersToInts.state);
    EXPECT_EQ(o.cells, numbersToInts.cells);
  }
  return numbersToInts;
}

// Searches that run and fail (walls, blocked start or goal) return 0 and empty the path. Bad
// arguments (out-of-grid cells, start equal to goal, no walkable cell, wrong dimensions) return 0
// and leave the path as it was.
TEST(PathFindTest, OutcomesOfSmallGridsAgreeAcrossVariants) {
  const RtArray pair = GridFromRows({".."});
  const RtArray open = GridFromRows({"...", "...", "..."});
  const RtArray walled = GridFromRows({".#.", ".#.", ".#."});
  const RtArray corners = GridFromRows({"#..", "...", "..#"});
  const RtArray noWalkable = GridFromRows({"##", "##"});
  RtArray oneDimensional;
  // Assign gives a one-dimensional array, which the command must reject as a grid.
  oneDimensional.Assign({1, 1, 1});
  const RtArray never;
  const struct Case {
    const char* name;
    const RtArray& grid;
    Cell start;
    Cell goal;
    RtInt result;
    PathState state;
    std::vector<Cell> cells;
  } cases[] = {
      {"two cells", pair, {0, 0}, {1, 0}, 2, PathState::kWritten, {{0, 0}, {1, 0}}},
      {"backwards", pair, {1, 0}, {0, 0}, 2, PathState::kWritten, {{1, 0}, {0, 0}}},
      {"diagonal neighbour takes a side step",
       open, {1, 1}, {2, 2}, 3, PathState::kWritten, {{1, 1}, {2, 1}, {2, 2}}},
      {"wall between", walled, {0, 1}, {2, 1}, 0, PathState::kEmptied, {}},
      {"goal in a wall", corners, {1, 1}, {2, 2}, 0, PathState::kEmptied, {}},
      {"start in a wall", corners, {0, 0}, {1, 1}, 0, PathState::kEmptied, {}},
      {"start equals goal", open, {1, 1}, {1, 1}, 0, PathState::kUntouched, {}},
      {"start left of the grid", open, {-1, 0}, {1, 1}, 0, PathState::kUntouched, {}},
      {"start below the grid", open, {0, 3}, {1, 1}, 0, PathState::kUntouched, {}},
      {"goal right of the grid", open, {0, 0}, {3, 0}, 0, PathState::kUntouched, {}},
      {"goal far away", open, {0, 0}, {INT32_MAX, INT32_MIN}, 0, PathState::kUntouched, {}},
      {"no walkable cell", noWalkable, {0, 0}, {1, 1}, 0, PathState::kUntouched, {}},
      {"one-dimensional grid", oneDimensional, {0, 0}, {1, 0}, 0, PathState::kUntouched, {}},
      {"grid never dimensioned", never, {0, 0}, {1, 0}, 0, PathState::kUntouched, {}},
  };
  // Every case runs through all four variants at weight 0.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunEveryVariant(c.grid, 0.5, c.start, c.goal);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.state, c.state);
    EXPECT_EQ(o.cells, c.cells);
  }
}

// Going straight through the 9s is expensive; the way round is cheap.
const RtArray& DetourGrid() {
  // Built once and kept for the whole test run, so several tests share it.
  static const RtArray grid = GridFromRows({".....", ".999.", "....."});
  return grid;
}

TEST(PathFindTest, WeightsOutsideZeroToOneAreClamped) {
  const Cell start{0, 1}, goal{4, 1};
  const std::vector<Cell> byCost = RunEveryVariant(DetourGrid(), 0, start, goal).cells;
  const std::vector<Cell> byDistance = RunEveryVariant(DetourGrid(), 1, start, goal).cells;
  // The ends of the range must differ, or the clamping checks below could not tell which end a
  // weight was clamped to.
  ASSERT_NE(byCost, byDistance) << "the grid must tell the two orderings apart";
  const struct {
    RtNumber weight;
    const std::vector<Cell>& same;
  } cases[] = {{-2, byCost},  {-1e300, byCost},    {std::numeric_limits<double>::quiet_NaN(), byCost},
               {5, byDistance}, {1e300, byDistance}, {std::numeric_limits<double>::infinity(), byDistance}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunEveryVariant(DetourGrid(), c.weight, start, goal).cells, c.same) << c.weight;
  }
}

// Cheapest cost by the planner's own step costs (value / cheapest + 1), by a
// plain Dijkstra over the grid: the reference the planner must match.
double ReferenceCost(const RtArray& grid, Cell start, Cell goal) {
  // The cheapest positive value scales every cost. With cheapest 1, entering a cell of value 9
  // costs 10 and entering a cell of value 1 costs 2. The start cell adds nothing.
  const int w = grid.Dim1(), h = grid.Dim2();
  double cheapest = std::numeric_limits<double>::infinity();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (grid(x, y) > 0) cheapest = std::min(cheapest, grid(x, y));
    }
  }
  std::vector<double> best(static_cast<std::size_t>(w * h), std::numeric_limits<double>::infinity());
  using Entry = std::pair<double, int>;
  // A min-heap on cost; the pairs order by cost first.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  best[static_cast<std::size_t>(start.y * w + start.x)] = 0;
  queue.push({0, start.y * w + start.x});
  while (!queue.empty()) {
    const auto [cost, cell] = queue.top();
    queue.pop();
    // Stale entries are skipped instead of being updated in the heap, which std::priority_queue
    // cannot do.
    if (cost > best[static_cast<std::size_t>(cell)]) continue;
    const int x = cell % w, y = cell / w;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int nx = x + s[0], ny = y + s[1];
      // !(value > 0) also rejects NaN values as walls.
      if (nx < 0 || nx >= w || ny < 0 || ny >= h || !(grid(nx, ny) > 0)) continue;
      const double next = cost + grid(nx, ny) / cheapest + 1;
      if (next < best[static_cast<std::size_t>(ny * w + nx)]) {
        best[static_cast<std::size_t>(ny * w + nx)] = next;
        queue.push({next, ny * w + nx});
      }
    }
  }
  // Stays infinity when the goal is unreachable, which the caller tests for.
  return best[static_cast<std::size_t>(goal.y * w + goal.x)];
}

// Sums, over every cell after the first, the same entry cost ReferenceCost uses, so the two can be
// compared directly.
double PlannerStepCost(const RtArray& grid, const std::vector<Cell>& cells) {
  double cheapest = std::numeric_limits<double>::infinity();
  for (int y = 0; y < grid.Dim2(); ++y) {
    for (int x = 0; x < grid.Dim1(); ++x) {
      if (grid(x, y) > 0) cheapest = std::min(cheapest, grid(x, y));
    }
  }
  path_test::FourConnectedPathCost(grid, cells);  // checks every step
  double cost = 0;
  for (std::size_t i = 1; i < cells.size(); ++i) cost += grid(cells[i].x, cells[i].y) / cheapest + 1;
  return cost;
}

TEST(PathFindTest, CostOrderedWeightsFindTheCheapestPathOnWeightedGrids) {
  // A fixed seed gives the same 40 grids on every run.
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 40; ++trial) {
    // Widths cycle through 6 to 14 and heights through 5 to 11.
    const int w = 6 + trial % 9, h = 5 + trial % 7;
    RtArray grid;
    grid.Redim(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int roll = static_cast<int>(random() % 10);
        // About 20% walls, 40% value 1 and 40% values 6 to 9.
        grid(x, y) = roll < 2 ? 0 : roll < 6 ? 1 : roll;  // walls, plain ground, dearer ground
      }
    }
    const Cell start{0, 0}, goal{w - 1, h - 1};
    // Start and goal are forced passable, so only walls between them can make the goal
    // unreachable.
    grid(start.x, start.y) = 1;
    grid(goal.x, goal.y) = 1;
    const double reference = ReferenceCost(grid, start, goal);
    for (RtNumber weight : {0.0, 0.5}) {
      SCOPED_TRACE("trial " + std::to_string(trial) + " weight " + std::to_string(weight));
      const Outcome o = RunEveryVariant(grid, weight, start, goal);
      if (std::isinf(reference)) {
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.state, PathState::kEmptied);
        continue;
      }
      ASSERT_EQ(o.state, PathState::kWritten);
      // The return value is the number of path rows.
      EXPECT_EQ(o.result, static_cast<RtInt>(o.cells.size()));
      EXPECT_EQ(o.cells.front(), start);
      EXPECT_EQ(o.cells.back(), goal);
      // A relative tolerance of 1e-4 of the reference cost.
      EXPECT_NEAR(PlannerStepCost(grid, o.cells), reference, 1e-4 * reference);
    }
  }
}

// Weight 1 need not give the cheapest route, so only the ends and a lower bound on the path cost
// are checked.
TEST(PathFindTest, GoalOrderedWeightStillGivesAWalkablePath) {
  const Outcome o = RunEveryVariant(DetourGrid(), 1, {0, 1}, {4, 1});
  ASSERT_EQ(o.state, PathState::kWritten);
  EXPECT_EQ(o.cells.front(), (Cell{0, 1}));
  EXPECT_EQ(o.cells.back(), (Cell{4, 1}));
  EXPECT_GE(path_test::FourConnectedPathCost(DetourGrid(), o.cells), 6.0);
}

}  // namespace
