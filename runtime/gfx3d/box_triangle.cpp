/*
 * Runs the separating-axis test in doubles, with the triangle moved so the box centre is the
 * origin; each candidate axis goes through Separates, and the first that separates ends the test.
 */
#include "gfx3d/box_triangle.h"

#include <algorithm>
#include <cmath>

namespace ravelin::gfx3d {

namespace {

struct D3 {
  double x, y, z;
};
D3 ToD(Vec3 v) { return {v.x, v.y, v.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double DotD(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 CrossD(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Whether `axis` separates the box (centred at the origin) from the triangle.
bool Separates(D3 axis, const D3 (&boxAxes)[3], const double (&half)[3], const D3 (&corners)[3]) {
  // The box's half extent on the axis; the axis need not be unit length, as both ranges scale
  // alike.
  double reach = 0.0;
  for (int i = 0; i < 3; ++i) reach += half[i] * std::fabs(DotD(axis, boxAxes[i]));
  double p0 = DotD(axis, corners[0]), p1 = DotD(axis, corners[1]), p2 = DotD(axis, corners[2]);
  double low = std::min({p0, p1, p2}), high = std::max({p0, p1, p2});
  // Strict comparisons, so touching ranges do not separate. Example: unit axes, half x 2, corners
  // at x 3, 4 and 5: low 3 > reach 2, so they are separated.
  return low > reach || high < -reach;
}

}  // namespace

bool BoxOverlapsTriangle(const OrientedBox& box, Vec3 a, Vec3 b, Vec3 c) {
  // Work in doubles around the box centre, where the box spans [-reach, reach].
  const D3 centre = ToD(box.centre);
  const D3 corners[3] = {Sub(ToD(a), centre), Sub(ToD(b), centre), Sub(ToD(c), centre)};
  const D3 boxAxes[3] = {ToD(box.axes[0]), ToD(box.axes[1]), ToD(box.axes[2])};
  // Taken as magnitudes, so a negative half size acts like its positive.
  const double half[3] = {std::fabs(static_cast<double>(box.half.x)), std::fabs(static_cast<double>(box.half.y)),
                          std::fabs(static_cast<double>(box.half.z))};
  const D3 edges[3] = {Sub(corners[1], corners[0]), Sub(corners[2], corners[1]), Sub(corners[0], corners[2])};

  for (const D3& axis : boxAxes) {
    if (Separates(axis, boxAxes, half, corners)) return false;
  }
  D3 normal = CrossD(edges[0], edges[1]);
  if (DotD(normal, normal) > 0.0 && Separates(normal, boxAxes, half, corners)) return false;
  for (const D3& boxAxis : boxAxes) {
    for (const D3& edge : edges) {
      D3 axis = CrossD(boxAxis, edge);
      if (DotD(axis, axis) > 0.0 && Separates(axis, boxAxes, half, corners)) return false;
    }
  }
  return true;
}

}  // namespace ravelin::gfx3d
