#include "gfx3d/frame_bounds.h"

#include <algorithm>

namespace ravelin::gfx3d {

BoundingSphere FrameBounds::Of(const StoredFrame& which, const MeshFrame& frame) {
  Kept* slot = nullptr;
  for (Kept& k : kept_) {
    if (k.frame == which) {
      k.lastUse = ++uses_;
      return k.sphere;
    }
    // The same frame of an earlier filling of the slot is outdated: its place is taken.
    if (k.frame.slot == which.slot && k.frame.part == which.part && k.frame.frame == which.frame) slot = &k;
  }
  if (slot == nullptr) {
    if (kept_.size() < kKept) {
      slot = &kept_.emplace_back();
    } else {
      slot = &*std::min_element(kept_.begin(), kept_.end(),
                                [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
    }
  }
  slot->frame = which;
  slot->sphere = EnclosingSphere(PositionsOf(frame));
  slot->lastUse = ++uses_;
  return slot->sphere;
}

BoundingSphere SphereAround(const BoundingSphere& a, const BoundingSphere& b) {
  const float apart = Length(b.centre - a.centre);
  if (apart + b.radius <= a.radius) return a;
  if (apart + a.radius <= b.radius) return b;
  BoundingSphere out;
  out.radius = (apart + a.radius + b.radius) * 0.5f * (1.0f + 1e-6f);
  // From a's far side towards b's far side; apart > 0 here.
  out.centre = a.centre + (b.centre - a.centre) * ((out.radius - a.radius) / apart);
  return out;
}

}  // namespace ravelin::gfx3d
