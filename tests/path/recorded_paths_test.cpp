// PATH_FIND and the planner class keep finding exactly the paths they found
// when recorded_paths.txt was written: the same cells in the same order, ties
// between equal-cost routes broken the same way. The queries come from the
// Moving AI scenario files: PATH_FIND on the maps as they are (every step
// costs the same, so ties are everywhere) and with uneven cell values (so
// closed cells get reopened), and the planner with its diagonal step rules.
//
// The file was recorded once from the first planner, with
//   RAVELIN_RECORD_PATHS=1 path_tests --gtest_also_run_disabled_tests
//     --gtest_filter='RecordingPathsTest.DISABLED_Record'
// (the diagonal lines by the same selection built against that planner's
// sources). Recording it again from a newer planner would only compare it
// with itself.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "path/astar_planner.h"
#include "path/moving_ai.h"
#include "ravelin.h"

namespace {

using path_test::LoadMovingAiMap;
using path_test::LoadScenarios;
using path_test::MovingAiMap;
using path_test::Scenario;

const char* const kRecordFile = RAVELIN_PATH_TEST_DIR "/recorded_paths.txt";

// "plain": PATH_FIND on the map's own values (1 passable, 0 wall), as numbers.
// "uneven": PATH_FIND with values 1 … 9 from each passable cell's position, as integers.
// "diagonal…": the planner on the map's own values with these step rules:
struct DiagonalKind {
  const char* name;
  std::int32_t flags;
};
constexpr DiagonalKind kDiagonalKinds[] = {
    {"diagonal", ravelin::path::kDiagonalSteps | ravelin::path::kDiagonalCostsRoot2},
    {"diagonal-no-corner-cutting",
     ravelin::path::kDiagonalSteps | ravelin::path::kDiagonalCostsRoot2 | ravelin::path::kNoCornerCutting},
    {"diagonal-at-cell-cost", ravelin::path::kDiagonalSteps},
};

struct Query {
  std::string map;
  std::string grid;
  double weight = 0.5;
  std::int32_t startX = 0, startY = 0, goalX = 0, goalY = 0;
};

struct RecordedOutcome {
  RtInt rows = 0;
  std::uint64_t hash = 0;  // of the path's cells from the start, and the planner's total cost
};

// FNV-1a over 32-bit values, byte by byte.
class Hash {
 public:
  void mix(std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      value_ ^= static_cast<std::uint32_t>(v) >> (8 * i) & 0xFFu;
      value_ *= 1099511628211ull;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 1469598103934665603ull;
};

std::uint64_t PathHash(const RtIntArray& path, RtInt rows) {
  Hash hash;
  for (RtInt row = 0; row < rows; ++row) {
    hash.mix(path(row, 0));
    hash.mix(path(row, 1));
  }
  return hash.value();
}

std::int32_t UnevenValue(std::int32_t x, std::int32_t y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<std::int32_t>(1 + h % 9);
}

// The grids of one map, built once.
struct Grids {
  MovingAiMap map;
  RtArray plain;
  RtIntArray uneven;
};

Grids MakeGrids(const MovingAiMap& map) {
  Grids g;
  g.map = map;
  g.plain.Redim(map.width, map.height);
  g.uneven.Redim(map.width, map.height);
  for (std::int32_t y = 0; y < map.height; ++y) {
    for (std::int32_t x = 0; x < map.width; ++x) {
      const bool passable = map.passable(x, y);
      g.plain(x, y) = passable ? 1 : 0;
      g.uneven(x, y) = passable ? UnevenValue(x, y) : 0;
    }
  }
  return g;
}

const DiagonalKind* FindDiagonalKind(const std::string& name) {
  for (const DiagonalKind& kind : kDiagonalKinds) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

RecordedOutcome PlannerSearch(const Grids& grids, const Query& q, std::int32_t flags) {
  ravelin::path::PlannerParams p;
  p.startX = q.startX;
  p.startY = q.startY;
  p.goalX = q.goalX;
  p.goalY = q.goalY;
  p.flags = flags;
  p.weight = static_cast<float>(q.weight);
  p.width = grids.map.width;
  p.height = grids.map.height;
  p.grid = grids.map.values.data();
  ravelin::path::AStarPlanner planner;
  if (planner.Configure(p) != 1) return {};
  planner.BeginSearch();
  planner.Search();
  std::vector<const ravelin::path::Node*> chain;
  for (const ravelin::path::Node* n = planner.Result(); n != nullptr; n = n->parent) chain.push_back(n);
  Hash hash;
  for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
    hash.mix((*n)->x);
    hash.mix((*n)->y);
  }
  hash.mix(std::bit_cast<std::int32_t>(planner.TotalCost()));
  return {static_cast<RtInt>(chain.size()), hash.value()};
}

RecordedOutcome FindPath(const Grids& grids, const Query& q) {
  if (const DiagonalKind* kind = FindDiagonalKind(q.grid)) return PlannerSearch(grids, q, kind->flags);
  RtIntArray path;
  const RtInt rows =
      q.grid == "uneven"
          ? PATH_FIND(grids.uneven, path, q.weight, q.startX, q.startY, q.goalX, q.goalY)
          : PATH_FIND(grids.plain, path, q.weight, q.startX, q.startY, q.goalX, q.goalY);
  return {rows, PathHash(path, rows)};
}

std::string QueryText(const Query& q) {
  std::ostringstream text;
  text << q.map << ' ' << q.grid << ' ' << q.weight << ' ' << q.startX << ' ' << q.startY << ' '
       << q.goalX << ' ' << q.goalY;
  return text.str();
}

// Loads each map once, on first use; fails the test for a missing one.
class MapCache {
 public:
  const Grids* get(const std::string& name) {
    auto found = grids_.find(name);
    if (found != grids_.end()) return &found->second;
    const auto map = LoadMovingAiMap(path_test::MovingAiDir() + "/" + name);
    EXPECT_TRUE(map.has_value()) << name;
    if (!map) return nullptr;
    return &grids_.emplace(name, MakeGrids(*map)).first->second;
  }

