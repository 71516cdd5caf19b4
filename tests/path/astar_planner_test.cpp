// The planner class: refused configurations, limits that run out, reuse, and
// the diagonal step rules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "path/astar_planner.h"

namespace {

using namespace ravelin::path;

// Grid values with their extents; '#' a wall, '.' 1, a digit its value.
struct Grid {
  // Height is the number of rows, while width is recounted from zero for each row, so it ends as
  // the length of the last row; rows are expected to be equally long. Values are appended row
  // after row, so cell (x, y) lands at index y * width + x.
  explicit Grid(std::initializer_list<const char*> rows) {
    height = static_cast<std::int32_t>(rows.size());
    for (const char* row : rows) {
      width = 0;
      for (const char* c = row; *c != '\0'; ++c, ++width) {
        // '#' gives 0.0, '.' gives 1.0 and a digit its numeric value, so '3' gives 3.0 and '0'
        // gives the same 0.0 as a wall.
        values.push_back(*c == '#' ? 0.0 : *c == '.' ? 1.0 : *c - '0');
      }
    }
  }
  // The returned params point at this Grid's own values vector instead of holding a copy of them.
  PlannerParams params(int sx, int sy, int gx, int gy) const {
    PlannerParams p;
    p.startX = sx;
    p.startY = sy;
    p.goalX = gx;
    p.goalY = gy;
    p.width = width;
    p.height = height;
    p.grid = values.data();
    return p;
  }
  std::vector<double> values;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A 5 by 5 grid of cost-1 cells, built once as a function-local static and only read by the tests
// that share it.
const Grid& Open5() {
  static const Grid grid({".....", ".....", ".....", ".....", "....."});
  return grid;
}

// Every case must make Configure return 0; BeginSearch and Search are then still called and must
// stay harmless: Search reports 1, and there is no result and a total cost of -1.
TEST(AStarPlannerTest, RefusedConfigurations) {
  const Grid& g = Open5();
  const std::vector<double> oneValue = {1.0};
  // Twenty-five integers, one per cell of the 5 by 5 grid, set next to the double values to give
  // both grid kinds at once.
  const std::vector<std::int32_t> ints(25, 1);
  // Both rows are all walls, so no cell can be entered.
  const Grid walls({"##", "##"});
  const struct {
    const char* name;
    PlannerParams params;
  } cases[] = {
      {"start outside", g.params(5, 0, 1, 1)},
      {"goal outside", g.params(0, 0, 1, -1)},
      {"start equals goal", g.params(2, 2, 2, 2)},
      {"no walkable cell", walls.params(0, 0, 1, 1)},
      {"negative pool", [&] { auto p = g.params(0, 0, 4, 4); p.poolSize = -1; return p; }()},
      {"negative open list", [&] { auto p = g.params(0, 0, 4, 4); p.openCapacity = -1; return p; }()},
      {"no grid values", [&] { auto p = g.params(0, 0, 4, 4); p.grid = nullptr; return p; }()},
      {"numbers and integers at once", [&] {
         auto p = g.params(0, 0, 4, 4);
         p.intGrid = ints.data();
         return p;
       }()},
      {"zero width", [&] { auto p = g.params(0, 0, 0, 0); p.width = 0; return p; }()},
      // Never read: more cells than a node count can hold.
      {"extents beyond 32-bit cell counts", [&] {
         // 65536 * 65536 = 4294967296 cells, one more than a 32-bit unsigned count can hold, while
         // the grid itself holds just one value.
         PlannerParams p;
         p.goalX = 1;
         p.width = 65536;
         p.height = 65536;
         p.grid = oneValue.data();
         return p;
       }()},
  };
  // A new planner per case, so no earlier configuration can make a refused one look accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AStarPlanner planner;
    EXPECT_EQ(planner.Configure(c.params), 0);
    planner.BeginSearch();
    EXPECT_EQ(planner.Search(), 1);
    EXPECT_EQ(planner.Result(), nullptr);
    EXPECT_EQ(planner.TotalCost(), -1.0f);
  }
}

// The corridor has five walkable cells above a row of walls. Going from (0,0) to (4,0) enters four
// cells of the cheapest cost 2, giving 4 * 2 = 8 over five path nodes. A pool of 4 is one node
// short of the five cells, 5 is enough, and 0 for pool or open list still finds the path.
TEST(AStarPlannerTest, RunningOutOfNodesOrOpenListEndsWithoutAResult) {
  const struct {
    const char* name;
    std::int32_t pool;
    std::int32_t open;
    bool found;
  } cases[] = {
      {"pool one node short", 4, 0, false},
      {"pool of one node per walkable cell", 5, 0, true},
      {"a corridor never holds two open cells", 0, 1, true},
      {"default sizes", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid corridor({".....", "#####"});
    PlannerParams p = corridor.params(0, 0, 4, 0);
    p.poolSize = c.pool;
    p.openCapacity = c.open;
    AStarPlanner planner;
    ASSERT_EQ(planner.Configure(p), 1);
    planner.BeginSearch();
    EXPECT_EQ(planner.Search(), 1);
    EXPECT_TRUE(planner.Done());
    EXPECT_EQ(planner.Result() != nullptr, c.found);
    // Only a found path has a cost; without one TotalCost is -1 and the path has no nodes.
    EXPECT_EQ(planner.TotalCost(), c.found ? 8.0f : -1.0f);
    EXPECT_EQ(planner.PathNodeCount(), c.found ? 5 : 0);
  }

  // The open list overflows on an open grid even with room for the first step.
  PlannerParams p = Open5().params(2, 2, 0, 0);
  // Searching from the centre of the open grid needs more than two open cells at once, so only the
  // missing result is checked, not what Search returns.
  p.openCapacity = 2;
  AStarPlanner planner;
  ASSERT_EQ(planner.Configure(p), 1);
  planner.BeginSearch();
  planner.Search();
  EXPECT_EQ(planner.Result(), nullptr);
}

// The path goes round the walls in seven steps, each entering a cell of cost 2, so it costs 14.
TEST(AStarPlannerTest, RepeatedSearchesFindTheSameResult) {
  const Grid maze({"..#..", ".##.#", "....."});
  PlannerParams p = maze.params(0, 0, 3, 0);
  AStarPlanner planner;
  ASSERT_EQ(planner.Configure(p), 1);
  planner.BeginSearch();
  planner.Search();
  ASSERT_NE(planner.Result(), nullptr);
  const float cost = planner.TotalCost();
  EXPECT_EQ(cost, 14.0f);  // 7 steps of cost 2
  // Once a search is done, calling Search again returns 1 and leaves result and cost as they were.
  EXPECT_EQ(planner.Search(), 1) << "searching again after the end changes nothing";
  EXPECT_EQ(planner.TotalCost(), cost);

  // The nodes of an earlier search, closed or open, are taken back first.
  for (int round = 0; round < 3; ++round) {
    planner.BeginSearch();
    planner.Search();
    EXPECT_EQ(planner.TotalCost(), cost) << round;
  }
  // Reset drops the result and empties both lists.
  planner.Reset();
  EXPECT_EQ(planner.Result(), nullptr);
  EXPECT_EQ(planner.OpenListSize(), 0);
  EXPECT_EQ(planner.ClosedListSize(), 0);

  // Configured again with a pool that only fits one search at a time.
  p.poolSize = 15;
  // A pool of 15 equals the 5 * 3 cells of the maze; each later search must take back the nodes of
  // the one before to get its path again.
  ASSERT_EQ(planner.Configure(p), 1);
  for (int round = 0; round < 3; ++round) {
    planner.BeginSearch();
    planner.Search();
    EXPECT_EQ(planner.TotalCost(), cost) << round;
  }
}

// What a finished search leaves: enough to tell two searches apart.
struct SearchOutcome {
  // Whether a path was found, so an outcome with no path still compares equal only to another
  // without one.
  bool found;
  float cost;
  std::vector<std::pair<int, int>> cells;  // goal first
  // Open and closed list sizes at the end, so two searches that agree on the path but explore
  // differently compare unequal.
  std::int64_t open;
  std::int64_t closed;
  // The defaulted comparison checks every field, so cost, cells and both list sizes must all
  // agree.
  bool operator==(const SearchOutcome&) const = default;
};

// Configures the given planner, expects it to accept, runs one search and records the outcome. The
// cells are collected by following parent pointers from the result until a null parent, so the
// goal comes first.
SearchOutcome Search(AStarPlanner& planner, const PlannerParams& p) {
  EXPECT_EQ(planner.Configure(p), 1);
  planner.BeginSearch();
  planner.Search();
  SearchOutcome o{planner.Result() != nullptr, planner.TotalCost(), {}, planner.OpenListSize(),
                  planner.ClosedListSize()};
  for (const Node* n = planner.Result(); n != nullptr; n = n->parent) o.cells.push_back({n->x, n->y});
  return o;
}

// A planner keeps its buffers from one configuration to the next; nothing of
// an earlier grid, size or search may show in a later one.
TEST(AStarPlannerTest, ReusedPlannerAgreesWithFreshOnes) {
  // A fixed seed makes every round and its grid the same on each run.
  std::mt19937 random(7);
  const struct {
    int width, height;
  } sizes[] = {{7, 5}, {7, 5}, {5, 7}, {12, 9}, {7, 5}, {40, 1}, {12, 9}, {12, 9}};
  AStarPlanner reused;
  for (int round = 0; round < 120; ++round) {
    const auto size = sizes[round % std::size(sizes)];
    std::vector<double> values(static_cast<std::size_t>(size.width * size.height));
    for (double& v : values) {
      const int roll = static_cast<int>(random() % 10);
      // Rolls 0 and 1 give walls (about a fifth of the cells), 2 to 5 give cost 1, and 6 to 9 keep
      // the roll as the value, e.g. a roll of 8 gives 8.
      v = roll < 2 ? 0 : roll < 6 ? 1 : roll;
    }
    // All values are whole numbers, so the integer grid holds exactly the same values as the
    // double one.
    std::vector<std::int32_t> ints(values.begin(), values.end());
    PlannerParams p;
    p.startX = static_cast<std::int32_t>(random() % size.width);
    p.startY = static_cast<std::int32_t>(random() % size.height);
    p.goalX = static_cast<std::int32_t>(random() % size.width);
    p.goalY = static_cast<std::int32_t>(random() % size.height);
    // Start equal to goal is refused by Configure, so such rounds are skipped and fewer than 120
    // rounds are compared.
    if (p.startX == p.goalX && p.startY == p.goalY) continue;
    // Every third round allows diagonal steps; the others set only the root-2 flag, which keeps
    // searches to side steps as in the diagonal rules test.
    p.flags = round % 3 == 0 ? kDiagonalSteps | kDiagonalCostsRoot2 : kDiagonalCostsRoot2;
    // The weight cycles through 0, 0.25, 0.5, 0.75 and 1.
    p.weight = static_cast<float>(round % 5) / 4.0f;
    // In every seventh round the pool is a third of the cells, e.g. round 0 on the 7 by 5 grid
    // gets 35 / 3 = 11 nodes.
    p.poolSize = round % 7 == 0 ? size.width * size.height / 3 : 0;  // sometimes too small
    p.width = size.width;
    p.height = size.height;
    p.grid = values.data();
    SCOPED_TRACE("round " + std::to_string(round));

    // A new planner gives the expected outcome; the reused one must match it both on the double
    // grid and on the same values given as integers.
    AStarPlanner fresh;
    const SearchOutcome expected = Search(fresh, p);
    EXPECT_EQ(Search(reused, p), expected);
    PlannerParams asIntegers = p;
    asIntegers.grid = nullptr;
    asIntegers.intGrid = ints.data();
    EXPECT_EQ(Search(reused, asIntegers), expected) << "integers read as the numbers they are";
  }
}

// Search before any BeginSearch returns 1 and closes no cell, whether or not the planner has been
// configured.
TEST(AStarPlannerTest, SearchBeforeBeginSearchDoesNothing) {
  AStarPlanner planner;
  EXPECT_EQ(planner.Search(), 1);
  ASSERT_EQ(planner.Configure(Open5().params(0, 0, 4, 4)), 1);
  EXPECT_EQ(planner.Search(), 1);
  EXPECT_EQ(planner.Result(), nullptr);
  EXPECT_EQ(planner.ClosedListSize(), 0);
}

// On the open grid from (0,0) to (2,2), side steps enter four cells of cost 2, giving 8 over five
// nodes; two diagonal steps at the cell cost give 4 over three nodes, and at root 2 each diagonal
// is multiplied, giving 4 * 1.4142137.
TEST(AStarPlannerTest, DiagonalStepRules) {
  const Grid pinch({".#.", "#..", "..."});
  const struct {
    const char* name;
    std::int32_t flags;
    float cost;  // -1: no path
    std::int64_t nodes;
  } open[] = {
      {"side steps only", kDiagonalCostsRoot2, 8.0f, 5},
      {"diagonals at the cell cost", kDiagonalSteps, 4.0f, 3},
      {"diagonals at root 2", kDiagonalSteps | kDiagonalCostsRoot2, 4.0f * 1.4142137f, 3},
  };
  for (const auto& c : open) {
    SCOPED_TRACE(c.name);
    PlannerParams p = Open5().params(0, 0, 2, 2);
    p.flags = c.flags;
    AStarPlanner planner;
    ASSERT_EQ(planner.Configure(p), 1);
    planner.BeginSearch();
    planner.Search();
    EXPECT_FLOAT_EQ(planner.TotalCost(), c.cost);
    EXPECT_EQ(planner.PathNodeCount(), c.nodes);
  }
  const struct {
    const char* name;
    std::int32_t flags;
    bool found;
  } pinched[] = {
      {"between two walls when corners may be cut", kDiagonalSteps, true},
      {"not between two walls otherwise", kDiagonalSteps | kNoCornerCutting, false},
  };
  // In the pinch grid both side neighbours of the start are walls, so the diagonal to (1,1)
  // between them is the only way, and it is taken only while corners may be cut.
  for (const auto& c : pinched) {
    SCOPED_TRACE(c.name);
    PlannerParams p = pinch.params(0, 0, 1, 1);
    p.flags = c.flags;
    AStarPlanner planner;
    ASSERT_EQ(planner.Configure(p), 1);
    planner.BeginSearch();
    planner.Search();
    EXPECT_EQ(planner.Result() != nullptr, c.found);
  }
}

// The cheapest value is 1e-300, so cost-1 cells are 1e300 times dearer. The route round the dear
// cell enters four cheapest cells at cost 2 each, giving 8. With weight 1 only a finite cost is
// required.
TEST(AStarPlannerTest, ExtremeValuesGiveFiniteCostsAndTheCheapRoute) {
  // The top middle cell is 1e300 times dearer than the rest.
  const std::vector<double> values = {1e-300, 1.0, 1e-300, 1e-300, 1e-300, 1e-300};
  for (float weight : {0.0f, 0.5f, 1.0f}) {
    PlannerParams p;
    p.goalX = 2;
    p.width = 3;
    p.height = 2;
    p.grid = values.data();
    p.weight = weight;
    AStarPlanner planner;
    ASSERT_EQ(planner.Configure(p), 1);
    planner.BeginSearch();
    planner.Search();
    ASSERT_NE(planner.Result(), nullptr) << weight;
    EXPECT_TRUE(std::isfinite(planner.TotalCost())) << weight;
    if (weight < 1.0f) {
      EXPECT_EQ(planner.TotalCost(), 8.0f) << "round the dear cell";
    }
  }
}

// Configure keeps the weight within 0 to 1: below 0 gives 0, above 1 gives 1, NaN gives 0 and
// infinity gives 1, and Params returns the kept value.
TEST(AStarPlannerTest, WeightIsClampedWhenConfigured) {
  const struct {
    float given;
    float kept;
  } cases[] = {{-2.0f, 0.0f}, {0.25f, 0.25f}, {5.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
  for (const auto& c : cases) {
    PlannerParams p = Open5().params(0, 0, 1, 1);
    p.weight = c.given;
    AStarPlanner planner;
    ASSERT_EQ(planner.Configure(p), 1);
    EXPECT_EQ(planner.Params().weight, c.kept) << c.given;
  }
}

}  // namespace
