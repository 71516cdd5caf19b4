// Shadow volumes built from triangle lists: the lit triangles capped at both
// ends and walled at the silhouette.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gfx3d/shadow_volume.h"
#include "unit_cube.h"

namespace {

using namespace ravelin::gfx3d;
using scene_test::Positions;
using scene_test::ViewOf;

// Vertex tallies of one shadow volume: near-cap vertices keep a non-zero w, and those at infinity
// have a w of zero.
struct Counts {
  int nearCap = 0, atInfinity = 0, total = 0;
};

// The volume is flat x, y, z, w quadruples, one per vertex, so a 48-float volume gives a total of
// 12; a w of exactly zero marks a vertex extruded to infinity.
Counts Count(const std::vector<float>& volume) {
  Counts c;
  c.total = static_cast<int>(volume.size() / 4);
  for (std::size_t i = 0; i < volume.size(); i += 4) (volume[i + 3] == 0.0f ? c.atInfinity : c.nearCap) += 1;
  return c;
}

TEST(ShadowVolume, ACubeLitFromAboveCastsFromItsTopAndItsFourTopEdges) {
  Positions cube = scene_test::UnitCubePositions();
  std::vector<float> volume;
  BuildShadowVolume(ViewOf(cube), {0, 10, 0}, volume);
  // Top: 2 triangles near, 2 at infinity; 4 silhouette edges, two triangles each.
  Counts c = Count(volume);
  // The total of 36 vertices is the top face's two triangles near (6) and again at infinity (6),
  // plus four silhouette walls of two triangles (6 vertices) each.
  EXPECT_EQ(c.total, 6 + 6 + 4 * 6);
  // Each wall's six vertices split three near and three at infinity, hence 6 + 4 * 3.
  EXPECT_EQ(c.nearCap, 6 + 4 * 3);
  for (std::size_t i = 0; i < volume.size(); i += 4) {
    if (volume[i + 3] == 0.0f) {
      EXPECT_LT(volume[i + 1], 0.0f) << "extruded away from the light";
    } else {
      EXPECT_FLOAT_EQ(volume[i + 1], 0.5f) << "near points on the top face";
    }
  }
}

TEST(ShadowVolume, ALightBeyondACornerSeesThreeFacesAndSixSilhouetteEdges) {
  Positions cube = scene_test::UnitCubePositions();
  std::vector<float> volume;
  // A light out past +x, +y and +z lights the cube's +x, +y and +z faces, six triangles in all.
  BuildShadowVolume(ViewOf(cube), {5, 6, 7}, volume);
  Counts c = Count(volume);
  EXPECT_EQ(c.total, 6 * 3 * 2 + 6 * 6) << "six lit triangles capped twice, six walls";
}

TEST(ShadowVolume, OpenMeshesWallTheirRimAndFacesAwayCastNothing) {
  const Positions quadUp = {{-1, 0, -1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
  std::vector<float> volume;
  BuildShadowVolume(ViewOf(quadUp), {0, 5, 0}, volume);
  // Two lit triangles capped twice (12) plus the four rim edges walled (24).
  EXPECT_EQ(Count(volume).total, 12 + 4 * 6) << "the shared diagonal is no silhouette";
  volume.clear();
  BuildShadowVolume(ViewOf(quadUp), {0, -5, 0}, volume);
  EXPECT_TRUE(volume.empty()) << "lit from behind";
  // The first triangle is collinear along x, and the second is three copies of one point.
  const Positions degenerate = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  BuildShadowVolume(ViewOf(degenerate), {0, 5, 0}, volume);
  EXPECT_TRUE(volume.empty()) << "triangles without area shade nothing";
  BuildShadowVolume(ViewOf(quadUp), {0, 0, 0}, volume);
  EXPECT_TRUE(volume.empty()) << "a light in the plane sees the quad edge-on";
}

}  // namespace
