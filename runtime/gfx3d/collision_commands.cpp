// The collision commands: thin checks over the engine's object tests, and
// what they draw when the program runs in debug mode.
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"
#include "gfx3d/engine3d.h"
#include "gfx3d/object_collision.h"
#include "ravelin.h"

using ravelin::gfx3d::Dirirari3D;
using ravelin::gfx3d::Vec3;

namespace {

// Colours with red in the lowest byte, as the names show: yellow is red plus green.
constexpr RtInt kRed = 0x0000FF, kGreen = 0x00FF00, kYellow = 0x00FFFF;

Vec3 V(RtNumber x, RtNumber y, RtNumber z) { return ravelin::gfx3d::VecOf(x, y, z); }

// The 2D layer when the outcome of a test is to be drawn: debug mode, in the 3D view.
ravelin::Renderer2D* DebugLayer(const Dirirari3D& engine) {
  // Null outside debug mode or when the scene's view is inactive, so the commands skip drawing.
  if (ravelin::Runtime().settings.debugMode == 0 || !engine.scene.ViewActive()) return nullptr;
  return ravelin::DrawingRenderer();
}

// A box outline: its twelve edges, under the current placement.
void DrawBoxOutline(Dirirari3D& engine, ravelin::Renderer2D& layer, Vec3 c, Vec3 h, double width, RtInt colour) {
  ravelin::gfx3d::Scene3D& scene = engine.scene;
  for (int axis = 0; axis < 3; ++axis) {
    for (int corner = 0; corner < 4; ++corner) {
      // The two corner bits pick the signs on the other two axes: four edges per axis, twelve in
      // all. Axis 0, corner 2 runs from (-hx, -hy, hz) to (hx, -hy, hz).
      float s1 = (corner & 1) ? 1.0f : -1.0f, s2 = (corner & 2) ? 1.0f : -1.0f;
      float from[3], to[3];
      const float half[3] = {h.x, h.y, h.z};
      // Each edge spans the whole box along `axis`, while the other two coordinates stay fixed at
      // a corner.
      from[axis] = -half[axis];
      to[axis] = half[axis];
      from[(axis + 1) % 3] = to[(axis + 1) % 3] = s1 * half[(axis + 1) % 3];
      from[(axis + 2) % 3] = to[(axis + 2) % 3] = s2 * half[(axis + 2) % 3];
      scene.DrawLine(layer, c + Vec3{from[0], from[1], from[2]}, c + Vec3{to[0], to[1], to[2]}, width, colour);
    }
  }
}

}  // namespace

RtInt COLLIDE_SPHERE(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber radius) {
  Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  if (engine == nullptr) return 0;
  // The test runs first so the drawing can show its outcome: a hit point is drawn at 5 in red, a
  // miss at 1 in green.
  const RtInt hit = ravelin::gfx3d::CollideSphere(*engine, slot, frame, V(x, y, z), static_cast<float>(radius));
  if (ravelin::Renderer2D* layer = DebugLayer(*engine)) {
    engine->scene.DrawPoint(*layer, V(x, y, z), hit ? 5 : 1, hit ? kRed : kGreen);
  }
  return hit;
}

RtInt COLLIDE_BOX(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber sizeX, RtNumber sizeY,
                  RtNumber sizeZ) {
  Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  if (engine == nullptr) return 0;
  const RtInt hit = ravelin::gfx3d::CollideBox(*engine, slot, frame, V(x, y, z), V(sizeX, sizeY, sizeZ));
  if (ravelin::Renderer2D* layer = DebugLayer(*engine)) {
    // The command takes full sizes; the outline wants half sizes.
    DrawBoxOutline(*engine, *layer, V(x, y, z), V(sizeX * 0.5, sizeY * 0.5, sizeZ * 0.5), hit ? 5 : 1,
                   hit ? kRed : kGreen);
  }
  return hit;
}

RtNumber COLLIDE_RAY(RtInt slot, RtInt frame, RtNumber x, RtNumber y, RtNumber z, RtNumber dirX, RtNumber dirY,
                     RtNumber dirZ) {
  Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  if (engine == nullptr) return 0;
  const RtNumber distance = ravelin::gfx3d::CollideRay(*engine, slot, frame, V(x, y, z), V(dirX, dirY, dirZ));
  if (ravelin::Renderer2D* layer = DebugLayer(*engine)) {
    const Vec3 start = V(x, y, z);
    const Vec3 unit = ravelin::gfx3d::NormalisedOrSame(V(dirX, dirY, dirZ));
    // With a positive distance, the line stops at that distance along the unit direction;
    // otherwise it is the raw direction vector drawn from the start.
    const Vec3 end = distance > 0 ? start + unit * static_cast<float>(distance) : start + V(dirX, dirY, dirZ);
    // Red for 0, green below 0, yellow above.
    engine->scene.DrawLine(*layer, start, end, 1, distance == 0 ? kRed : (distance < 0 ? kGreen : kYellow));
  }
  return distance;
}

RtInt COLLIDE_SPHERE_BOX(RtNumber x, RtNumber y, RtNumber z, RtNumber radius, RtNumber sizeX, RtNumber sizeY,
                         RtNumber sizeZ) {
  Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  if (engine == nullptr) return 0;
  // No debug drawing for this test.
  return ravelin::gfx3d::CollideSphereBox(*engine, V(x, y, z), static_cast<float>(radius), V(sizeX, sizeY, sizeZ));
}

RtInt COLLISION_LAST_FACE() {
  Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  // -1 when there is no engine.
  return engine != nullptr ? engine->scene.lastHitFace : -1;
}
