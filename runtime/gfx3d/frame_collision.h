// Sphere, box and ray against one frame of one part, in the object's space.
// Each test resets the last hit face to -1 and sets it to the first vertex
// index of the triangle it hit.
#pragma once

#include <cstdint>

#include "gfx3d/box_triangle.h"
#include "gfx3d/sphere_triangle.h"
#include "gfx3d/triangle_list.h"
#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

// A frame with fewer than 3 vertices is never hit.
bool SphereHitsFrame(const TriangleList& frame, const BoundingSphere& bound, Vec3 centre, float radius,
                     std::int32_t& lastFace, SphereTriangleResult& working);
bool BoxHitsFrame(const TriangleList& frame, const BoundingSphere& bound, const OrientedBox& box,
                  std::int32_t& lastFace);
// The smallest positive parameter along p -> q at which the line meets a
// triangle, 0 when none. With the frame's bounding sphere, a ray that passes
// it by is answered without a triangle test.
double RayHitsFrame(const TriangleList& frame, Vec3 p, Vec3 q, std::int32_t& lastFace,
                    const BoundingSphere* bound = nullptr);

// Whether the half-line from p through q comes within the sphere (widened a
// little for rounding); false only when no point of the sphere is on it.
bool RayReachesSphere(Vec3 p, Vec3 q, const BoundingSphere& sphere);

// A box of `sizes` axis-aligned in the scene at `centre`, seen from the
// object's space under `placement`.
OrientedBox BoxIntoObjectSpace(const Mat4& placement, Vec3 centre, Vec3 sizes);

// Whether a sphere touches the box of `sizes` centred at the origin, the
// centre given in the box's space: the squared distances outside the box
// along each axis add up to at most r².
bool SphereTouchesBox(Vec3 centre, float radius, Vec3 sizes);

}  // namespace ravelin::gfx3d
