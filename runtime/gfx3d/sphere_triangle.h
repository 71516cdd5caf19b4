// Whether a sphere touches a triangle: the plane test, then the point inside
// the triangle by the angles around it, then the nearest point of each edge.
#pragma once

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

enum class PlaneSide { Behind = 0, Intersecting = 1, InFront = 2 };

// What the test found on its way, kept for a program that asks after a test.
struct SphereTriangleResult {
  bool hit = false;
  Vec3 normal{0, 0, 0};  // unit normal of (c - a) x (b - a); zero for a degenerate triangle
  float distance = 0.0f;  // signed distance of the centre from the plane
  PlaneSide side = PlaneSide::Behind;
};

SphereTriangleResult SphereTouchesTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 centre, float radius);

// Whether point q lies in the triangle by the sum of the angles the corners
// make around it (at least 0.99 of a full turn).
bool AnglesSurround(Vec3 q, Vec3 a, Vec3 b, Vec3 c);

// The point of segment p0-p1 nearest to s.
Vec3 NearestOnSegment(Vec3 p0, Vec3 p1, Vec3 s);

}  // namespace ravelin::gfx3d
