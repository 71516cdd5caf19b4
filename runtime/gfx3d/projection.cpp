/*
 * Builds the 3D view's projection. ProjectionFor turns near, far, field of view and aspect into a
 * box, Usable decides whether GL will accept it, and ProjectionMatrix gives the matrix glFrustum
 * or glOrtho would build from it. LookAt makes the camera matrix. PlanesOf extracts six frustum
 * planes from a clip matrix, and SphereInFrustum tests spheres against them.
 */
#include "gfx3d/projection.h"

#include <cmath>

namespace ravelin::gfx3d {

double TangentSeries(double x) {
  // The polynomial is in x² times x, so only odd powers of x appear.
  double x2 = x * x;
  return x * (1 + x2 * (0.3333314 + x2 * (0.1333924 + x2 * (0.05337406 + x2 * (0.02456509 +
                                                                            x2 * (0.002900525 + x2 * 0.009516809))))));
}

bool ProjectionBox::Usable() const {
  auto finite = [](double v) { return std::isfinite(v); };
  if (!finite(left) || !finite(right) || !finite(bottom) || !finite(top) || !finite(nearPlane) ||
      !finite(farPlane)) {
    return false;
  }
  if (left == right || bottom == top || nearPlane == farPlane) return false;
  // An orthographic box may put its planes at or behind the eye; a frustum needs both planes in
  // front.
  return orthographic || (nearPlane > 0 && farPlane > 0);
}

ProjectionBox ProjectionFor(double nearPlane, double farPlane, double fovDegrees, double aspect) {
  constexpr double kPi = 3.14159265358979323846;
  ProjectionBox box;
  box.nearPlane = nearPlane;
  box.farPlane = farPlane;
  // The visibility tests look 5° wider than the view, up to 89°.
  box.viewTangent = fovDegrees + 5.0 <= 89.0 ? std::tan((fovDegrees + 5.0) * kPi / 180.0) : kTangentOf89;
  double h;
  if (fovDegrees > 0) {
    // This is half the field of view in radians. A fov of 90 gives π/4, so h is about near × 1.
    h = TangentSeries(fovDegrees * kPi / 360.0) * nearPlane;
  } else {
    box.orthographic = true;
    // Example: a fov of -90 with near 1 gives h ≈ 100. A fov of exactly 0 gives h = 0, an empty
    // box that Usable refuses.
    h = TangentSeries(-fovDegrees * kPi / 360.0) * nearPlane * 100.0;
    box.viewTangent = kTangentOf89;
  }
  box.left = -aspect * h;
  box.right = aspect * h;
  box.bottom = -h;
  box.top = h;
  return box;
}

Mat4 ProjectionMatrix(const ProjectionBox& b) {
  Mat4 r;
  double w = b.right - b.left, h = b.top - b.bottom, d = b.farPlane - b.nearPlane;
  if (b.orthographic) {
    r.At(0, 0) = static_cast<float>(2 / w);
    r.At(1, 1) = static_cast<float>(2 / h);
    r.At(2, 2) = static_cast<float>(-2 / d);
    r.At(0, 3) = static_cast<float>(-(b.right + b.left) / w);
    r.At(1, 3) = static_cast<float>(-(b.top + b.bottom) / h);
    r.At(2, 3) = static_cast<float>(-(b.farPlane + b.nearPlane) / d);
  } else {
    r.At(0, 0) = static_cast<float>(2 * b.nearPlane / w);
    r.At(1, 1) = static_cast<float>(2 * b.nearPlane / h);
    r.At(0, 2) = static_cast<float>((b.right + b.left) / w);
    r.At(1, 2) = static_cast<float>((b.top + b.bottom) / h);
    r.At(2, 2) = static_cast<float>(-(b.farPlane + b.nearPlane) / d);
    r.At(3, 2) = -1.0f;
    r.At(2, 3) = static_cast<float>(-2 * b.farPlane * b.nearPlane / d);
    r.At(3, 3) = 0.0f;
  }
  return r;
}

Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  // f points from the target to the eye, so the view looks down -f, which is GL's -z.
  Vec3 f = NormalisedOrSame(eye - target);
  Vec3 s = Cross(up, f);
  Vec3 u = Cross(f, s);  // from s before it is normalised
  s = NormalisedOrSame(s);
  u = NormalisedOrSame(u);
  Mat4 rows;  // rows s, u, f, (0, 0, 0, 1)
  rows.At(0, 0) = s.x, rows.At(0, 1) = s.y, rows.At(0, 2) = s.z;
  rows.At(1, 0) = u.x, rows.At(1, 1) = u.y, rows.At(1, 2) = u.z;
  rows.At(2, 0) = f.x, rows.At(2, 1) = f.y, rows.At(2, 2) = f.z;
  // The rotation rows apply after the eye has been moved to the origin.
  return Multiply(rows, Translation(Vec3{0, 0, 0} - eye));
}

FrustumPlanes PlanesOf(const Mat4& m) {
  FrustumPlanes planes{};
  const int rows[6] = {0, 0, 1, 1, 2, 2};
  const float signs[6] = {-1, 1, 1, -1, -1, 1};  // row 3 - row 0, row 3 + row 0, ...
  for (int p = 0; p < 6; ++p) {
    // Each plane is row 3 plus or minus another row of m, which gives the clip tests such as x ≤ w
    // (w - x ≥ 0) for the right plane.
    for (int c = 0; c < 4; ++c) planes[p][c] = m.At(3, c) + signs[p] * m.At(rows[p], c);
    float length = std::sqrt(planes[p][0] * planes[p][0] + planes[p][1] * planes[p][1] + planes[p][2] * planes[p][2]);
    // A zero-length normal is left unscaled instead of being divided by zero.
    if (length != 0.0f) {
      for (float& v : planes[p]) v /= length;
    }
  }
  return planes;
}

bool SphereInFrustum(const FrustumPlanes& planes, Vec3 c, float radius) {
  for (const auto& p : planes) {
    // A sphere is rejected only when its centre lies more than radius outside one plane, so some
    // spheres just beyond a corner of the frustum still pass.
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  }
  return true;
}

}  // namespace ravelin::gfx3d
