#include "gfx3d/object_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx2d/renderer2d.h"
#include "gfx3d/frame_blend.h"
#include "gfx3d/shadow_volume.h"

namespace ravelin::gfx3d {

namespace {
int FrameCount(const MeshObject& part) {
  return static_cast<int>(std::min<std::size_t>(part.frames.size(), INT32_MAX));
}

// Whether a sphere in the object's space, placed, reaches into the view. A
// placement with a projective row is not a rigid scaled motion: such parts
// are always drawn.
bool Visible(const Scene3D& scene, const Mat4& placement, const BoundingSphere& sphere) {
  if (placement.At(3, 0) != 0 || placement.At(3, 1) != 0 || placement.At(3, 2) != 0 || placement.At(3, 3) != 1) {
    return true;
  }
  float stretch = 0;
  for (int column = 0; column < 3; ++column) {
    stretch = std::max(stretch, Length({placement.At(0, column), placement.At(1, column), placement.At(2, column)}));
  }
  const float radius = sphere.radius * stretch * (1.0f + 1e-5f);
  if (!std::isfinite(radius)) return true;
  return SphereInFrustum(scene.Planes(), TransformPoint(placement, sphere.centre), radius);
}
}  // namespace

void DrawObject(Dirirari3D& engine, Renderer2D& layer, int slot, int frameA, int frameB, double t, bool interpolate) {
  const ObjectSlot* object = UsedSlot(engine, slot);
  if (object == nullptr) return;
  layer.FlushSprites();
  Scene3D& scene = engine.scene;
  scene.EndShadowPass(layer);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  scene.LoadObjectMatrix();
  for (std::size_t p = 0; p < object->parts.size(); ++p) {
    const MeshObjectX& part = object->parts[p];
    if (part.frames.empty()) continue;
    const FrameBlend blend = FramesToBlend(frameA, frameB, t, interpolate, FrameCount(part));
    const bool ownTexture = part.textureA >= 0 && static_cast<std::size_t>(part.textureA) < object->textures.size();
    layer.BindSprite(ownTexture ? object->textures[static_cast<std::size_t>(part.textureA)] : engine.textures[0]);
    const MeshFrame& second = part.frames[static_cast<std::size_t>(blend.second)];
    // A blended vertex lies between its two frames' vertices: a sphere round
    // both frames' spheres holds it.
    BoundingSphere bound = engine.bounds.Of({slot, object->releases, p, static_cast<std::size_t>(blend.second)}, second);
    if (blend.weight != 0.0f) {
      const std::size_t first = static_cast<std::size_t>(blend.first);
      bound = SphereAround(bound, engine.bounds.Of({slot, object->releases, p, first}, part.frames[first]));
    }
    if (!Visible(scene, scene.placement.Current(), bound)) continue;
    if (blend.weight == 0.0f) {
      engine.drawer.DrawStored({slot, object->releases, p, static_cast<std::size_t>(blend.second)}, second);
    } else {
      BlendFrames(part.frames[static_cast<std::size_t>(blend.first)], second, blend.weight, engine.drawer.blended);
      engine.drawer.Draw(engine.drawer.blended.data(), engine.drawer.blended.size());
    }
  }
  glPopMatrix();
}

void DrawObjectShadow(Dirirari3D& engine, Renderer2D& layer, int slot, int frame, Vec3 light) {
  const ObjectSlot* object = UsedSlot(engine, slot);
  if (object == nullptr || frame < 0) return;
  Scene3D& scene = engine.scene;
  Mat4 toObject;
  if (!Inverted(scene.placement.Current(), toObject)) return;  // flattened: it shades nothing
  const Vec3 lightInObject = TransformPoint(toObject, light);
  std::vector<float>& volume = engine.drawer.volume;
  volume.clear();
  for (const MeshObjectX& part : object->parts) {
    if (static_cast<std::size_t>(frame) >= part.frames.size()) continue;
    BuildShadowVolume(PositionsOf(part.frames[static_cast<std::size_t>(frame)]), lightInObject, volume);
  }
  if (volume.empty()) return;
  layer.FlushSprites();
  scene.StartShadowPass();
  // Both sides of every surface count, and the cap that lies on the lit
  // faces is pushed just behind them, so the occluder does not shade itself.
  const GLboolean lighting = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  layer.BindSprite(-1);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  scene.LoadObjectMatrix();
  engine.drawer.DrawPositions(volume);
  glPopMatrix();
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (scene.CullMode() != 0) glEnable(GL_CULL_FACE);
  if (lighting) glEnable(GL_LIGHTING);
}

}  // namespace ravelin::gfx3d
