// Reading the Moving AI grid benchmark: maps, scenarios, and a breadth-first
// reference for side-step-only paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace path_test {

struct MovingAiMap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<double> values;  // 1 passable, 0 blocked; cell (x, y) at y * width + x
  bool passable(std::int32_t x, std::int32_t y) const {
    return x >= 0 && x < width && y >= 0 && y < height &&
           values[static_cast<std::size_t>(y) * width + x] > 0;
  }
};

struct Scenario {
  std::int32_t startX, startY, goalX, goalY;
  double optimalLength;  // eight neighbours, diagonals sqrt(2), no corner cutting
};

std::string MovingAiDir();  // the benchmark folder, "" when the test data is missing
// Null when the file is missing or any line disagrees with the header.
std::optional<MovingAiMap> LoadMovingAiMap(const std::string& path);
// Every scenario line; empty when the file is missing or malformed.
std::vector<Scenario> LoadScenarios(const std::string& path);
// Fewest side steps from start to goal, -1 when the goal cannot be reached.
std::int64_t SideStepDistance(const MovingAiMap& map, std::int32_t sx, std::int32_t sy,
                              std::int32_t gx, std::int32_t gy);

}  // namespace path_test
