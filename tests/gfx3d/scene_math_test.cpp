// The 3D view's maths on its own: projection boxes, the look-at matrix and
// its planes, placement composition and the world-screen conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx3d/placement_stack.h"
#include "gfx3d/projection.h"
#include "gfx3d/vec_math.h"
#include "gfx3d/world_screen.h"

namespace {

using namespace ravelin::gfx3d;

// π to double precision, for degree-radian conversions.
constexpr double kPi = 3.14159265358979323846;

::testing::AssertionResult Near(Vec3 got, Vec3 want, float tolerance = 1e-5f) {
  // Tolerance is per axis, not a distance. A failure message prints both vectors.
  if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
      std::fabs(got.z - want.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

TEST(Projection, FieldOfViewPicksFrustumOrOrthographicBox) {
  // The arguments are near, far, field of view in degrees, and aspect. With near 1 the frustum's
  // top is tan(45°/2).
  ProjectionBox perspective = ProjectionFor(1.0, 100.0, 45.0, 4.0 / 3.0);
  EXPECT_FALSE(perspective.orthographic);
  EXPECT_NEAR(perspective.top, std::tan(22.5 * kPi / 180.0), 1e-6);
  EXPECT_NEAR(perspective.right, perspective.top * 4.0 / 3.0, 1e-12);
  EXPECT_EQ(perspective.bottom, -perspective.top);
  // The view tangent uses the field of view plus 5°: tan 50° here.
  EXPECT_NEAR(perspective.viewTangent, std::tan(50.0 * kPi / 180.0), 1e-12) << "5° wider than the view";

  // A negative field of view selects an orthographic box. Its top is 100 times the frustum's for
  // near 1 and far 100.
  ProjectionBox flat = ProjectionFor(1.0, 100.0, -45.0, 4.0 / 3.0);
  EXPECT_TRUE(flat.orthographic);
  EXPECT_DOUBLE_EQ(flat.top, perspective.top * 100.0) << "half-height 100 times the near-plane one";
  EXPECT_DOUBLE_EQ(flat.viewTangent, kTangentOf89);
}

TEST(Projection, WideViewsCacheTheTangentOf89Degrees) {
  struct Case {
    double fov;
    double tangent;
  };
  // The tangent is taken of fov + 5°. 83.9 gives 88.9°, still below the cap; from 84 on, the
  // cached tangent of 89° is used.
  const Case cases[] = {{83.9, std::tan(88.9 * kPi / 180.0)}, {84.0, kTangentOf89}, {85.0, kTangentOf89},
                        {170.0, kTangentOf89}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ProjectionFor(1, 10, c.fov, 1).viewTangent, c.tangent, 1e-9) << "fov " << c.fov;
  }
  // The cached constant's arctangent is 89° in radians.
  EXPECT_NEAR(std::atan(kTangentOf89), 1.553343, 1e-6);
}

TEST(Projection, TangentSeriesFollowsTheTangentOverViewAngles) {
  for (double degrees = 1; degrees <= 80; degrees += 1) {
    // x runs over half of each angle from 1° to 80°. The tolerance is relative (2e-5) plus a tiny
    // absolute floor.
    double x = degrees * kPi / 360.0;
    EXPECT_NEAR(TangentSeries(x), std::tan(x), 2e-5 * std::tan(x) + 1e-7) << degrees;
  }
}

TEST(Projection, EmptyBoxesAreNotSent) {
  EXPECT_TRUE(ProjectionFor(1, 100, 45, 1).Usable());
  EXPECT_FALSE(ProjectionFor(1, 100, 0, 1).Usable()) << "fov 0: orthographic with no height";
  EXPECT_FALSE(ProjectionFor(0, 100, 45, 1).Usable()) << "a frustum needs a near plane above 0";
  EXPECT_FALSE(ProjectionFor(5, 5, 45, 1).Usable());
  EXPECT_FALSE(ProjectionFor(1, 100, 45, NAN).Usable());
  // Unlike a frustum, an orthographic box accepts a negative near value.
  EXPECT_TRUE(ProjectionFor(-10, 10, -30, 1).Usable()) << "an orthographic box may start behind the eye";
}

TEST(Projection, MatrixMapsTheBoxCornersToTheClipCube) {
  for (double fov : {45.0, -45.0}) {
    ProjectionBox box = ProjectionFor(2.0, 50.0, fov, 1.5);
    Mat4 m = ProjectionMatrix(box);
    // Transform returns homogeneous coordinates, so each is divided by w. The near top-right
    // corner must map to (1, 1, −1). It works for the orthographic box too, because there x and y
    // don't depend on depth.
    auto nearCorner = Transform(m, box.right, box.top, -2.0, 1.0);
    EXPECT_NEAR(nearCorner[0] / nearCorner[3], 1.0, 1e-5) << fov;
    EXPECT_NEAR(nearCorner[1] / nearCorner[3], 1.0, 1e-5) << fov;
    EXPECT_NEAR(nearCorner[2] / nearCorner[3], -1.0, 1e-5) << fov;
    auto farCentre = Transform(m, 0, 0, -50.0, 1.0);
    EXPECT_NEAR(farCentre[2] / farCentre[3], 1.0, 1e-5) << fov;
  }
}

TEST(Camera, LookAtPutsTheTargetStraightAheadAndUpUp) {
  // The eye at (3,4,5) looks 10 units down −z, so the target lands at (0,0,−10). One unit up or
  // along +x maps to eye-space up or right.
  Mat4 view = LookAt({3, 4, 5}, {3, 4, -5}, {0, 1, 0});
  EXPECT_TRUE(Near(TransformPoint(view, {3, 4, -5}), {0, 0, -10}));
  EXPECT_TRUE(Near(TransformPoint(view, {3, 5, 5}), {0, 1, 0}));
  EXPECT_TRUE(Near(TransformPoint(view, {4, 4, 5}), {1, 0, 0}));

  Mat4 side = LookAt({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(Near(TransformPoint(side, {0, 0, 0}), {0, 0, -10}));
  // Looking down −x with y up, world −z is to the right.
  EXPECT_TRUE(Near(TransformPoint(side, {0, 0, -1}), {1, 0, -10})) << "looking down -x, -z is to the right";
}

TEST(Camera, LookAtAlongTheUpVectorGivesAFiniteMatrix) {
  // The view direction is parallel to up, and in the second call eye equals target. Only
  // finiteness of every entry is required.
  Mat4 view = LookAt({0, 5, 0}, {0, 0, 0}, {0, 1, 0});
  for (float v : view.m) EXPECT_TRUE(std::isfinite(v));
  Mat4 same = LookAt({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
  for (float v : same.m) EXPECT_TRUE(std::isfinite(v));
}

TEST(Camera, PlanesKeepWhatTheViewSeesAndRejectTheRest) {
  ProjectionBox box = ProjectionFor(1.0, 100.0, 45.0, 1.0);
  Mat4 clip = Multiply(ProjectionMatrix(box), LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0}));
  FrustumPlanes planes = PlanesOf(clip);
  // Every plane's normal has unit length, so plane values are true distances.
  for (const auto& p : planes) EXPECT_NEAR(std::hypot(p[0], p[1], p[2]), 1.0, 1e-5);
  // The right plane first: row 3 - row 0.
  EXPECT_LT(planes[0][0], 0.0f);
  EXPECT_GT(planes[1][0], 0.0f);
  EXPECT_TRUE(SphereInFrustum(planes, {0, 0, 0}, 0.5f));
  EXPECT_FALSE(SphereInFrustum(planes, {0, 0, 20}, 0.5f)) << "behind the eye";
  EXPECT_FALSE(SphereInFrustum(planes, {0, 0, -200}, 0.5f)) << "beyond the far plane";
  // At distance 10 the view's half-width is 10 × tan 22.5° ≈ 4.1. A sphere at x 30 with radius 1
  // is outside; radius 30 reaches in.
  EXPECT_FALSE(SphereInFrustum(planes, {30, 0, 0}, 1.0f));
  EXPECT_TRUE(SphereInFrustum(planes, {30, 0, 0}, 30.0f)) << "a big enough sphere reaches in";
}

TEST(Matrices, RotationTurnsCounterClockwiseAboutItsAxisAndInvertsBack) {
  EXPECT_TRUE(Near(TransformPoint(Rotation(90, {0, 0, 1}), {1, 0, 0}), {0, 1, 0}));
  // 90° about +y turns +x to −z: right-handed, counter-clockwise looking down the axis.
  EXPECT_TRUE(Near(TransformPoint(Rotation(90, {0, 1, 0}), {1, 0, 0}), {0, 0, -1}));
  EXPECT_TRUE(Near(TransformPoint(Rotation(90, {0, 0, 7}), {1, 0, 0}), {0, 1, 0})) << "the axis is normalised";
  EXPECT_TRUE(Near(TransformPoint(Rotation(90, {0, 0, 0}), {1, 2, 3}), {1, 2, 3})) << "no axis, no turn";
  Mat4 m = Multiply(Translation({1, 2, 3}), Multiply(Rotation(30, {1, 1, 0}), Scaling({2, 3, 4})));
  Mat4 inverse;
  ASSERT_TRUE(Inverted(m, inverse));
  EXPECT_TRUE(Near(TransformPoint(Multiply(inverse, m), {5, -6, 7}), {5, -6, 7}, 1e-4f));
  // A zero scale is singular and the inverse is refused.
  EXPECT_FALSE(Inverted(Scaling({1, 0, 1}), inverse));
}

TEST(Placement, ComposesEntriesMoveRotationsThenScale) {
  PlacementStack stack;
  stack.Move({10, 0, 0});
  stack.Scale({2, 2, 2});  // restarts the level but keeps the position
  stack.Rotate(90, {0, 0, 1});
  stack.Rotate(90, {1, 0, 0});
  // (1, 0, 0): scaled to (2, 0, 0), turned about z to (0, 2, 0), about x to (0, 0, 2), moved.
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 0, 0}), {10, 0, 2}));

