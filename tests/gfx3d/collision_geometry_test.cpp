// Sphere, box and ray tests against a unit cube and a single triangle, in the
// object's own space, with the hit faces worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "gfx3d/box_triangle.h"
#include "gfx3d/frame_collision.h"
#include "gfx3d/segment_triangle.h"
#include "gfx3d/sphere_triangle.h"
#include "gfx3d/triangle_list.h"
#include "unit_cube.h"

namespace {

using namespace ravelin::gfx3d;

using scene_test::Positions;
using scene_test::ViewOf;

// Each call gives a fresh copy of the shared cube positions. Tests keep it in a named local for as
// long as the view made from it is used.
Positions UnitCube() { return scene_test::UnitCubePositions(); }

// Vertices a, b and c of a right triangle in z = 0 with legs of 1 along x and y. Its hypotenuse
// b-c lies on the line x + y = 1.
const Positions kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The cube is centred on the origin, so each triangle's centroid points out of its face. A
// positive dot with (b - a) x (c - a) therefore means each of the 12 triangles winds
// counter-clockwise as seen from outside.
TEST(CollisionGeometry, CubeFacesPointOutwards) {
  Positions cube = UnitCube();
  TriangleList view = ViewOf(cube);
  for (std::size_t i = 0; i < 36; i += 3) {
    Vec3 a = view.Vertex(i), b = view.Vertex(i + 1), c = view.Vertex(i + 2);
    Vec3 centre = (a + b + c) * (1.0f / 3.0f);
    EXPECT_GT(Dot(Cross(b - a, c - a), centre), 0.0f) << "triangle at " << i;
  }
}

struct SphereCase {
  const char* what;
  bool cube;  // else the single triangle
  Vec3 centre;
  float radius;
  bool hit;
  int face;
};

TEST(CollisionGeometry, SpheresAgainstCubeAndTriangle) {
  // Worked: the +z face lies at z = 0.5, so a sphere at z = 1 needs a radius over 0.5. The sphere
  // at the origin with radius 0.2 meets no face, since only the surface counts. On the triangle,
  // (0.5, -0.1, 0.05) is about 0.112 from edge a-b, inside 0.12, while (0.5, -0.2, 0) is 0.2 away.
  // (-0.05, 1.05, 0) is about 0.071 from corner c. A vertex inside the sphere is a hit with face
  // -1, as at (0.25, 0.25, 0.3), about 0.464 from a.
  const SphereCase cases[] = {
      {"above the +z face, x > y half", true, {0.1f, -0.05f, 1.0f}, 0.55f, true, 24},
      {"low over the +z face, y > x half", true, {-0.3f, 0.3f, 0.6f}, 0.15f, true, 27},
      {"over the y > x half, reaching the diagonal of the face's first triangle", true, {-0.1f, 0.05f, 1.0f}, 0.55f,
       true, 24},
      {"short of the +z face", true, {0.1f, -0.05f, 1.0f}, 0.45f, false, -1},
      {"holds the cube's first vertex", true, {0.5f, -0.5f, -0.5f}, 0.01f, true, -1},
      {"inside the cube, touching no face", true, {0, 0, 0}, 0.2f, false, -1},
      {"far away: bounding sphere", true, {10, 0, 0}, 1.0f, false, -1},
      {"centre in the plane inside the triangle", false, {0.25f, 0.25f, 0}, 0.1f, true, 0},
      {"first vertex inside", false, {0.25f, 0.25f, 0.3f}, 0.5f, true, -1},
      {"grazes edge a-b from outside", false, {0.5f, -0.1f, 0.05f}, 0.12f, true, 0},
      {"passes edge a-b", false, {0.5f, -0.2f, 0}, 0.12f, false, -1},
      {"in front of the plane", false, {0.25f, 0.25f, 0.2f}, 0.1f, false, -1},
      {"behind the plane", false, {0.25f, 0.25f, -0.2f}, 0.1f, false, -1},
      {"near corner c only", false, {-0.05f, 1.05f, 0}, 0.1f, true, 0},
  };
  Positions cube = UnitCube();
  for (const SphereCase& c : cases) {
    TriangleList view = ViewOf(c.cube ? cube : kTriangle);
    // 1234 is no expected answer, so every case checks that the call writes the face on a miss as
    // well as on a hit.
    std::int32_t face = 1234;
    SphereTriangleResult working;
    EXPECT_EQ(SphereHitsFrame(view, EnclosingSphere(view), c.centre, c.radius, face, working), c.hit) << c.what;
    EXPECT_EQ(face, c.face) << c.what;
  }
}

TEST(CollisionGeometry, SphereTestKeepsItsPlaneFindings) {
  // Worked: (c - a) x (b - a) = (0, 1, 0) x (1, 0, 0) = (0, 0, -1). The centre at z = 0.05 is
  // therefore -0.05 along the normal, within the radius of 0.1.
  SphereTriangleResult r = SphereTouchesTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 0.05f}, 0.1f);
  EXPECT_TRUE(r.hit);
  EXPECT_EQ(r.side, PlaneSide::Intersecting);
  // (c - a) x (b - a) points down for this counter-clockwise triangle.
  EXPECT_FLOAT_EQ(r.normal.z, -1.0f);
  EXPECT_FLOAT_EQ(r.distance, -0.05f);
  // InFront is the normal's side, here below the plane. z = -0.5 is +0.5 along the normal and z =
  // 0.5 is -0.5, both further than the radius.
  EXPECT_EQ(SphereTouchesTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, -0.5f}, 0.1f).side, PlaneSide::InFront);
  EXPECT_EQ(SphereTouchesTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 0.5f}, 0.1f).side, PlaneSide::Behind);
  EXPECT_EQ(SphereTouchesTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, -0.1f}, 0.1f).side, PlaneSide::Behind)
      << "exactly r in front counts as behind";
}

