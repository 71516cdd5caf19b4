/*
 * Finds a sphere enclosing every vertex of a triangle list: the centre is the middle of the
 * vertices' axis-aligned bounds, and the radius is the greatest distance from it, widened a little
 * for float rounding.
 */
#include <algorithm>
#include <cmath>

#include "gfx3d/triangle_list.h"

namespace ravelin::gfx3d {

BoundingSphere EnclosingSphere(const TriangleList& list) {
  BoundingSphere sphere;
  // An empty list, or one without base, gives the default sphere.
  if (list.vertexCount == 0 || list.base == nullptr) return sphere;
  Vec3 low = list.Vertex(0), high = low;
  for (std::size_t i = 1; i < list.vertexCount; ++i) {
    Vec3 v = list.Vertex(i);
    low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
    high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
  }
  double cx = (static_cast<double>(low.x) + high.x) * 0.5, cy = (static_cast<double>(low.y) + high.y) * 0.5,
         cz = (static_cast<double>(low.z) + high.z) * 0.5;
  double farthest = 0.0;
  for (std::size_t i = 0; i < list.vertexCount; ++i) {
    Vec3 v = list.Vertex(i);
    double dx = v.x - cx, dy = v.y - cy, dz = v.z - cz;
    farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
  }
  sphere.centre = {static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz)};
  // The float centre differs from the exact one by up to half a float step per axis.
  double slack = (std::fabs(cx) + std::fabs(cy) + std::fabs(cz)) * 1e-6;
  // The factor 1 + 1e-6 covers rounding the radius itself to float.
  sphere.radius = static_cast<float>((std::sqrt(farthest) + slack) * (1.0 + 1e-6));
  return sphere;
}

}  // namespace ravelin::gfx3d
