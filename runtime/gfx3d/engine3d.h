// The 3D engine: the object slots and shader slots, kept in the Renderer's
// context next to the 2D layer.
#pragma once

#include <string_view>

#include "frame/context_client.h"
#include "gfx3d/frame_bounds.h"
#include "gfx3d/mesh_drawer.h"
#include "gfx3d/object_slots.h"
#include "gfx3d/scene3d.h"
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
  Scene3D scene;       // the 3D view, its camera, lights and placements
  MeshDrawer drawer;   // the buffer object frames are drawn from
  FrameBounds bounds;  // bounding spheres of the frames drawn and tested
};

// The engine while its context lives, else null: commands before start-up or
// after shutdown do nothing. It tells the 2D layer that a command may change
// GL state in this frame.
Dirirari3D* Engine3D();
// The same for the frame's own steps, which are not the program's drawing.
Dirirari3D* FrameEngine3D();

// The runtime's shader messages: to the log, and to an attached debugger.
void ShaderLog(std::string_view text);

}  // namespace ravelin::gfx3d