struct BoxCase {
  const char* what;
  bool cube;
  OrientedBox box;
  bool hit;
  int face;
};

// half holds half sizes. Only the first two axes are set, turned about z: at 45 degrees they are
// (0.707, 0.707, 0) and (-0.707, 0.707, 0). The third axis is left as OrientedBox gives it.
OrientedBox Box(Vec3 centre, Vec3 half, float degreesAboutZ = 0) {
  OrientedBox b;
  b.centre = centre;
  b.half = half;
  float r = degreesAboutZ * 3.14159265f / 180.0f;
  b.axes[0] = {std::cos(r), std::sin(r), 0};
  b.axes[1] = {-std::sin(r), std::cos(r), 0};
  return b;
}

TEST(CollisionGeometry, BoxesAgainstCubeAndTriangle) {
  // Worked: the cube's +x face is at x = 0.5. The square box at x = 0.9 with half size 0.3 stops
  // at 0.6, but turned 45 degrees its corner reaches 0.9 - 0.3 * sqrt(2), about 0.476. The box at
  // (0.6, 0.6) lies within the triangle's x and y range, yet its nearest corner (0.55, 0.55) has x
  // + y = 1.1, past the hypotenuse. A box bottom exactly on the face plane, at z = 1 with half
  // height 0.5, counts as a hit.
  const BoxCase cases[] = {
      {"reaches down through +z", true, Box({0, 0, 1}, {0.2f, 0.2f, 0.6f}), true, 24},
      {"stops short of +z", true, Box({0, 0, 1}, {0.2f, 0.2f, 0.4f}), false, -1},
      {"touches +z exactly", true, Box({0, 0, 1}, {0.2f, 0.2f, 0.5f}), true, 24},
      {"inside the cube: no face", true, Box({0, 0, 0}, {0.1f, 0.1f, 0.1f}), false, -1},
      {"beside +x, square on", true, Box({0.9f, 0, 0}, {0.3f, 0.3f, 0.3f}), false, -1},
      {"beside +x, turned 45° so a corner pokes in", true, Box({0.9f, 0, 0}, {0.3f, 0.3f, 0.3f}, 45), true, 0},
      {"holds the triangle", false, Box({0, 0, 0}, {2, 2, 2}), true, 0},
      {"cuts edge b-c only", false, Box({0.5f, 0.5f, 0}, {0.05f, 0.05f, 0.05f}), true, 0},
      {"beyond the hypotenuse, within the bounding boxes", false, Box({0.6f, 0.6f, 0}, {0.05f, 0.05f, 0.05f}), false, -1},
      {"beyond the hypotenuse, turned", false, Box({0.62f, 0.62f, 0}, {0.1f, 0.01f, 0.01f}, 45), false, -1},
      {"over the plane", false, Box({0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}), false, -1},
  };
  Positions cube = UnitCube();
  for (const BoxCase& c : cases) {
    TriangleList view = ViewOf(c.cube ? cube : kTriangle);
    std::int32_t face = 1234;
    EXPECT_EQ(BoxHitsFrame(view, EnclosingSphere(view), c.box, face), c.hit) << c.what;
    EXPECT_EQ(face, c.face) << c.what;
  }
}

