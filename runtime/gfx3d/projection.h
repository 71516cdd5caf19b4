// The 3D view's projection: frustum or orthographic box for a field of view,
// and the camera's look-at matrix with its frustum planes.
#pragma once

#include <array>

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

// tan(89°): the widest view angle the visibility tests allow.
constexpr double kTangentOf89 = 57.28996163075943;

// The engine's odd polynomial for tan(x), good across 0 … π/2 for view angles.
double TangentSeries(double x);

struct ProjectionBox {
  bool orthographic = false;
  double left = 0, right = 0, bottom = 0, top = 0, nearPlane = 0, farPlane = 0;
  double viewTangent = 0;  // tangent of the widened view angle, for visibility tests
  // glFrustum and glOrtho refuse an empty box (and a frustum a near plane of
  // 0 or below); such a box is not sent, and the projection stays identity.
  bool Usable() const;
};

// fov above 0: perspective with half-height tan(fov / 2) * near; 0 or below:
// orthographic with half-height tan(-fov / 2) * near * 100. aspect = width / height.
ProjectionBox ProjectionFor(double nearPlane, double farPlane, double fovDegrees, double aspect);

// The column-major matrix glFrustum or glOrtho would multiply on.
Mat4 ProjectionMatrix(const ProjectionBox& box);

// The look-at view matrix from eye towards target with the given up vector.
Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);

// Six planes (a, b, c, d), unit (a, b, c): right, left, bottom, top, far, near
// of the clip matrix projection * modelview; a point p is inside a plane when
// a·p + d >= 0.
using FrustumPlanes = std::array<std::array<float, 4>, 6>;
FrustumPlanes PlanesOf(const Mat4& clip);
// Whether a sphere reaches the inside of every plane.
bool SphereInFrustum(const FrustumPlanes& planes, Vec3 centre, float radius);

}  // namespace ravelin::gfx3d
