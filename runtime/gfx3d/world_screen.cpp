#include "gfx3d/world_screen.h"

#include <cmath>

namespace ravelin::gfx3d {

// Screen y counts down from the window's top edge and GL's up from its bottom
// edge, both continuous: y_screen = height - y_gl either way, so a point sent
// through one conversion and back lands where it started.
bool WorldToScreen(const Mat4& projection, const Mat4& modelview, const ViewportBox& viewport,
                   int windowHeight, Vec3 p, ScreenPoint& out) {
  auto clip = Transform(Multiply(projection, modelview), p.x, p.y, p.z, 1.0);
  if (clip[3] == 0.0 || !std::isfinite(clip[3])) return false;
  double x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
  out.x = viewport.x + viewport.width * (x + 1) * 0.5;
  out.y = windowHeight - (viewport.y + viewport.height * (y + 1) * 0.5);
  out.depth = (z + 1) * 0.5;
  return true;
}

bool ScreenToWorld(const Mat4& projection, const Mat4& modelview, const ViewportBox& viewport,
                   int windowHeight, ScreenPoint s, Vec3& out) {
  Mat4 inverse;
  if (viewport.width == 0 || viewport.height == 0) return false;
  if (!Inverted(Multiply(projection, modelview), inverse)) return false;
  double glY = windowHeight - s.y;
  double x = (s.x - viewport.x) * 2.0 / viewport.width - 1.0;
  double y = (glY - viewport.y) * 2.0 / viewport.height - 1.0;
  double z = s.depth * 2.0 - 1.0;
  auto world = Transform(inverse, x, y, z, 1.0);
  if (world[3] == 0.0 || !std::isfinite(world[3])) return false;
  out = {static_cast<float>(world[0] / world[3]), static_cast<float>(world[1] / world[3]),
         static_cast<float>(world[2] / world[3])};
  return true;
}

}  // namespace ravelin::gfx3d