  // A matrix entry applies after the level's move, rotations and scale, so it lifts the final
  // point by 5.
  Mat4 lift = Translation({0, 5, 0});
  stack.AddMatrix(lift);
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 0, 0}), {10, 5, 2})) << "entries act last";
}

TEST(Placement, MoveAndScaleClearTheRotationsOfTheLevel) {
  PlacementStack stack;
  stack.Rotate(90, {0, 0, 1});
  stack.Move({1, 0, 0});
  // Had the earlier rotation stayed, (1,0,0) would end at (1,1,0). The move cleared it, giving
  // (2,0,0).
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 0, 0}), {2, 0, 0}));
}

TEST(Placement, SeventeenthRotationAndMatrixEntryAreRefused) {
  PlacementStack stack;
  // 16 quarter turns come back to identity. A 17th, had it been taken, would send (1,0,0) to
  // (0,1,0).
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(stack.Rotate(90, {0, 0, 1}));  // four full turns
  EXPECT_FALSE(stack.Rotate(90, {0, 0, 1}));
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 0, 0}), {1, 0, 0}, 1e-4f)) << "the 17th turn was not added";

  PlacementStack entries;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(entries.AddMatrix(Translation({1, 0, 0})));
  EXPECT_FALSE(entries.AddMatrix(Translation({1, 0, 0})));
  // All 16 entries of +1 along x add up to 16.
  EXPECT_TRUE(Near(TransformPoint(entries.Current(), {0, 0, 0}), {16, 0, 0}));
}

