// The 3D view commands: thin checks over the engine's scene. Before start-up,
// after shutdown, or without a drawing surface they do nothing.
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"
#include "gfx3d/engine3d.h"
#include "gfx3d/object_draw.h"
#include "ravelin.h"

using ravelin::Renderer2D;
using ravelin::gfx3d::Dirirari3D;
using ravelin::gfx3d::Scene3D;
using ravelin::gfx3d::Vec3;

namespace {

// The engine and the 2D layer together, both alive, or neither.
struct Drawing {
  Dirirari3D* engine = nullptr;
  Renderer2D* layer = nullptr;
  explicit operator bool() const { return engine != nullptr && layer != nullptr; }
};

// Fetches the engine and the drawing renderer afresh on each call. If either is null the whole
// pair comes back empty, so no caller sees one pointer set without the other.
Drawing Surface() {
  Drawing d{ravelin::gfx3d::Engine3D(), ravelin::DrawingRenderer()};
  return d ? d : Drawing{};
}

// The same, only inside the 3D view: outside it the GL state is 2D drawing's,
// and VIEW3D_BEGIN sets camera, fog, culling and lights afresh anyway.
Drawing View() {
  Drawing d = Surface();
  // Short-circuit order matters here: the engine pointer is known to be non-null before the
  // scene's ViewActive is read.
  return d && d.engine->scene.ViewActive() ? d : Drawing{};
}

Vec3 V(RtNumber x, RtNumber y, RtNumber z) { return ravelin::gfx3d::VecOf(x, y, z); }

// Any non-zero debug mode counts. The light commands then hand the scene the 2D layer instead of
// null.
bool DebugDrawing() { return ravelin::Runtime().settings.debugMode != 0; }

}  // namespace

void VIEW3D_BEGIN(RtNumber nearPlane, RtNumber farPlane, RtNumber fovDegrees) {
  // Uses Surface rather than View because no view is open yet when this runs.
  Drawing d = Surface();
  if (!d) return;
  ravelin::Runtime().renderer->depthInUse = true;  // every frame from now on clears depth and stencil
  d.engine->scene.BeginView(*d.layer, nearPlane, farPlane, fovDegrees);
  // At the start of each view, both texture units are marked as holding nothing (-1).
  d.engine->textures[0] = d.engine->textures[1] = -1;
  // The sampler uniforms are set only while a shader slot is current. They tie TextureID1 to unit
  // 0 and TextureID2 to unit 1.
  if (d.engine->shaders.Current() >= 0) {
    d.engine->shaders.SetIntUniform("TextureID1", 0);
    d.engine->shaders.SetIntUniform("TextureID2", 1);
  }
}

void VIEW3D_END() {
  // An END with no open view does nothing.
  if (Drawing d = View()) d.engine->scene.EndView(*d.layer);
}

void CAMERA_SET(RtNumber eyeX, RtNumber eyeY, RtNumber eyeZ, RtNumber targetX, RtNumber targetY, RtNumber targetZ) {
  if (Drawing d = View()) d.engine->scene.SetCamera(V(eyeX, eyeY, eyeZ), V(targetX, targetY, targetZ));
}

void CAMERA_UP(RtNumber x, RtNumber y, RtNumber z) {
  // Unlike CAMERA_SET, the up vector is stored with only an engine: no drawing surface and no open
  // view are needed.
  if (Dirirari3D* engine = ravelin::gfx3d::Engine3D()) engine->scene.SetUp(V(x, y, z));
}

void FOG_SET(RtInt colour, RtInt mode, RtNumber start, RtNumber end) {
  if (Drawing d = View()) d.engine->scene.SetFog(colour, mode, static_cast<float>(start), static_cast<float>(end));
}

void CULL_SET(RtNumber mode) {
  if (Drawing d = View()) d.engine->scene.SetCull(mode);
}

void LIGHT_SET(RtInt light, RtInt colour, RtNumber x, RtNumber y, RtNumber z, RtNumber dirX, RtNumber dirY,
               RtNumber dirZ, RtNumber spotDegrees) {
  if (Drawing d = View()) {
    // The last argument is the layer only in debug mode, otherwise null.
    d.engine->scene.SetLight(light, colour, V(x, y, z), V(dirX, dirY, dirZ), spotDegrees,
                             DebugDrawing() ? d.layer : nullptr);
  }
}

void LIGHT_CAMERA(RtInt light, RtInt colour) {
  if (Drawing d = View()) d.engine->scene.LightAtCamera(light, colour, DebugDrawing() ? d.layer : nullptr);
}

