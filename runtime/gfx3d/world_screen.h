// Points between the 3D world and the window: screen x, y in window pixels
// from the top-left, depth 0 (near plane) … 1 (far plane).
#pragma once

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

struct ViewportBox {
  int x = 0, y = 0, width = 0, height = 0;  // as glViewport: y from the window's bottom
};

struct ScreenPoint {
  double x = 0, y = 0, depth = 0;
};

// The window point of world point p under projection * modelview; false when
// it has no projection (w = 0).
bool WorldToScreen(const Mat4& projection, const Mat4& modelview, const ViewportBox& viewport,
                   int windowHeight, Vec3 p, ScreenPoint& out);

// The inverse: the world point at a window point and depth; false when the
// matrices cannot be inverted or the point lies at infinity.
bool ScreenToWorld(const Mat4& projection, const Mat4& modelview, const ViewportBox& viewport,
                   int windowHeight, ScreenPoint s, Vec3& out);

}  // namespace ravelin::gfx3d
