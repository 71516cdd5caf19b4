/*
 * Connects the 3D engine to the runtime: looking it up for the frame, releasing its GL resources
 * when the context closes, and binding two sprites to texture units 0 and 1. Engine3D also tells
 * the frame's 2D layer that a command drew.
 */
#include "gfx3d/engine3d.h"

#include <string>

#include "frame/gl_extensions.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"

namespace ravelin::gfx3d {

Dirirari3D::Dirirari3D() : shaders(ShaderLog) {}

void Dirirari3D::ContextClosing() {
  shaders.ReleaseAll();
  drawer.Release();
  textures[0] = textures[1] = -1;
}

void Dirirari3D::SetTextures(int spriteA, int spriteB) {
  textures[0] = spriteA;
  textures[1] = spriteB;
  Renderer2D* layer = DrawingRenderer();
  if (layer == nullptr) return;
  const GlExtensionTable& gl = GlExtensions();
  if (gl.glActiveTextureARB != nullptr) {
    const SpriteRecord* second = layer->sprites.Record(spriteB);
    // Unit 1 gets the second sprite, or 0 when it has no record; unit 0 is then made active again
    // for BindSprite.
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, second != nullptr ? second->texture : 0);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    layer->ForgetGlState();  // unit 1 changed behind the layer's back
  }
  layer->BindSprite(spriteA);
  // The samplers are pointed at units 0 and 1 only when a shader is current.
  if (shaders.Current() >= 0) {
    shaders.SetIntUniform("TextureID1", 0);
    shaders.SetIntUniform("TextureID2", 1);
  }
}

Dirirari3D* FrameEngine3D() {
  const OpenGLDirirari* renderer = Runtime().renderer.get();
  if (renderer == nullptr || !renderer->contextAlive) return nullptr;
  return static_cast<Dirirari3D*>(renderer->Engine3D());  // the only engine start-up attaches
}

Dirirari3D* Engine3D() {
  Dirirari3D* engine = FrameEngine3D();
  if (engine != nullptr) {
    if (Renderer2D* layer = FrameLayer()) layer->NoteCommandDrawing();
  }
  return engine;
}

void ShaderLog(std::string_view text) {
  // Copied into a std::string for a terminated c_str.
  const RtString line(std::string(text).c_str());
  LOG_APPEND(line);
  DEBUG_PRINT(line);
}

}  // namespace ravelin::gfx3d