 private:
  std::map<std::string, Grids> grids_;
};

// One part of the file: a map and a grid kind, so each part stays well within
// a test's time under the sanitizers.
struct Part {
  const char* map;
  const char* grid;
};

class RecordedPathsTest : public ::testing::TestWithParam<Part> {};

TEST_P(RecordedPathsTest, PathFindFindsTheRecordedPaths) {
  const Part part = GetParam();
  ASSERT_FALSE(path_test::MovingAiDir().empty()) << "Moving AI test data not found";
  std::ifstream in(kRecordFile);
  ASSERT_TRUE(in) << kRecordFile;
  MapCache maps;
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Query q;
    RecordedOutcome expected;
    std::string hash;
    ASSERT_TRUE(fields >> q.map >> q.grid >> q.weight >> q.startX >> q.startY >> q.goalX >> q.goalY >>
                expected.rows >> hash)
        << line;
    if (q.map != part.map || q.grid != part.grid) continue;
    expected.hash = std::strtoull(hash.c_str(), nullptr, 16);
    const Grids* grids = maps.get(q.map);
    ASSERT_NE(grids, nullptr);
    const RecordedOutcome got = FindPath(*grids, q);
    EXPECT_EQ(got.rows, expected.rows) << QueryText(q);
    EXPECT_EQ(got.hash, expected.hash) << QueryText(q);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no query for this part in " << kRecordFile;
}

INSTANTIATE_TEST_SUITE_P(MapsAndGrids, RecordedPathsTest,
                         ::testing::Values(Part{"lak304d.map", "plain"}, Part{"lak304d.map", "uneven"},
                                           Part{"64room_000.map", "plain"}, Part{"64room_000.map", "uneven"},
                                           Part{"lak304d.map", "diagonal"},
                                           Part{"lak304d.map", "diagonal-no-corner-cutting"},
                                           Part{"lak304d.map", "diagonal-at-cell-cost"},
                                           Part{"64room_000.map", "diagonal"},
                                           Part{"64room_000.map", "diagonal-no-corner-cutting"},
                                           Part{"64room_000.map", "diagonal-at-cell-cost"}),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           std::string name = std::string(info.param.map) + "_" + info.param.grid;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Which scenarios are recorded: every stride-th one up to a length, per grid and weight.
struct Selection {
  const char* map;
  const char* grid;
  double weight;
  std::size_t first;
  std::size_t stride;
  double longest;  // optimal eight-neighbour length; the files list scenarios by length
};
constexpr Selection kSelections[] = {
    {"lak304d.map", "plain", 0.5, 0, 8, 1e9},
    {"lak304d.map", "plain", 0.0, 3, 24, 1e9},
    {"lak304d.map", "plain", 1.0, 5, 24, 1e9},
    {"lak304d.map", "uneven", 0.5, 7, 24, 1e9},
    {"lak304d.map", "uneven", 0.0, 11, 48, 1e9},
    {"lak304d.map", "uneven", 0.75, 13, 48, 1e9},
    {"lak304d.map", "uneven", 1.0, 17, 48, 1e9},
    {"64room_000.map", "plain", 0.5, 0, 20, 1e9},
    {"64room_000.map", "plain", 0.0, 1, 40, 60},
    {"64room_000.map", "plain", 1.0, 9, 60, 1e9},
    {"64room_000.map", "uneven", 0.5, 13, 100, 1e9},
    {"64room_000.map", "uneven", 1.0, 29, 100, 1e9},
    {"lak304d.map", "diagonal", 0.5, 0, 12, 1e9},
    {"lak304d.map", "diagonal", 1.0, 5, 24, 1e9},
    {"lak304d.map", "diagonal", 0.0, 7, 48, 1e9},
    {"lak304d.map", "diagonal-no-corner-cutting", 0.5, 3, 12, 1e9},
    {"lak304d.map", "diagonal-no-corner-cutting", 0.75, 9, 24, 1e9},
    {"lak304d.map", "diagonal-at-cell-cost", 0.5, 1, 16, 1e9},
    {"lak304d.map", "diagonal-at-cell-cost", 1.0, 11, 32, 1e9},
    {"64room_000.map", "diagonal", 0.5, 0, 80, 1e9},
    {"64room_000.map", "diagonal-no-corner-cutting", 0.5, 40, 80, 1e9},
    {"64room_000.map", "diagonal-at-cell-cost", 1.0, 20, 80, 1e9},
};

TEST(RecordingPathsTest, DISABLED_Record) {
  if (std::getenv("RAVELIN_RECORD_PATHS") == nullptr) GTEST_SKIP() << "RAVELIN_RECORD_PATHS not set";
  const std::string dir = path_test::MovingAiDir();
  ASSERT_FALSE(dir.empty());
  MapCache maps;
  std::ostringstream out;
  out << "# map grid weight startX startY goalX goalY rows path-hash\n";
  for (const Selection& s : kSelections) {
    const Grids* grids = maps.get(s.map);
    ASSERT_NE(grids, nullptr);
    const auto scenarios = LoadScenarios(dir + "/" + s.map + ".scen");
    ASSERT_FALSE(scenarios.empty());
    for (std::size_t i = s.first; i < scenarios.size(); i += s.stride) {
      const Scenario& sc = scenarios[i];
      if (sc.optimalLength > s.longest) break;
      const Query q{s.map, s.grid, s.weight, sc.startX, sc.startY, sc.goalX, sc.goalY};
      const RecordedOutcome o = FindPath(*grids, q);
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016" PRIx64, o.hash);
      out << QueryText(q) << ' ' << o.rows << ' ' << hash << '\n';
    }
  }
  std::ofstream file(kRecordFile);
  file << out.str();
  ASSERT_TRUE(file.good());
}

}  // namespace
