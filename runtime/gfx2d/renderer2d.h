// The 2D layer the Renderer holds: sprite table, 2D drawing state, viewport,
// background, and the fixed-function GL state 2D drawing expects.
#pragma once

#include "frame/context_client.h"
#include "gfx2d/draw_state.h"
#include "gfx2d/sprite_table.h"

namespace ravelin {

class Renderer2D final : public ContextClient {
 public:
  Renderer2D() = default;
  ~Renderer2D() override;
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  void SurfaceReady(int width, int height) override;  // whole-window viewport
  void ContextClosing() override;                     // every texture goes

  // Sets the 2D viewport (w or h of 0 or below: the whole window) and resets
  // the whole 2D render state: projection, culling, alpha test, blending, filters.
  void SetViewport(int x, int y, int w, int h);
  void ResetViewport() { SetViewport(0, 0, 0, 0); }
  // Puts the fixed-function GL state back the way 2D drawing expects it: the
  // one owner of that state, so whatever turned on depth, lighting, fog or
  // stencil hands 2D its state back intact.
  void Restore2DState();
  // Binds a sprite's plain texture on unit 0; a negative or empty slot draws untextured.
  void BindSprite(int slot);
  // Frees background set 0 and clears the colour buffer.
  void ClearBackground();
  void DrawBackground();
  // The start of every frame: no blending, full alpha, background, viewport.
  void PrepareFrame();

  int screenWidth = 0;
  int screenHeight = 0;
  bool contextAlive = false;  // textures may be created and deleted
  SpriteTable sprites;
  DrawState2D draw;
};

}  // namespace ravelin