TEST(Placement, AddingAfterDrawingRecomposesFromTheLevelStart) {
  PlacementStack stack;
  stack.Move({3, 0, 0});
  (void)stack.Current();  // drawn once
  // Current() has composed the level once, and the later rotation must rebuild from the level's
  // start. Otherwise the move would apply twice, giving (6,1,0).
  stack.Rotate(90, {0, 0, 1});
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 0, 0}), {3, 1, 0})) << "moved once, not twice";
}

TEST(Placement, PushNestsAndPopReturns) {
  PlacementStack stack;
  stack.Move({5, 0, 0});
  ASSERT_TRUE(stack.Push());
  stack.Rotate(90, {0, 0, 1});
  // The pushed level starts from the parent's move by 5, then turns (1,0,0) to (0,1,0).
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 0, 0}), {5, 1, 0}));
  stack.Move({0, 2, 0});  // starts again from the level pushed from
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {0, 0, 0}), {5, 2, 0}));
  stack.Pop();
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {0, 0, 0}), {5, 0, 0}));
  stack.Pop();  // at level 0: back to identity
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {1, 2, 3}), {1, 2, 3}));
  EXPECT_EQ(stack.Depth(), 0);
}

TEST(Placement, PushesBeyondTheDepthLimitAreIgnored) {
  PlacementStack stack;
  int opened = 0;
  for (int i = 0; i < 100; ++i) {
    stack.Move({1, 0, 0});
    opened += stack.Push() ? 1 : 0;
  }
  // A push succeeds while fewer than kMaxDepth − 1 levels are open. After that, pushes fail and
  // moves keep landing on the top level.
  EXPECT_EQ(opened, PlacementStack::kMaxDepth - 1);
  EXPECT_EQ(stack.Depth(), PlacementStack::kMaxDepth - 1);
  // Each open level moved by 1 before pushing; the last (refused) ones moved the top level again.
  EXPECT_TRUE(Near(TransformPoint(stack.Current(), {0, 0, 0}), {static_cast<float>(PlacementStack::kMaxDepth), 0, 0}));
  // Extra pops stop at depth 0.
  for (int i = 0; i < 200; ++i) stack.Pop();
  EXPECT_EQ(stack.Depth(), 0);
}