struct RayCase {
  const char* what;
  bool cube;
  Vec3 start, direction;  // unit
  double distance;
  int face;
};

TEST(CollisionGeometry, RaysAgainstCubeAndTriangle) {
  // Rays hit triangles from either side. From inside the cube the +z wall is met from behind, and
  // the triangle is hit from below as well as from above. No hit gives distance 0 and face -1.
  const RayCase cases[] = {
      {"down onto +z, x > y half", true, {0.25f, -0.1f, 5}, {0, 0, -1}, 4.5, 24},
      {"down onto +z, y > x half", true, {-0.25f, 0.1f, 5}, {0, 0, -1}, 4.5, 27},
      {"pointing away", true, {0.25f, -0.1f, 5}, {0, 0, 1}, 0, -1},
      {"from inside: the wall ahead", true, {0.1f, -0.2f, 0}, {0, 0, 1}, 0.5, 24},
      {"along x onto -x", true, {-5, 0.2f, 0.3f}, {1, 0, 0}, 4.5, 6},
      {"misses beside the cube", true, {2, 2, 5}, {0, 0, -1}, 0, -1},
      {"through the triangle", false, {0.2f, 0.2f, 3}, {0, 0, -1}, 3, 0},
      {"up through the triangle from below", false, {0.2f, 0.2f, -2}, {0, 0, 1}, 2, 0},
      {"in the triangle's plane", false, {-1, 0.2f, 0}, {1, 0, 0}, 0, -1},
      {"beside the hypotenuse", false, {0.6f, 0.6f, 3}, {0, 0, -1}, 0, -1},
  };
  Positions cube = UnitCube();
  for (const RayCase& c : cases) {
    TriangleList view = ViewOf(c.cube ? cube : kTriangle);
    std::int32_t face = 1234;
    // The second point is the start plus a unit direction, so the returned parameter, counted in
    // segment lengths, equals the distance here.
    EXPECT_NEAR(RayHitsFrame(view, c.start, c.start + c.direction, face), c.distance, 1e-5) << c.what;
    EXPECT_EQ(face, c.face) << c.what;
  }
}

TEST(CollisionGeometry, RaysPassingTheBoundingSphereMissAndTheRestAreTested) {
  Positions cube = UnitCube();
  TriangleList view = ViewOf(cube);
  // The bound goes in as the optional last argument and may only skip work, never change an
  // answer. The loop checks this for hits, misses, near grazes at 0.49 and 0.4999 from the axes,
  // and diagonals from (0.8, 0.8, 0), which lies outside the sphere of radius sqrt(0.75).
  const BoundingSphere bound = EnclosingSphere(view);
  struct Case {
    Vec3 start, direction;
  };
  // Each answer with the sphere equals the answer without it.
  const Case cases[] = {{{0.25f, -0.1f, 5}, {0, 0, -1}}, {{0.25f, -0.1f, 5}, {0, 0, 1}}, {{0.1f, -0.2f, 0}, {0, 0, 1}},
                        {{2, 2, 5}, {0, 0, -1}},         {{0.49f, 0.49f, 9}, {0, 0, -1}}, {{-9, 0.4999f, 0.4999f}, {1, 0, 0}},
                        {{0.8f, 0.8f, 0}, {-1, -1, 0}},  {{0.8f, 0.8f, 0}, {1, 1, 0}}};
  for (const Case& c : cases) {
    std::int32_t plainFace = 0, boundFace = 0;
    const Vec3 q = c.start + c.direction;
    EXPECT_EQ(RayHitsFrame(view, c.start, q, boundFace, &bound), RayHitsFrame(view, c.start, q, plainFace));
    EXPECT_EQ(boundFace, plainFace);
  }
  // Heading down from (2, 2, 5), the ray passes about 2.83 from the centre, beyond the radius of
  // about 0.866.
  EXPECT_FALSE(RayReachesSphere({2, 2, 5}, {2, 2, 4}, bound));
  EXPECT_FALSE(RayReachesSphere({0, 0, 5}, {0, 0, 6}, bound)) << "the sphere behind the start";
  EXPECT_TRUE(RayReachesSphere({0, 0, 0.1f}, {0, 0, 1.1f}, bound)) << "a start inside";
  EXPECT_TRUE(RayReachesSphere({0, 0, 5}, {0, 0, 5}, bound)) << "no direction: no shortcut";
}

