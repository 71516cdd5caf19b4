/*
 * Finds where the line through p and q crosses the plane of the triangle, then solves for the
 * crossing's barycentric coordinates to see whether it lies on the triangle. The plain version is
 * the ranged one with an unbounded range.
 */
#include "gfx3d/segment_triangle.h"

#include <cmath>

namespace ravelin::gfx3d {

double SegmentMeetsTriangle(Vec3 k0, Vec3 k1, Vec3 k2, Vec3 p, Vec3 q) {
  return SegmentMeetsTriangleWithin(k0, k1, k2, p, q, -HUGE_VAL, HUGE_VAL);
}

double SegmentMeetsTriangleWithin(Vec3 k0, Vec3 k1, Vec3 k2, Vec3 p, Vec3 q, double low, double high) {
  Vec3 u = k1 - k0, w = k2 - k0, n = Cross(u, w);
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) return 0.0;
  Vec3 dir = q - p;
  double b = Dot(n, dir);
  if (b == 0.0 || !std::isfinite(b)) return 0.0;
  // Solves n·(p + dir·s − k0) = 0 for s. The denominator b was already checked to be non-zero and
  // finite.
  double s = -static_cast<double>(Dot(n, p - k0)) / b;
  if (!(s > low && s < high)) return 0.0;
  Vec3 x = p + dir * static_cast<float>(s);
  double uu = Dot(u, u), uv = Dot(u, w), ww = Dot(w, w);
  Vec3 r = x - k0;
  double wu = Dot(r, u), wv = Dot(r, w);
  double d = uv * uv - uu * ww;
  if (d == 0.0) return 0.0;  // a sliver whose area rounded away
  double alpha = (uv * wv - ww * wu) / d;
  double beta = (uv * wu - uu * wv) / d;
  // Written so that NaN counts as outside.
  bool inside = alpha >= 0.0 && alpha <= 1.0 && beta >= 0.0 && alpha + beta <= 1.0;
  return inside ? s : 0.0;
}

}  // namespace ravelin::gfx3d