TEST(WorldScreen, ProjectsToWindowPixelsFromTheTopAndBack) {
  ProjectionBox box = ProjectionFor(1.0, 100.0, 45.0, 320.0 / 240.0);
  Mat4 projection = ProjectionMatrix(box);
  Mat4 view = LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  ViewportBox viewport{0, 0, 320, 240};
  ScreenPoint s;
  // The last number is the window height, used to turn GL's bottom-up rows into top-down pixels.
  // The origin lands at the centre, (160, 120).
  ASSERT_TRUE(WorldToScreen(projection, view, viewport, 240, {0, 0, 0}, s));
  EXPECT_NEAR(s.x, 160.0, 1e-4);
  EXPECT_NEAR(s.y, 120.0, 1e-4);
  ASSERT_TRUE(WorldToScreen(projection, view, viewport, 240, {0, 1, 0}, s));
  EXPECT_LT(s.y, 120.0) << "up in the world is up on the screen";
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -2, 3}, Vec3{-4, 2, -30}}) {
    ASSERT_TRUE(WorldToScreen(projection, view, viewport, 240, p, s));
    Vec3 back;
    ASSERT_TRUE(ScreenToWorld(projection, view, viewport, 240, s, back));
    // The round trip holds within 2e-3 even for a point 40 units from the eye.
    EXPECT_TRUE(Near(back, p, 2e-3f));
  }
}

TEST(WorldScreen, AViewportBelowTheTopCountsInWindowPixels) {
  Mat4 identity;
  ViewportBox viewport{100, 20, 80, 60};  // GL's y: 20 up from the bottom of a 240-high window
  ScreenPoint s;
  ASSERT_TRUE(WorldToScreen(identity, identity, viewport, 240, {0, 0, 0}, s));
  // x is 100 + 80/2. In GL's y the centre is 20 + 60/2 = 50 up from the bottom, which is 240 − 50
  // = 190 from the top.
  EXPECT_DOUBLE_EQ(s.x, 140.0);
  EXPECT_DOUBLE_EQ(s.y, 240.0 - 50.0);
  Vec3 back;
  ASSERT_TRUE(ScreenToWorld(identity, identity, viewport, 240, s, back));
  EXPECT_TRUE(Near(back, {0, 0, 0}));
}

TEST(WorldScreen, PointsWithoutProjectionAreRefused) {
  ProjectionBox box = ProjectionFor(1.0, 100.0, 45.0, 1.0);
  Mat4 projection = ProjectionMatrix(box);
  Mat4 identity;
  ScreenPoint s;
  // With an identity view the eye is at the origin, so a point at z = 0 gets w = 0 and cannot be
  // projected.
  EXPECT_FALSE(WorldToScreen(projection, identity, {0, 0, 100, 100}, 100, {1, 1, 0}, s)) << "w = 0 at the eye plane";
  Vec3 out;
  // A zero scale makes the combined matrix singular. A zero-sized viewport is refused as well.
  EXPECT_FALSE(ScreenToWorld(Scaling({0, 0, 0}), identity, {0, 0, 100, 100}, 100, {50, 50, 0.5}, out));
  EXPECT_FALSE(ScreenToWorld(identity, identity, {0, 0, 0, 0}, 100, {50, 50, 0.5}, out));
}

}  // namespace
