/*
 * Tests a sphere against a triangle in stages. The centre's signed distance from the triangle's
 * plane decides the side, and only a sphere crossing the plane goes on. Next, the centre's
 * projection onto the plane is tested inside the triangle by summing the angles the corners make
 * around it. Failing that, the nearest point of each edge is checked against the radius.
 */
#include "gfx3d/sphere_triangle.h"

#include <algorithm>
#include <cmath>

namespace ravelin::gfx3d {

namespace {
constexpr float kTinySquared = 1e-7f;  // a shorter vector counts as no vector
constexpr double kFullTurnShare = 6.2203536;  // 0.99 × 2π

double AngleBetween(Vec3 u, Vec3 v) {
  double lu = LengthSquared(u) < kTinySquared ? 0.0 : Length(u);
  double lv = LengthSquared(v) < kTinySquared ? 0.0 : Length(v);
  double product = lu * lv;
  // If the product of the two lengths is at most 1e-8, the angle counts as 0, so a point sitting
  // on a corner adds nothing to the sum.
  if (!(product > 1e-8)) return 0.0;
  // Rounding may carry the cosine a hair past ±1.
  return std::acos(std::clamp(Dot(u, v) / product, -1.0, 1.0));
}
}  // namespace

bool AnglesSurround(Vec3 q, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 qa = a - q, qb = b - q, qc = c - q;
  double sum = AngleBetween(qa, qb) + AngleBetween(qb, qc) + AngleBetween(qc, qa);
  return sum >= kFullTurnShare;
}

Vec3 NearestOnSegment(Vec3 p0, Vec3 p1, Vec3 s) {
  Vec3 edge = p1 - p0;
  float length = Length(edge);
  if (length == 0.0f) return p0;
  Vec3 e = edge * (1.0f / length);
  float t = Dot(e, s - p0);
  // t is the projection of s onto the edge, clamped to its ends: before p0 gives p0, past p1 gives
  // p1.
  if (t <= 0.0f) return p0;
  if (t >= length) return p1;
  return p0 + e * t;
}

SphereTriangleResult SphereTouchesTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 s, float r) {
  SphereTriangleResult result;
  Vec3 n = Cross(c - a, b - a);
  if (LengthSquared(n) >= kTinySquared) n = n * (1.0f / Length(n));
  result.normal = n;
  float d = Dot(n, s) - Dot(n, a);
  result.distance = d;
  // The test is strict: a distance exactly equal to r counts as InFront, and exactly −r counts as
  // Behind.
  if (std::fabs(d) < r) {
    result.side = PlaneSide::Intersecting;
  } else if (d > r) {
    result.side = PlaneSide::InFront;
  } else {
    result.side = PlaneSide::Behind;
  }
  if (result.side != PlaneSide::Intersecting) return result;
  // Drops the centre onto the plane along the normal. With a degenerate normal, this projection is
  // only approximate.
  Vec3 q = s - n * d;
  if (AnglesSurround(q, a, b, c)) {
    result.hit = true;
    return result;
  }
  const Vec3 corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    Vec3 nearest = NearestOnSegment(corners[k], corners[(k + 1) % 3], s);
    // Edges are tried in order a-b, b-c, c-a, and the first one closer than r ends the test.
    if (Length(s - nearest) < r) {
      result.hit = true;
      return result;
    }
  }
  return result;
}

}  // namespace ravelin::gfx3d
