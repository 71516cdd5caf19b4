// PATH_FIND on the 512 x 512 Moving AI map 64room_000, four-connected, against
// a plain binary-heap A* and Boost.Graph's astar_search on the same map: long
// paths (582 … 983 steps) and short ones (at most 4 steps). The three run in
// turn on each query, in a rotating order, and must agree on the path length.
// Prints a table of medians, spreads and ratios.
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <optional>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "ravelin.h"

namespace {

struct Map {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> passable;  // cell (x, y) at y * width + x
};

struct Query {
  int startX, startY, goalX, goalY;
};

// The Moving AI corpus the tests read.
std::string DataDir() {
  const std::filesystem::path inRepository = std::filesystem::path(RAVELIN_SOURCE_DIR) / "tests/data/movingai";
  return inRepository.string();
}

std::optional<Map> LoadMap(const std::string& path) {
  std::ifstream in(path);
  std::string word, type;
  Map map;
  if (!(in >> word >> type >> word >> map.height >> word >> map.width >> word) || word != "map") {
    return std::nullopt;
  }
  for (int y = 0; y < map.height; ++y) {
    std::string row;
    if (!(in >> row) || static_cast<int>(row.size()) != map.width) return std::nullopt;
    for (char c : row) map.passable.push_back(c == '.' || c == 'G' ? 1 : 0);
  }
  return map;
}

std::vector<Query> LoadScenarios(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<Query> queries;
  std::getline(in, line);  // version
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string bucket, name, width, height;
    Query q;
    if (fields >> bucket >> name >> width >> height >> q.startX >> q.startY >> q.goalX >> q.goalY) {
      queries.push_back(q);
    }
  }
  return queries;
}

// Textbook A*: a binary heap of (f, cell) with stale entries skipped, every
// step costing 1, Manhattan distance as the heuristic. Its arrays live between
// queries, with a search number per cell instead of clearing them.
class TextbookAStar {
 public:
  explicit TextbookAStar(const Map& map)
      : map_(map), g_(map.passable.size()), seen_(map.passable.size(), 0), closed_(map.passable.size(), 0) {}

  // Steps of a shortest path, -1 when there is none.
  int find(const Query& q) {
    ++search_;
    const int w = map_.width;
    const int start = q.startY * w + q.startX, goal = q.goalY * w + q.goalX;
    auto h = [&](int cell) { return std::abs(cell % w - q.goalX) + std::abs(cell / w - q.goalY); };
    using Entry = std::pair<int, int>;  // f, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    g_[start] = 0;
    seen_[start] = search_;
    open.push({h(start), start});
    while (!open.empty()) {
      const int cell = open.top().second;
      open.pop();
      if (closed_[cell] == search_) continue;
      closed_[cell] = search_;
      if (cell == goal) return g_[cell];
      const int x = cell % w, y = cell / w;
      const int next[4] = {x > 0 ? cell - 1 : -1, x + 1 < w ? cell + 1 : -1, y > 0 ? cell - w : -1,
                           y + 1 < map_.height ? cell + w : -1};
      for (int n : next) {
        if (n < 0 || !map_.passable[n] || closed_[n] == search_) continue;
        const int g = g_[cell] + 1;
        if (seen_[n] == search_ && g_[n] <= g) continue;
        seen_[n] = search_;
        g_[n] = g;
        open.push({g + h(n), n});
      }
    }
    return -1;
  }

 private:
  const Map& map_;
  std::vector<int> g_;
  std::vector<std::uint32_t> seen_;
  std::vector<std::uint32_t> closed_;
  std::uint32_t search_ = 0;
};

// Boost.Graph's astar_search over the passable cells as vertices (walls stay
// unconnected), every edge of weight 1, ended by a visitor at the goal.
class BoostAStar {
 public:
  using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                      boost::property<boost::edge_weight_t, float>>;
  using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

  explicit BoostAStar(const Map& map)
      : map_(map), graph_(map.passable.size()), predecessor_(map.passable.size()), distance_(map.passable.size()) {
    const int w = map.width;
    for (int y = 0; y < map.height; ++y) {
      for (int x = 0; x < w; ++x) {
        const int cell = y * w + x;
        if (!map.passable[cell]) continue;
        if (x + 1 < w && map.passable[cell + 1]) boost::add_edge(cell, cell + 1, 1.0f, graph_);
        if (y + 1 < map.height && map.passable[cell + w]) boost::add_edge(cell, cell + w, 1.0f, graph_);
      }
    }
  }

  int find(const Query& q) {
    const int w = map_.width;
    const Vertex start = q.startY * w + q.startX, goal = q.goalY * w + q.goalX;
    try {
      boost::astar_search(graph_, start, Heuristic(w, q.goalX, q.goalY),
                          boost::predecessor_map(predecessor_.data())
                              .distance_map(distance_.data())
                              .visitor(GoalVisitor{goal}));
    } catch (const Found&) {
      int steps = 0;
      for (Vertex v = goal; v != start; v = predecessor_[v]) ++steps;
      return steps;
    }
    return -1;
  }

 private:
  struct Found {};
  struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    explicit GoalVisitor(Vertex g) : goal(g) {}
    void examine_vertex(Vertex v, const Graph&) const {
      if (v == goal) throw Found{};
    }
  };
  struct Heuristic : boost::astar_heuristic<Graph, float> {
    int width, goalX, goalY;
    Heuristic(int w, int gx, int gy) : width(w), goalX(gx), goalY(gy) {}
    float operator()(Vertex v) const {
      const int cell = static_cast<int>(v);
      return static_cast<float>(std::abs(cell % width - goalX) + std::abs(cell / width - goalY));
    }
  };

  const Map& map_;
  Graph graph_;
  std::vector<Vertex> predecessor_;
  std::vector<float> distance_;
};

