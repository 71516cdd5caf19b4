// Optimal path lengths on the Moving AI benchmark maps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "path/astar_planner.h"
#include "path/grid_text.h"
#include "path/moving_ai.h"
#include "ravelin.h"

namespace {

using namespace ravelin::path;
using path_test::LoadMovingAiMap;
using path_test::LoadScenarios;
using path_test::MovingAiMap;
using path_test::Scenario;

// One benchmark map with the sampling of its scenario file and the weights to run on it.
struct Benchmark {
  const char* map;
  std::size_t stride;         // every stride-th scenario, so the length buckets are sampled briefly
  bool orderedByCostAlone;    // weight 0 as well, which explores far more of a large map
  double longest;             // scenarios up to this optimal length, to keep the run short
};
// The 1e9 bound acts as no length cut, so lak304d runs its whole sampled range at weights 0 and
// 0.5. 64room_000 runs weight 0.5 only and stops at the first sampled scenario longer than 120.
constexpr Benchmark kBenchmarks[] = {{"lak304d.map", 25, true, 1e9},
                                     {"64room_000.map", 25, false, 120.0}};

class MovingAiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion in SetUp stops the test body from running, so the tests below can use dir_
    // without checking it.
    dir_ = path_test::MovingAiDir();
    // The maps ship with the repository: missing ones are a failure, not a skip.
    ASSERT_FALSE(dir_.empty()) << "Moving AI maps missing under " << RAVELIN_TESTDATA_DIR;
  }
  std::string dir_;
};

TEST_F(MovingAiTest, EightNeighbourSearchMatchesTheListedOptimalLengths) {
  for (const Benchmark& b : kBenchmarks) {
    SCOPED_TRACE(b.map);
    const auto map = LoadMovingAiMap(dir_ + "/" + b.map);
    ASSERT_TRUE(map.has_value());
    const auto scenarios = LoadScenarios(dir_ + "/" + b.map + ".scen");
    ASSERT_FALSE(scenarios.empty());
    // Scenarios 0, stride, 2*stride and so on; with stride 25 these are 0, 25, 50 and on.
    for (std::size_t i = 0; i < scenarios.size(); i += b.stride) {
      const Scenario& s = scenarios[i];
      if (s.optimalLength > b.longest) break;  // scenarios come in order of length
      for (float weight : {0.0f, 0.5f}) {
        // Weight 0 runs only on maps flagged for it.
        if (weight == 0.0f && !b.orderedByCostAlone) continue;
        SCOPED_TRACE("scenario " + std::to_string(i) + " weight " + std::to_string(weight));
        PlannerParams p;
        p.startX = s.startX;
        p.startY = s.startY;
        p.goalX = s.goalX;
        p.goalY = s.goalY;
        // These flags match how the scenario file defines optimalLength, so the planner's cost is
        // comparable to the listed length.
        p.flags = kDiagonalCostsRoot2 | kDiagonalSteps | kNoCornerCutting;
        p.hashBits = 16;
        p.weight = weight;
        p.width = map->width;
        p.height = map->height;
        // The planner reads the map's own values through this pointer, so the map must outlive the
        // planner; here the planner dies at the end of each loop pass.
        p.grid = map->values.data();
        AStarPlanner planner;
        // Any return other than 1 counts as a refused configuration and ends the test.
        ASSERT_EQ(planner.Configure(p), 1);
        planner.BeginSearch();
        planner.Search();
        // Every sampled scenario is expected to be reachable, so a null result is a failure rather
        // than a skip.
        ASSERT_NE(planner.Result(), nullptr);
        // Every passable cell costs 2 per step after normalisation.
        EXPECT_NEAR(planner.TotalCost() / 2.0, s.optimalLength, 1e-3 + 1e-5 * s.optimalLength);
      }
    }
  }
}

// Checks PATH_FIND's four-connected paths against an independent breadth-first step count on the
// same map.
TEST_F(MovingAiTest, PathFindGivesShortestSideStepPathsInEveryVariant) {
  const auto map = LoadMovingAiMap(dir_ + "/lak304d.map");
  ASSERT_TRUE(map.has_value());
  const auto scenarios = LoadScenarios(dir_ + "/lak304d.map.scen");
  ASSERT_FALSE(scenarios.empty());
  RtArray grid;
  // The map's 1/0 values are copied into the array type PATH_FIND takes.
  grid.Redim(map->width, map->height);
  for (std::int32_t y = 0; y < map->height; ++y) {
    for (std::int32_t x = 0; x < map->width; ++x) grid(x, y) = map->passable(x, y) ? 1 : 0;
  }
  // An integer copy of the same grid, for the integer-grid variant below.
  const RtIntArray ints = path_test::IntGrid(grid);
  for (std::size_t i = 0; i < scenarios.size(); i += 40) {
    const Scenario& s = scenarios[i];
    SCOPED_TRACE("scenario " + std::to_string(i));
    const std::int64_t steps = SideStepDistance(*map, s.startX, s.startY, s.goalX, s.goalY);
    RtIntArray path;
    const RtInt rows = PATH_FIND(grid, path, 0.5, s.startX, s.startY, s.goalX, s.goalY);
    // A path lists its start and goal cells, so a goal 3 side steps away gives 4 rows; an
    // unreachable goal must give 0.
    ASSERT_EQ(rows, steps < 0 ? 0 : steps + 1);
    if (rows == 0) continue;
    const auto cells = path_test::PathCells(path);
    // On this all-ones grid the path's cost must equal the breadth-first count, which makes it a
    // shortest side-step path.
    EXPECT_EQ(path_test::FourConnectedPathCost(grid, cells), static_cast<double>(steps));
    EXPECT_EQ(cells.front(), (path_test::Cell{s.startX, s.startY}));
    EXPECT_EQ(cells.back(), (path_test::Cell{s.goalX, s.goalY}));

    RtArray numberPath;
    // The integer grid written into a number array must give the same rows and the same cells.
    EXPECT_EQ(PATH_FIND(ints, numberPath, 0.5, s.startX, s.startY, s.goalX, s.goalY), rows);
    EXPECT_EQ(path_test::PathCells(numberPath), cells);
  }
}

}  // namespace