void AXES_DRAW(RtNumber x, RtNumber y, RtNumber z) {
  if (Drawing d = View()) d.engine->scene.DrawAxes(*d.layer, V(x, y, z));
}

void OBJ_DRAW(RtInt slot, RtInt frame) {
  // A single frame is drawn as a blend of that frame with itself, at weight 0 and with the blend
  // flag off.
  if (Drawing d = View()) ravelin::gfx3d::DrawObject(*d.engine, *d.layer, slot, frame, frame, 0.0, false);
}

void OBJ_DRAW_BLEND(RtInt slot, RtInt frameA, RtInt frameB, RtNumber t) {
  if (Drawing d = View()) ravelin::gfx3d::DrawObject(*d.engine, *d.layer, slot, frameA, frameB, t, true);
}

void OBJ_SHADOW(RtInt slot, RtInt frame, RtNumber lightX, RtNumber lightY, RtNumber lightZ) {
  if (Drawing d = View()) ravelin::gfx3d::DrawObjectShadow(*d.engine, *d.layer, slot, frame, V(lightX, lightY, lightZ));
}

void PLACE_MOVE(RtNumber x, RtNumber y, RtNumber z) {
  // The placement commands need only the engine, so transforms can be built up before VIEW3D_BEGIN
  // or without a surface.
  if (Dirirari3D* engine = ravelin::gfx3d::Engine3D()) engine->scene.placement.Move(V(x, y, z));
}

void PLACE_SCALE(RtNumber x, RtNumber y, RtNumber z) {
  if (Dirirari3D* engine = ravelin::gfx3d::Engine3D()) engine->scene.placement.Scale(V(x, y, z));
}

void PLACE_ROTATE(RtNumber degrees, RtNumber x, RtNumber y, RtNumber z) {
  if (Dirirari3D* engine = ravelin::gfx3d::Engine3D()) {
    engine->scene.placement.Rotate(static_cast<float>(degrees), V(x, y, z));
  }
}

void PLACE_MATRIX(const RtArray& matrix) {
  Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  // Only a one-dimensional array of exactly 16 elements is accepted. Any other shape is ignored
  // without a message.
  if (engine == nullptr || matrix.Dim1() != 16 || matrix.Dim2() != 0 || matrix.Elements() == nullptr) return;
  ravelin::gfx3d::Mat4 entry;
  // Elements are copied in array order into m and narrowed to float.
  for (int k = 0; k < 16; ++k) entry.m[static_cast<std::size_t>(k)] = static_cast<float>(matrix.Elements()[k]);
  engine->scene.placement.AddMatrix(entry);
}

void PLACE_PUSH() {
  if (Dirirari3D* engine = ravelin::gfx3d::Engine3D()) engine->scene.placement.Push();
}

void PLACE_POP() {
  if (Dirirari3D* engine = ravelin::gfx3d::Engine3D()) engine->scene.placement.Pop();
}

RtInt WORLD_TO_SCREEN(RtNumber x, RtNumber y, RtNumber z, RtNumber& screenX, RtNumber& screenY, RtNumber& depth) {
  Drawing d = Surface();
  // Needs a surface but not an open view. Returns 1 only when WorldToScreen reports success; the
  // outputs are whatever that call left in them.
  return d && d.engine->scene.WorldToScreen(*d.layer, V(x, y, z), screenX, screenY, depth) ? 1 : 0;
}

RtInt SCREEN_TO_WORLD(RtNumber screenX, RtNumber screenY, RtNumber depth, RtNumber& x, RtNumber& y, RtNumber& z) {
  Drawing d = Surface();
  Vec3 p;
  // The outputs are written only on success. On a 0 return, the caller's x, y and z keep their old
  // values.
  if (!d || !d.engine->scene.ScreenToWorld(*d.layer, screenX, screenY, depth, p)) return 0;
  x = p.x;
  y = p.y;
  z = p.z;
  return 1;
}

void LINE3D_DRAW(RtNumber x1, RtNumber y1, RtNumber z1, RtNumber x2, RtNumber y2, RtNumber z2, RtNumber width,
                 RtInt colour) {
  if (Drawing d = View()) d.engine->scene.DrawLine(*d.layer, V(x1, y1, z1), V(x2, y2, z2), width, colour);
}

void POINT3D_DRAW(RtNumber x, RtNumber y, RtNumber z, RtNumber size, RtInt colour) {
  if (Drawing d = View()) d.engine->scene.DrawPoint(*d.layer, V(x, y, z), size, colour);
}