struct Times {
  std::vector<double> ravelin, textbook, boost;  // milliseconds per call, one per query and round
};

// Runs each query `rounds` times on all three, `calls` calls per timing, in a
// rotating order. False when they disagree on a path length.
bool Measure(const std::vector<Query>& queries, int rounds, int calls, const RtArray& grid,
             TextbookAStar& textbook, BoostAStar& boostAStar, Times& times) {
  RtIntArray path;
  int turn = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const Query& q : queries) {
      int steps[3] = {0, 0, 0};
      double ms[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        const int who = (turn + k) % 3;
        const double t0 = bench::NowSeconds();
        for (int c = 0; c < calls; ++c) {
          if (who == 0) {
            steps[0] = PATH_FIND(grid, path, 0.5, q.startX, q.startY, q.goalX, q.goalY) - 1;
          } else if (who == 1) {
            steps[1] = textbook.find(q);
          } else {
            steps[2] = boostAStar.find(q);
          }
        }
        ms[who] = (bench::NowSeconds() - t0) * 1000.0 / calls;
      }
      ++turn;
      if (steps[0] != steps[1] || steps[0] != steps[2]) {
        std::fprintf(stderr, "(%d,%d)->(%d,%d): PATH_FIND %d steps, textbook %d, Boost %d\n", q.startX,
                     q.startY, q.goalX, q.goalY, steps[0], steps[1], steps[2]);
        return false;
      }
      times.ravelin.push_back(ms[0]);
      times.textbook.push_back(ms[1]);
      times.boost.push_back(ms[2]);
    }
  }
  return true;
}

std::string Spread(const std::vector<double>& ms, const char* format) {
  return bench::Format(format, bench::Percentile(ms, 0.5)) + " (" + bench::Format(format, bench::Percentile(ms, 0.25)) +
         " … " + bench::Format(format, bench::Percentile(ms, 0.75)) + ", max " +
         bench::Format(format, bench::Percentile(ms, 1.0)) + ")";
}

void AddRows(bench::Table& table, const char* what, const Times& t, const char* format) {
  const double ravelin = bench::Percentile(t.ravelin, 0.5);
  const double textbook = bench::Percentile(t.textbook, 0.5);
  const double boost = bench::Percentile(t.boost, 0.5);
  table.Row({what, Spread(t.ravelin, format), Spread(t.textbook, format), Spread(t.boost, format),
             bench::Format("%.2f", ravelin / boost), bench::Format("%.2f", ravelin / textbook)});
}

}  // namespace

int main() {
  const std::string dir = DataDir();
  const auto map = LoadMap(dir + "/64room_000.map");
  const std::vector<Query> scenarios = LoadScenarios(dir + "/64room_000.map.scen");
  if (!map || scenarios.empty()) {
    std::fprintf(stderr, "cannot read 64room_000 in %s\n", dir.c_str());
    return 1;
  }
  RtArray grid;
  grid.Redim(map->width, map->height);
  for (int y = 0; y < map->height; ++y) {
    for (int x = 0; x < map->width; ++x) grid(x, y) = map->passable[static_cast<std::size_t>(y * map->width + x)];
  }
  TextbookAStar textbook(*map);
  BoostAStar boostAStar(*map);

  // Long queries from the scenario list (it runs from short to long), by their
  // four-connected length; it has almost no paths of a few side steps, so the
  // short ones join random passable cells to cells at most 4 steps away.
  std::vector<Query> longQueries, shortQueries;
  for (auto q = scenarios.rbegin(); q != scenarios.rend() && longQueries.size() < 24; ++q) {
    const int steps = textbook.find(*q);
    if (steps >= 582 && steps <= 983) longQueries.push_back(*q);
  }
  std::mt19937 random(5);
  while (shortQueries.size() < 60) {
    const int x = static_cast<int>(random() % map->width), y = static_cast<int>(random() % map->height);
    const int dx = static_cast<int>(random() % 9) - 4, dy = static_cast<int>(random() % 9) - 4;
    const Query q{x, y, x + dx, y + dy};
    if (q.goalX < 0 || q.goalX >= map->width || q.goalY < 0 || q.goalY >= map->height) continue;
    if (!map->passable[static_cast<std::size_t>(y * map->width + x)]) continue;
    if (!map->passable[static_cast<std::size_t>(q.goalY * map->width + q.goalX)]) continue;
    const int steps = textbook.find(q);
    if (steps >= 1 && steps <= 4) shortQueries.push_back(q);
  }

  Times longTimes, shortTimes;
  if (!Measure(longQueries, 3, 1, grid, textbook, boostAStar, longTimes) ||
      !Measure(shortQueries, 5, 200, grid, textbook, boostAStar, shortTimes)) {
    return 1;
  }
  bench::Table table("PATH_FIND on 64room_000 (512 x 512), four-connected, weight 0.5: ms per query, "
                     "median (p25 … p75, max); ratios of medians",
                     {"paths", "PATH_FIND", "textbook A*", "Boost astar_search", "PATH_FIND / Boost",
                      "PATH_FIND / textbook"});
  AddRows(table,
          bench::Format("%.0f queries of 582 … 983 steps, 3 rounds", static_cast<double>(longQueries.size())).c_str(),
          longTimes, "%.2f");
  AddRows(table,
          bench::Format("%.0f queries of 1 … 4 steps, 5 rounds of 200 calls", static_cast<double>(shortQueries.size()))
              .c_str(),
          shortTimes, "%.4f");
  table.Print();
  return 0;
}
