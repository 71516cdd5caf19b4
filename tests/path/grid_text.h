// Small test grids drawn as text, and checks on the paths found in them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "ravelin.h"

namespace path_test {

// One string per row: '#' is a wall (0), '.' costs 1, a digit its value.
inline RtArray GridFromRows(std::initializer_list<std::string_view> rows) {
  RtArray grid;
  const auto height = static_cast<std::int32_t>(rows.size());
  const auto width = static_cast<std::int32_t>(rows.begin()->size());
  grid.Redim(width, height);
  std::int32_t y = 0;
  for (std::string_view row : rows) {
    for (std::int32_t x = 0; x < width; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      grid(x, y) = c == '#' ? 0.0 : c == '.' ? 1.0 : c - '0';
    }
    ++y;
  }
  return grid;
}

inline RtIntArray IntGrid(const RtArray& grid) {
  RtIntArray ints;
  ints.Redim(grid.Dim1(), grid.Dim2());
  for (std::int32_t y = 0; y < grid.Dim2(); ++y) {
    for (std::int32_t x = 0; x < grid.Dim1(); ++x) ints(x, y) = static_cast<RtInt>(grid(x, y));
  }
  return ints;
}

struct Cell {
  std::int32_t x;
  std::int32_t y;
  bool operator==(const Cell&) const = default;
};

// The rows (x, y) of a path array.
template <typename PathArray>
std::vector<Cell> PathCells(const PathArray& path) {
  std::vector<Cell> cells;
  if (path.Rank() == 0) return cells;
  for (std::int32_t row = 0; row < path.Dim1(); ++row) {
    cells.push_back({static_cast<std::int32_t>(path(row, 0)), static_cast<std::int32_t>(path(row, 1))});
  }
  return cells;
}

// Sum of entry costs (grid values) along a four-connected path of walkable
// cells; fails the test when a step is not to a side neighbour or enters a wall.
inline double FourConnectedPathCost(const RtArray& grid, const std::vector<Cell>& cells) {
  double cost = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell c = cells[i];
    EXPECT_TRUE(c.x >= 0 && c.x < grid.Dim1() && c.y >= 0 && c.y < grid.Dim2()) << "row " << i;
    if (!(c.x >= 0 && c.x < grid.Dim1() && c.y >= 0 && c.y < grid.Dim2())) return -1;
    EXPECT_GT(grid(c.x, c.y), 0.0) << "row " << i << " is a wall";
    if (i == 0) continue;
    EXPECT_EQ(std::abs(c.x - cells[i - 1].x) + std::abs(c.y - cells[i - 1].y), 1) << "row " << i;
    cost += grid(c.x, c.y);
  }
  return cost;
}

}  // namespace path_test