TEST(CollisionGeometry, SegmentParameterCountsInSegmentLengths) {
  // Worked: from z = 4 towards z = 2 the segment is 2 long and the plane z = 0 is 4 away, a
  // parameter of 2. Towards z = 6 the same plane gives -2.
  EXPECT_NEAR(SegmentMeetsTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 4}, {0.2f, 0.2f, 2}), 2.0, 1e-6);
  EXPECT_NEAR(SegmentMeetsTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 4}, {0.2f, 0.2f, 6}), -2.0, 1e-6)
      << "behind the start comes back negative";
  EXPECT_EQ(SegmentMeetsTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f, 4}, {0.2f, 0.2f, 4}), 0.0)
      << "no direction";
}

// The line triangle has no area and acts as its segment along x. A sphere 0.05 from it with radius
// 0.1 hits, one 0.2 away misses, and its working normal keeps x at 0. Rays never hit a triangle
// without area.
TEST(CollisionGeometry, DegenerateTrianglesNeverCrashAndActAsTheirEdges) {
  const Positions line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const Positions point = {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
  TriangleList lineView = ViewOf(line), pointView = ViewOf(point);
  std::int32_t face = 0;
  SphereTriangleResult working;
  EXPECT_TRUE(SphereHitsFrame(lineView, EnclosingSphere(lineView), {0.5f, 0.05f, 0}, 0.1f, face, working));
  EXPECT_EQ(face, 0);
  EXPECT_EQ(working.normal.x, 0.0f);
  EXPECT_FALSE(SphereHitsFrame(lineView, EnclosingSphere(lineView), {0.5f, 0.2f, 0}, 0.1f, face, working));
  EXPECT_EQ(RayHitsFrame(lineView, {0.5f, 0, 1}, {0.5f, 0, 0}, face), 0.0) << "no area, no ray hit";
  EXPECT_EQ(RayHitsFrame(pointView, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0}, face), 0.0);
  EXPECT_TRUE(BoxHitsFrame(lineView, EnclosingSphere(lineView), Box({0.5f, 0, 0}, {0.05f, 0.05f, 0.05f}), face));
  EXPECT_FALSE(BoxHitsFrame(lineView, EnclosingSphere(lineView), Box({0.5f, 0.2f, 0}, {0.05f, 0.05f, 0.05f}), face));
  // The point triangle sits at (0.5, 0.5, 0.5). The box spanning x 0.42 to 0.52 holds it; the one
  // spanning 0.25 to 0.35 does not.
  EXPECT_TRUE(BoxHitsFrame(pointView, EnclosingSphere(pointView), Box({0.47f, 0.5f, 0.5f}, {0.05f, 0.05f, 0.05f}), face));
  EXPECT_FALSE(BoxHitsFrame(pointView, EnclosingSphere(pointView), Box({0.3f, 0.5f, 0.5f}, {0.05f, 0.05f, 0.05f}), face));
  // Each vertex carries one NaN. The ray must come back as a miss and reset the face to -1.
  const Positions nans = {{NAN, 0, 0}, {1, NAN, 0}, {0, 1, NAN}};
  TriangleList nanView = ViewOf(nans);
  EXPECT_EQ(RayHitsFrame(nanView, {0.2f, 0.2f, 1}, {0.2f, 0.2f, 0}, face), 0.0);
  EXPECT_EQ(face, -1);
}

