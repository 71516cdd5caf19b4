// The 3D engine: the object slots and shader slots, kept in the Renderer's
// context next to the 2D layer.
#pragma once

#include <string_view>

#include "frame/context_client.h"
#include "gfx3d/object_slots.h"
#include "gfx3d/shader_slots.h"

namespace ravelin::gfx3d {

class Dirirari3D final : public ContextClient {
 public:
  Dirirari3D();
  ~Dirirari3D() override = default;
  Dirirari3D(const Dirirari3D&) = delete;
  Dirirari3D& operator=(const Dirirari3D&) = delete;

  void SurfaceReady(int, int) override {}
  // Shader objects go with the context; the slots' textures go with the
  // sprite store, which the 2D layer empties itself.
  void ContextClosing() override;
  void FlushDrawing() override {}

  // Remembers the sprites for texture units 0 and 1, binds them, and points
  // the current program's "TextureID1" and "TextureID2" at the two units.
  void SetTextures(int spriteA, int spriteB);

  ObjectTable objects;
  ShaderTable shaders;
  int textures[2] = {-1, -1};  // sprite slots of texture units 0 and 1; -1: none
};

// The engine while its context lives, else null: commands before start-up or
// after shutdown do nothing.
Dirirari3D* Engine3D();

// The runtime's shader messages: to the log, and to an attached debugger.
void ShaderLog(std::string_view text);

}  // namespace ravelin::gfx3d
