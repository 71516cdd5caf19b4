/*
 * Picks the two stored frames and the weight an animated draw mixes, then mixes positions and
 * normals vertex by vertex into a caller's buffer; FramesToBlend's result is what BlendFrames
 * takes.
 */
#include "gfx3d/frame_blend.h"

#include <algorithm>
#include <cmath>

namespace ravelin::gfx3d {

namespace {
int ClampFrame(double frame, int frameCount) {
  if (!(frame > 0.0)) return 0;  // NaN too
  return static_cast<int>(std::min(frame, static_cast<double>(frameCount - 1)));
}
}  // namespace

FrameBlend FramesToBlend(int a, int b, double t, bool interpolate, int frameCount) {
  frameCount = std::max(frameCount, 1);
  FrameBlend blend;
  if (!interpolate || a == b) {
    blend.first = blend.second = ClampFrame(a, frameCount);
    return blend;
  }
  if (!(t >= 0.0 && t <= 1.0)) t = std::isfinite(t) ? std::fabs(std::fmod(t, 1.0)) : 0.0;
  // Example with a = 5, b = 2, t = 0.25: f = 4.25, so the else branch gives first 5, second 4 and
  // weight 0.25. The draw then shows 5 * 0.25 + 4 * 0.75 = 4.25.
  const double f = (static_cast<double>(b) - a) * t + a;
  const double below = std::floor(f);
  const double fraction = f - below;
  if (a < b) {
    blend.first = ClampFrame(below, frameCount);
    blend.second = ClampFrame(below + 1, frameCount);
    blend.weight = static_cast<float>(1.0 - fraction);
  } else {
    blend.first = ClampFrame(below + 1, frameCount);
    blend.second = ClampFrame(below, frameCount);
    blend.weight = static_cast<float>(fraction);
  }
  return blend;
}

void BlendFrames(const MeshFrame& first, const MeshFrame& second, float weight, std::vector<MeshVertex>& out) {
  const std::size_t count = std::min(first.vertices.size(), second.vertices.size());
  out.resize(count);
  const float other = 1.0f - weight;
  for (std::size_t i = 0; i < count; ++i) {
    const MeshVertex& p = first.vertices[i];
    const MeshVertex& q = second.vertices[i];
    MeshVertex& v = out[i];
    v = p;
    v.x = p.x * weight + q.x * other;
    v.y = p.y * weight + q.y * other;
    v.z = p.z * weight + q.z * other;
    v.nx = p.nx * weight + q.nx * other;
    v.ny = p.ny * weight + q.ny * other;
    v.nz = p.nz * weight + q.nz * other;
  }
}

}  // namespace ravelin::gfx3d
