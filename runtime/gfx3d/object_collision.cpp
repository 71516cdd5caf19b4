/*
 * Tests a sphere, box or ray against one frame of every part of an object slot. Each test first
 * moves the probe into the object's space from the current placement. Then, for each part, it
 * fetches the frame's bounding sphere from engine.bounds, keyed by slot, release count, part and
 * frame, and hands the frame's positions to the frame-level test. Sphere and box stop at the first
 * part that hits, while the ray keeps the nearest distance over all parts. Each records its face
 * in scene.lastHitFace.
 */
#include "gfx3d/object_collision.h"

#include <cmath>

#include "gfx3d/frame_collision.h"
#include "gfx3d/object_draw.h"

namespace ravelin::gfx3d {

namespace {

// The part's frame, or null when the part lacks it.
const MeshFrame* FrameOf(const MeshObject& part, int frame) {
  // A negative frame or one past the part's last frame gives null, and that part is skipped.
  if (frame < 0 || static_cast<std::size_t>(frame) >= part.frames.size()) return nullptr;
  return &part.frames[static_cast<std::size_t>(frame)];
}

// The parts in order until one frame test hits (1), else 0; each test gets
// its frame's bounding sphere for a quick rejection.
template <typename FrameTest>
int FirstPartHit(Dirirari3D& engine, int slot, int frame, FrameTest hits) {
  Scene3D& scene = engine.scene;
  // Reset first, so an empty slot leaves -1.
  scene.lastHitFace = -1;
  const ObjectSlot* object = UsedSlot(engine, slot);
  if (object == nullptr) return 0;
  for (std::size_t p = 0; p < object->parts.size(); ++p) {
    // Reset per part, so a part that misses leaves no face behind from an earlier one.
    scene.lastHitFace = -1;
    const MeshFrame* f = FrameOf(object->parts[p], frame);
    if (f == nullptr) continue;
    // The key carries the slot's release count, as the drawer's stored-frame key does, so a
    // refilled slot gets its own sphere.
    const BoundingSphere bound = engine.bounds.Of({slot, object->releases, p, static_cast<std::size_t>(frame)}, *f);
    if (hits(PositionsOf(*f), bound, scene.lastHitFace)) return 1;
  }
  return 0;
}

}  // namespace

int CollideSphere(Dirirari3D& engine, int slot, int frame, Vec3 centre, float radius) {
  const Vec3 inObject = IntoObjectSpace(engine.scene.placement.Current(), centre);
  SphereTriangleResult& working = engine.scene.sphereWorking;
  // The sphere test reuses the scene's working result rather than a fresh one per call.
  return FirstPartHit(engine, slot, frame, [&](const TriangleList& list, const BoundingSphere& bound, std::int32_t& face) {
    return SphereHitsFrame(list, bound, inObject, radius, face, working);
  });
}

int CollideBox(Dirirari3D& engine, int slot, int frame, Vec3 centre, Vec3 sizes) {
  const OrientedBox box = BoxIntoObjectSpace(engine.scene.placement.Current(), centre, sizes);
  return FirstPartHit(engine, slot, frame, [&](const TriangleList& list, const BoundingSphere& bound, std::int32_t& face) {
    return BoxHitsFrame(list, bound, box, face);
  });
}

double CollideRay(Dirirari3D& engine, int slot, int frame, Vec3 start, Vec3 direction) {
  Scene3D& scene = engine.scene;
  scene.lastHitFace = -1;
  const ObjectSlot* object = UsedSlot(engine, slot);
  if (object == nullptr) return 0.0;
  const float squared = LengthSquared(direction);
  // A direction too short to normalise is passed as it is.
  if (squared >= 1e-7f && std::sqrt(squared) != 0.0f) direction = direction * (1.0f / std::sqrt(squared));
  const Mat4& placement = scene.placement.Current();
  const Vec3 p = IntoObjectSpace(placement, start), q = IntoObjectSpace(placement, start + direction);
  // 0 stands for no hit so far.
  double nearest = 0.0;
  std::int32_t nearestFace = -1;
  for (std::size_t part = 0; part < object->parts.size(); ++part) {
    const MeshFrame* f = FrameOf(object->parts[part], frame);
    if (f == nullptr) continue;
    const BoundingSphere bound = engine.bounds.Of({slot, object->releases, part, static_cast<std::size_t>(frame)}, *f);
    std::int32_t face = -1;
    const double s = RayHitsFrame(PositionsOf(*f), p, q, face, &bound);
    // Only positive results count; the first hit, or any nearer one, replaces the best.
    if (s > 0.0 && (nearest == 0.0 || s < nearest)) {
      nearest = s;
      nearestFace = face;
    }
  }
  // The face of the nearest hit over all parts, not of whichever part came last.
  scene.lastHitFace = nearestFace;
  return nearest;
}

int CollideSphereBox(Dirirari3D& engine, Vec3 centre, float radius, Vec3 sizes) {
  // Only the sphere centre is moved into object space; the box stays centred at the origin there.
  return SphereTouchesBox(IntoObjectSpace(engine.scene.placement.Current(), centre), radius, sizes) ? 1 : 0;
}

}  // namespace ravelin::gfx3d
