#include "gfx3d/object_draw.h"

#include <algorithm>
#include <cstdint>

#include "gfx2d/renderer2d.h"
#include "gfx3d/frame_blend.h"
#include "gfx3d/shadow_volume.h"

namespace ravelin::gfx3d {

namespace {
int FrameCount(const MeshObject& part) {
  return static_cast<int>(std::min<std::size_t>(part.frames.size(), INT32_MAX));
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
  if (scene.cullMode() != 0) glEnable(GL_CULL_FACE);
  if (lighting) glEnable(GL_LIGHTING);
}

}  // namespace ravelin::gfx3d
