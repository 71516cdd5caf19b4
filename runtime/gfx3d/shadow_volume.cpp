/*
 * Builds a shadow volume in two passes. The first walks the mesh's triangles: each triangle facing
 * the light adds its near cap and a reversed far cap, and each of its edges is counted in a map
 * keyed by the exact bit patterns of its two end points. The second walks that map: each edge
 * counted an odd number of times gets a two-triangle wall from the edge to its projection at
 * infinity (w = 0).
 */
#include "gfx3d/shadow_volume.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace ravelin::gfx3d {

namespace {

using PointKey = std::array<std::uint32_t, 3>;

PointKey KeyOf(Vec3 p) {
  // +0 and -0 are one position.
  if (p.x == 0.0f) p.x = 0.0f;
  if (p.y == 0.0f) p.y = 0.0f;
  if (p.z == 0.0f) p.z = 0.0f;
  PointKey key;
  // The key is the raw float bits, so two positions match only when they are exactly equal once
  // zeros are folded.
  std::memcpy(key.data(), &p, sizeof key);
  return key;
}

struct EdgeKey {
  PointKey low, high;
  bool operator==(const EdgeKey&) const = default;
};

struct EdgeHash {
  std::size_t operator()(const EdgeKey& e) const {
    std::uint64_t h = 1469598103934665603ull;
    // Mixes all six words in order, the lower end point first.
    for (std::uint32_t v : e.low) h = (h ^ v) * 1099511628211ull;
    for (std::uint32_t v : e.high) h = (h ^ v) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

struct EdgeUse {
  Vec3 from, to;
  int count = 0;
};

void Put(std::vector<float>& out, Vec3 p, float w) {
  out.insert(out.end(), {p.x, p.y, p.z, w});
}

}  // namespace

void BuildShadowVolume(const TriangleList& mesh, Vec3 light, std::vector<float>& out) {
  std::unordered_map<EdgeKey, EdgeUse, EdgeHash> edges;
  // Vertices are read in threes; one or two trailing vertices are ignored.
  for (std::size_t i = 0; i + 2 < mesh.vertexCount; i += 3) {
    const Vec3 corner[3] = {mesh.Vertex(i), mesh.Vertex(i + 1), mesh.Vertex(i + 2)};
    const Vec3 normal = Cross(corner[1] - corner[0], corner[2] - corner[0]);
    if (!(Dot(normal, light - corner[0]) > 0.0f)) continue;  // faces away, edge-on, or no area
    for (const Vec3& c : corner) Put(out, c, 1.0f);
    // The far cap, wound the other way round.
    for (int k = 2; k >= 0; --k) Put(out, corner[k] - light, 0.0f);
    for (int k = 0; k < 3; ++k) {
      const Vec3 from = corner[k], to = corner[(k + 1) % 3];
      PointKey a = KeyOf(from), b = KeyOf(to);
      // The smaller key goes first (array comparison), so A→B and B→A share one entry.
      EdgeKey key = a < b ? EdgeKey{a, b} : EdgeKey{b, a};
      EdgeUse& use = edges[key];
      // The first triangle to use an edge fixes its direction, and the wall is built in that
      // direction.
      if (use.count++ == 0) {
        use.from = from;
        use.to = to;
      }
    }
  }
  for (const auto& [key, use] : edges) {
    // A count of 2 is an edge shared by two lit triangles. A count of 1, or an odd count such as
    // 3, still gets a wall.
    if (use.count % 2 == 0) continue;  // inside the lit surface
    const Vec3 farFrom = use.from - light, farTo = use.to - light;
    Put(out, use.from, 1.0f);
    Put(out, farFrom, 0.0f);
    Put(out, use.to, 1.0f);
    Put(out, use.to, 1.0f);
    Put(out, farFrom, 0.0f);
    Put(out, farTo, 0.0f);
  }
}

}  // namespace ravelin::gfx3d
