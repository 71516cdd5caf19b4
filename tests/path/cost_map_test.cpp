// Grid values to step costs, including values at the edges of double range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "path/cost_map.h"

namespace {

using ravelin::path::BuildCostMap;
using ravelin::path::kBlockedCell;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> costs(c.values.size());
    ASSERT_TRUE(BuildCostMap(c.values.data(), static_cast<std::int64_t>(c.values.size()),
                             costs.data()));
    for (std::size_t i = 0; i < costs.size(); ++i) EXPECT_FLOAT_EQ(costs[i], c.costs[i]) << i;
  }
}

TEST(CostMapTest, RatiosBeyondFloatRangeAreCappedNotInfinite) {
  const std::vector<double> values = {1e-300, 1e300, kInf, DBL_MAX};
  std::vector<float> costs(values.size());
  ASSERT_TRUE(BuildCostMap(values.data(), 4, costs.data()));
  EXPECT_EQ(costs[0], 2.0f);
  for (std::size_t i = 1; i < costs.size(); ++i) {
    EXPECT_TRUE(std::isfinite(costs[i])) << i;
    EXPECT_TRUE(std::isfinite(costs[i] * 1.4142137f)) << "a diagonal step stays finite";
    EXPECT_GT(costs[i], 1e30f);
  }
}

TEST(CostMapTest, GridWithoutAWalkableCellIsRefused) {
  const std::vector<double> values = {0, -3, kNaN, -kInf};
  std::vector<float> costs(values.size());
  EXPECT_FALSE(BuildCostMap(values.data(), 4, costs.data()));
}

}  // namespace
