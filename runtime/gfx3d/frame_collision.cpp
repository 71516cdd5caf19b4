/*
 * Answers whether a sphere, a box or a ray meets one frame's triangles, read as consecutive vertex
 * triples. Each test first rejects by the frame's bounding sphere before looping over triangles.
 * BoxIntoObjectSpace prepares the box that BoxHitsFrame takes from scene coordinates, and
 * RayReachesSphere is the ray's rejection step.
 */
#include "gfx3d/frame_collision.h"

#include <cmath>

#include "gfx3d/segment_triangle.h"

namespace ravelin::gfx3d {

bool SphereHitsFrame(const TriangleList& frame, const BoundingSphere& bound, Vec3 centre, float radius,
                     std::int32_t& lastFace, SphereTriangleResult& working) {
  lastFace = -1;
  if (frame.vertexCount < 3 || frame.base == nullptr) return false;
  float reach = radius + bound.radius;
  // Example: with radius 1, bound radius 2 and centres 4 apart, 9 < 16, so no triangle is tested.
  if (reach * reach < LengthSquared(centre - bound.centre)) return false;
  // A first vertex inside the sphere is a hit without a triangle to name.
  if (LengthSquared(centre - frame.Vertex(0)) <= radius * radius) return true;
  // Triangles are triples of consecutive vertices; one or two vertices left over at the end are
  // never tested. `working` keeps the result of the last triangle tried.
  for (std::size_t i = 0; i + 2 < frame.vertexCount; i += 3) {
    working = SphereTouchesTriangle(frame.Vertex(i), frame.Vertex(i + 1), frame.Vertex(i + 2), centre, radius);
    if (working.hit) {
      lastFace = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

bool BoxHitsFrame(const TriangleList& frame, const BoundingSphere& bound, const OrientedBox& box,
                  std::int32_t& lastFace) {
  lastFace = -1;
  if (frame.vertexCount < 3 || frame.base == nullptr) return false;
  // The box's reach is its half-diagonal: half sizes (1, 2, 2) reach 3 from its centre.
  float reach = bound.radius + Length(Vec3{std::fabs(box.half.x), std::fabs(box.half.y), std::fabs(box.half.z)});
  if (reach * reach < LengthSquared(box.centre - bound.centre)) return false;
  for (std::size_t i = 0; i + 2 < frame.vertexCount; i += 3) {
    if (BoxOverlapsTriangle(box, frame.Vertex(i), frame.Vertex(i + 1), frame.Vertex(i + 2))) {
      lastFace = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

bool RayReachesSphere(Vec3 p, Vec3 q, const BoundingSphere& sphere) {
  const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  const double cx = sphere.centre.x - p.x, cy = sphere.centre.y - p.y, cz = sphere.centre.z - p.z;
  const double dd = dx * dx + dy * dy + dz * dz, cc = cx * cx + cy * cy + cz * cz;
  // The widening grows with the distance from p, so far spheres are not lost to rounding.
  const double r = sphere.radius * (1.0 + 1e-4) + 1e-4 * std::sqrt(cc);
  if (!(dd > 0.0) || !std::isfinite(dd) || !std::isfinite(cc) || !std::isfinite(r)) return true;  // no shortcut
  if (cc <= r * r) return true;  // the start is inside
  const double along = dx * cx + dy * cy + dz * cz;
  // Only the direction of p -> q is used, so points past q still count.
  if (along <= 0.0) return false;  // the sphere lies behind the start
  // Example: p at the origin, q = (1, 0, 0), centre (5, 3, 0) and radius 2 give cc = 34, along = 5
  // and apartSquared = 9, which is above about 4, so the answer is false.
  const double apartSquared = cc - along * along / dd;  // squared distance of the centre from the line
  return apartSquared <= r * r;
}

double RayHitsFrame(const TriangleList& frame, Vec3 p, Vec3 q, std::int32_t& lastFace, const BoundingSphere* bound) {
  lastFace = -1;
  if (frame.vertexCount < 3 || frame.base == nullptr) return 0.0;
  if (bound != nullptr && !RayReachesSphere(p, q, *bound)) return 0.0;
  double nearest = 0.0;
  for (std::size_t i = 0; i + 2 < frame.vertexCount; i += 3) {
    // Only a hit nearer than the nearest so far can change the answer.
    const double s = SegmentMeetsTriangleWithin(frame.Vertex(i), frame.Vertex(i + 1), frame.Vertex(i + 2), p, q, 0.0,
                                                nearest == 0.0 ? HUGE_VAL : nearest);
    // Each accepted hit also becomes the upper limit for later triangles, so lastFace ends on the
    // face of the nearest hit.
    if (s > 0.0) {
      nearest = s;
      lastFace = static_cast<std::int32_t>(i);
    }
  }
  return nearest;
}

OrientedBox BoxIntoObjectSpace(const Mat4& placement, Vec3 centre, Vec3 sizes) {
  OrientedBox box;
  box.centre = IntoObjectSpace(placement, centre);
  // The scene's axes seen from the object: rows of the rotation part.
  box.axes[0] = NormalisedOrSame(DirectionIntoObjectSpace(placement, {1, 0, 0}));
  box.axes[1] = NormalisedOrSame(DirectionIntoObjectSpace(placement, {0, 1, 0}));
  box.axes[2] = NormalisedOrSame(DirectionIntoObjectSpace(placement, {0, 0, 1}));
  // Half sizes are taken unsigned, so a negative size gives the same box.
  box.half = {std::fabs(sizes.x) * 0.5f, std::fabs(sizes.y) * 0.5f, std::fabs(sizes.z) * 0.5f};
  return box;
}

bool SphereTouchesBox(Vec3 c, float radius, Vec3 sizes) {
  const float centre[3] = {c.x, c.y, c.z};
  const float size[3] = {sizes.x, sizes.y, sizes.z};
  float outside = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    float h = std::fabs(size[axis]) * 0.5f;
    float beyond = 0.0f;
    if (centre[axis] > h) beyond = centre[axis] - h;
    if (centre[axis] < -h) beyond = -h - centre[axis];
    outside += beyond * beyond;
  }
  // Example: centre (3, 0, 0) and sizes (2, 2, 2) put the centre 2 beyond the face. That gives 4,
  // which is at most r² for radius 2, so the sphere touches.
  return outside <= radius * radius;
}

}  // namespace ravelin::gfx3d
