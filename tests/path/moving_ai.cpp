/*
 * Loads grid maps and scenario lists in the Moving AI text formats for path tests, and gives a
 * breadth-first count of side steps between two cells to compare found paths with. A map becomes
 * one double per cell, 1 for '.' and 'G' and 0 for every other character, row after row. Scenarios
 * carry start, goal and an optimal length, each read from one line of the list.
 */
#include "path/moving_ai.h"

#include <filesystem>
#include <fstream>
#include <queue>
#include <sstream>

namespace path_test {

// Gives an empty string when the test data directory has no movingai directory.
std::string MovingAiDir() {
  const std::filesystem::path dir = std::filesystem::path(RAVELIN_TESTDATA_DIR) / "movingai";
  return std::filesystem::is_directory(dir) ? dir.string() : std::string();
}

std::optional<MovingAiMap> LoadMovingAiMap(const std::string& path) {
  std::ifstream in(path);
  std::string word, type;
  MovingAiMap map;
  // The header words must come in the order type, height, width, map; a missing or different word
  // gives no map.
  if (!(in >> word >> type) || word != "type") return std::nullopt;
  if (!(in >> word >> map.height) || word != "height") return std::nullopt;
  if (!(in >> word >> map.width) || word != "width") return std::nullopt;
  if (!(in >> word) || word != "map") return std::nullopt;
  // Each extent must be 1 to 4096, so a map has at most 4096 * 4096 = 16777216 cells.
  if (map.width <= 0 || map.height <= 0 || map.width > 4096 || map.height > 4096) return std::nullopt;
  map.values.reserve(static_cast<std::size_t>(map.width) * map.height);
  for (std::int32_t y = 0; y < map.height; ++y) {
    std::string row;
    // Each row is read as one whitespace-separated word and must be exactly width characters long.
    if (!(in >> row) || row.size() != static_cast<std::size_t>(map.width)) return std::nullopt;
    for (char c : row) map.values.push_back(c == '.' || c == 'G' ? 1.0 : 0.0);
  }
  return map;
}

std::vector<Scenario> LoadScenarios(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  // The first line must start with "version"; rfind from position 0 tests only that prefix.
  if (!std::getline(in, line) || line.rfind("version", 0) != 0) return {};
  std::vector<Scenario> scenarios;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    int bucket, width, height;
    std::string mapName;
    Scenario s;
    // The map name, width and height of each line are read only to get past them; they are not
    // kept in the scenario.
    if (!(fields >> bucket >> mapName >> width >> height >> s.startX >> s.startY >> s.goalX >>
          s.goalY >> s.optimalLength)) {
      // One malformed line discards every scenario of the file.
      return {};
    }
    scenarios.push_back(s);
  }
  return scenarios;
}

std::int64_t SideStepDistance(const MovingAiMap& map, std::int32_t sx, std::int32_t sy,
                              std::int32_t gx, std::int32_t gy) {
  if (!map.passable(sx, sy) || !map.passable(gx, gy)) return -1;
  // -1 marks a cell not yet seen; each cell is queued once, on first discovery, so its distance is
  // the fewest side steps from the start.
  std::vector<std::int64_t> distance(map.values.size(), -1);
  auto index = [&](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * map.width + x;
  };
  std::queue<std::pair<std::int32_t, std::int32_t>> queue;
  distance[index(sx, sy)] = 0;
  queue.push({sx, sy});
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop();
    // The goal is checked when taken from the queue, so a start equal to the goal gives 0.
    if (x == gx && y == gy) return distance[index(x, y)];
    const std::int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const std::int32_t nx = x + s[0], ny = y + s[1];
      if (!map.passable(nx, ny) || distance[index(nx, ny)] >= 0) continue;
      distance[index(nx, ny)] = distance[index(x, y)] + 1;
      queue.push({nx, ny});
    }
  }
  // The queue ran out without reaching the goal, so no side-step path exists.
  return -1;
}

}  // namespace path_test
