// The 2D layer the Renderer holds: sprite table, 2D drawing state, viewport,
// background, and the fixed-function GL state 2D drawing expects.
#pragma once

#include "frame/context_client.h"
#include "gfx2d/draw_state.h"
#include "gfx2d/gl_state_cache.h"
#include "gfx2d/offscreen_screens.h"
#include "gfx2d/sprite_batch.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/window_grab.h"

namespace ravelin {

class Renderer2D final : public ContextClient {
 public:
  Renderer2D() = default;
  ~Renderer2D() override;
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  void SurfaceReady(int width, int height) override;  // whole-window viewport
  void ContextClosing() override;                     // every texture goes
  void FlushDrawing() override { FlushSprites(); }
  void ReturnToWindow() override;  // leaves the selected off-screen screen

  // Sets the 2D viewport (w or h of 0 or below: the whole drawing area) and
  // resets the whole 2D render state: projection, culling, alpha test,
  // blending, filters. The drawing area is the window, or the picture of the
  // off-screen screen drawn into through its framebuffer.
  void SetViewport(int x, int y, int w, int h);
  void ResetViewport() { SetViewport(0, 0, 0, 0); }
  // Puts the fixed-function GL state back the way 2D drawing expects it: the
  // one owner of that state, so whatever turned on depth, lighting, fog or
  // stencil hands 2D its state back intact.
  void Restore2DState();
  // Binds a sprite's plain texture on unit 0; a negative or empty slot draws untextured.
  void BindSprite(int slot);
  // Sets the filters of the bound texture from `smoothing`.
  void ApplySmoothing();

  // Queues a textured quad of a sprite slot (whose record holds `texture`)
  // with the given wrap mode, drawn with the current filters by `smoothing`.
  // Queued quads reach GL in order, before any other 2D drawing, state
  // change, read-back or the frame's swap. `onlyOpaqueTexels`: the quad
  // samples no texel below alpha 255, so cheaper equivalent state may draw it.
  void QueueSprite(int slot, GLuint texture, GLint wrap, bool clockwise, const BatchVertex (&quad)[4],
                   QuadSplit split, bool projected = false, bool onlyOpaqueTexels = false);
  // Draws every queued quad now.
  void FlushSprites() {
    if (!batch_.Empty()) DrawBatch();
  }
  // Program code is about to use GL itself (a texture name was handed out):
  // queued quads go out and no GL state is assumed afterwards.
  void HandOverGl();
  // A command reached this layer or the 3D engine, and so may have changed
  // GL state, since the frame's drawing state was last set up.
  void NoteCommandDrawing() { frameStateStands_ = false; }
  // Textures were made, deleted or bound outside the layer (uploads).
  void ForgetGlState() { gl_.Forget(); }
  // A texture was bound outside the layer (a texture read-back).
  void ForgetBinding() { gl_.ForgetBinding(); }
  void EnableTexturing() { gl_.SetTexturing(true); }
  // Frees background set 0 and clears the colour buffer.
  void ClearBackground();
  void DrawBackground() { DrawBackground(draw.background); }
  // Draws a set of tiles from the top-left of the drawing area.
  void DrawBackground(const BackgroundSet& set);
  // Deletes a set's tiles and empties it.
  void FreeBackground(BackgroundSet& set);
  // Width and height of the drawing area (see SetViewport).
  int DrawingAreaWidth() const;
  int DrawingAreaHeight() const;
  // The start of every frame: no blending, full alpha, background, viewport.
  // False when nothing could have changed the state the last frame start set
  // up, which then stands as it is.
  bool PrepareFrame();

  // Off: every queued quad is drawn at once, as its own draw call. The
  // pictures are the same either way; tests compare the two.
  bool batching = true;

  int screenWidth = 0;
  int screenHeight = 0;
  bool contextAlive = false;  // textures may be created and deleted
  SpriteTable sprites;
  DrawState2D draw;
  OffscreenScreens screens;
  GrabState grabs;

 private:
  void DrawBatch();

  GlStateCache gl_;
  SpriteBatch batch_;
  bool frameStateStands_ = false;  // see PrepareFrame
  bool glHandedOver_ = false;      // the program's own GL calls are out of sight from then on
};

}  // namespace ravelin
