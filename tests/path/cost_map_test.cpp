// Grid values to step costs, including values at the edges of double range,
// and the cheapest value found wherever it sits in a grid.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "path/cost_map.h"

namespace {

using ravelin::path::CellCost;
using ravelin::path::CheapestValue;
using ravelin::path::kBlockedCell;

// Not-a-number and infinity, the edge values the grids are tested with.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Turns each value into a step cost relative to the cheapest walkable value of the whole list.
std::vector<float> Costs(const std::vector<double>& values) {
  const double cheapest = CheapestValue(values.data(), static_cast<std::int64_t>(values.size()));
  std::vector<float> costs;
  for (double v : values) costs.push_back(CellCost(v, cheapest));
  return costs;
}

// A cell costs 1 + value / cheapest: for {2, 4, 3} the cheapest is 2, so 4 gives 1 + 2 = 3 and 3
// gives 1 + 1.5 = 2.5. Zero, negative and NaN values are walls; when only infinite values are
// walkable they cost 2.
TEST(CostMapTest, CheapestCellCostsTwoAndWallsAreMarked) {
  const struct {
    const char* name;
    std::vector<double> values;
    std::vector<float> costs;
  } cases[] = {
      {"uniform", {7, 7, 7}, {2, 2, 2}},
      {"relative to the cheapest", {2, 4, 3}, {2, 3, 2.5f}},
      {"walls", {0, -1, kNaN, 5}, {kBlockedCell, kBlockedCell, kBlockedCell, 2}},
      {"tiny values are not zero", {1e-320, 2e-320}, {2, 3}},
      {"huge values stay finite", {1e300, 2e300}, {2, 3}},
      {"only infinite values are walkable", {0, kInf, kInf}, {kBlockedCell, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> costs = Costs(c.values);
    for (std::size_t i = 0; i < costs.size(); ++i) EXPECT_FLOAT_EQ(costs[i], c.costs[i]) << i;
  }
}

// 1e300 / 1e-300 is past even double range, yet these costs stay finite and above 1e30, also after
// the root-2 factor of a diagonal step, while the cheapest cell still costs exactly 2.
TEST(CostMapTest, RatiosBeyondFloatRangeAreCappedNotInfinite) {
  const std::vector<float> costs = Costs({1e-300, 1e300, kInf, DBL_MAX});
  EXPECT_EQ(costs[0], 2.0f);
  for (std::size_t i = 1; i < costs.size(); ++i) {
    EXPECT_TRUE(std::isfinite(costs[i])) << i;
    EXPECT_TRUE(std::isfinite(costs[i] * 1.4142137f)) << "a diagonal step stays finite";
    EXPECT_GT(costs[i], 1e30f);
  }
}

TEST(CostMapTest, GridWithoutAWalkableCellHasNoCheapestValue) {
  // Zero, negative zero, negative values, NaN and negative infinity are all non-walkable, so every
  // prefix, from empty to all 17 values, gives 0.0.
  const std::vector<double> values = {0, -3, kNaN, -kInf, 0, -0.0, 0, 0, 0, -1, -2, 0, -kNaN, 0, 0, 0, 0};
  for (std::size_t n = 0; n <= values.size(); ++n) {
    EXPECT_EQ(CheapestValue(values.data(), static_cast<std::int64_t>(n)), 0.0) << n;
  }
  // For integers every value at or below zero, down to INT32_MIN, counts as non-walkable.
  const std::vector<std::int32_t> ints = {0, -3, INT32_MIN, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, -7};
  for (std::size_t n = 0; n <= ints.size(); ++n) {
    EXPECT_EQ(CheapestValue(ints.data(), static_cast<std::int64_t>(n)), 0.0) << n;
  }
}

// The grid is read in blocks of several cells with the rest one by one: the
// cheapest value is found in every position, among walls and dearer cells.
TEST(CostMapTest, CheapestValueIsFoundAnywhereInTheGrid) {
  // Cells repeat in fives: a zero, a negative, a NaN or -1, and two cells dearer than the placed
  // value. The placed cheapest value is moved through all 41 positions.
  constexpr std::size_t kCells = 41;
  for (std::size_t at = 0; at < kCells; ++at) {
    std::vector<double> values(kCells);
    std::vector<std::int32_t> ints(kCells);
    for (std::size_t i = 0; i < kCells; ++i) {
      const int kind = static_cast<int>(i % 5);
      values[i] = kind == 0 ? 0.0 : kind == 1 ? -5.0 : kind == 2 ? kNaN : 9.0 + static_cast<double>(i);
      ints[i] = kind == 0 ? 0 : kind == 1 ? INT32_MIN : kind == 2 ? -1 : INT32_MAX - static_cast<std::int32_t>(i);
    }
    values[at] = 0.25;
    ints[at] = 3;
    EXPECT_EQ(CheapestValue(values.data(), kCells), 0.25) << at;
    EXPECT_EQ(CheapestValue(ints.data(), kCells), 3.0) << at;
  }
  // A grid of only INT32_MAX gives exactly that value as a double.
  const std::vector<std::int32_t> largest(20, INT32_MAX);
  EXPECT_EQ(CheapestValue(largest.data(), 20), static_cast<double>(INT32_MAX));
}

}  // namespace