TEST(CollisionGeometry, ShortFramesAndTrailingVerticesAreNotRead) {
  Positions two = {{0, 0, 0}, {1, 0, 0}};
  std::int32_t face = 5;
  SphereTriangleResult working;
  // Two vertices make no triangle. The sphere misses even with radius 10 and an empty bound, and
  // face goes from 5 to -1.
  EXPECT_FALSE(SphereHitsFrame(ViewOf(two), {}, {0, 0, 0}, 10, face, working));
  EXPECT_EQ(face, -1);
  EXPECT_EQ(RayHitsFrame(ViewOf(two), {0.1f, 0.1f, 1}, {0.1f, 0.1f, 0}, face), 0.0);
  // The fourth vertex, after the last whole triangle, is left out. The ray still meets the
  // triangle at parameter 1 with face 0.
  Positions four = kTriangle;
  four.push_back({0.2f, 0.2f, 0});
  EXPECT_NEAR(RayHitsFrame(ViewOf(four), {0.2f, 0.2f, 1}, {0.2f, 0.2f, 0}, face), 1.0, 1e-6);
  EXPECT_EQ(face, 0);
}

TEST(CollisionGeometry, BoundingSphereHoldsEveryVertex) {
  Positions cloud;
  // A cloud with very uneven extents, far from the origin: about 6 across in x, 0.02 in y and 1400
  // in z.
  for (int i = 0; i < 200; ++i) {
    float t = static_cast<float>(i);
    cloud.push_back({1000.0f + std::sin(t) * 3.0f, -50.0f + std::cos(t * 1.7f) * 0.01f, std::sin(t * 0.3f) * 700.0f});
  }
  for (const Positions& list : {cloud, UnitCube(), kTriangle}) {
    TriangleList view = ViewOf(list);
    BoundingSphere sphere = EnclosingSphere(view);
    for (std::size_t i = 0; i < view.vertexCount; ++i) {
      EXPECT_LE(LengthSquared(view.Vertex(i) - sphere.centre), sphere.radius * sphere.radius) << i;
    }
  }
  // The unit cube's corners are sqrt(3 * 0.25) from its centre, so this radius is the smallest
  // that holds them. An empty list gives radius 0.
  EXPECT_NEAR(EnclosingSphere(ViewOf(UnitCube())).radius, std::sqrt(0.75f), 1e-5);
  EXPECT_EQ(EnclosingSphere(TriangleList{}).radius, 0.0f);
}

TEST(CollisionGeometry, SphereAgainstPlacementBox) {
  struct Case {
    Vec3 centre;
    float radius;
    bool hit;
  };
  // Sizes {2, 2, 2} make a box of half size 1 about the origin. Worked: (1.5, 0, 0) is 0.5 from
  // the +x face, so radius 0.5 touches and 0.49 does not. (2, 2, 0) is sqrt(2), about 1.414, from
  // the edge at (1, 1), so 1.5 touches and 1.4 misses. A zero radius at the centre is inside.
  const Case cases[] = {
      {{0, 0, 0}, 0, true},     {{1.5f, 0, 0}, 0.5f, true}, {{1.5f, 0, 0}, 0.49f, false},
      {{2, 2, 0}, 1.5f, true},  {{2, 2, 0}, 1.4f, false},   {{0, -1.2f, 0}, 0.25f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SphereTouchesBox(c.centre, c.radius, {2, 2, 2}), c.hit) << c.centre.x << "," << c.centre.y;
  }
}

TEST(CollisionGeometry, ScenePointsEnterObjectSpaceThroughTheTransposedRotation) {
  // Scene (10, 0, -1) less the move is (0, 0, -1), one unit along scene -z. The transposed
  // rotation maps that to object (1, 0, 0).
  Mat4 placement = Multiply(Translation({10, 0, 0}), Rotation(90, {0, 1, 0}));
  // The object's +x axis points along the scene's -z after a quarter turn about y.
  Vec3 p = IntoObjectSpace(placement, {10, 0, -1});
  EXPECT_NEAR(p.x, 1, 1e-6);
  EXPECT_NEAR(p.y, 0, 1e-6);
  EXPECT_NEAR(p.z, 0, 1e-6);
  // Sizes are whole lengths: -6 along scene z gives half size 3, and that axis comes out as object
  // -x.
  OrientedBox box = BoxIntoObjectSpace(placement, {10, 0, -1}, {2, 4, -6});
  EXPECT_NEAR(box.axes[2].x, -1, 1e-6) << "scene z is object -x";
  EXPECT_FLOAT_EQ(box.half.z, 3) << "negative sizes count as their size";
}

}  // namespace
