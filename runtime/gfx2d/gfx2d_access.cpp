/*
 * Gives the 2D commands their way to the Renderer's 2D layer and to picture files. FrameLayer
 * returns the layer only while both the renderer and the layer report a live context.
 * QueueingRenderer also notes that a command is drawing, and DrawingRenderer further flushes the
 * queued sprites, so each caller chooses how much to settle before it touches GL.
 */
#include "gfx2d/gfx2d_access.h"

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx2d/poly_state.h"
#include "files/resolved_file.h"

namespace ravelin {

PolyState& CurrentPoly() {
  // One function-local static, built on first use and shared by every caller.
  static PolyState poly;
  return poly;
}

Renderer2D* FrameLayer() {
  const OpenGLDirirari* renderer = Runtime().renderer.get();
  if (renderer == nullptr || !renderer->contextAlive) return nullptr;
  // The only 2D layer start-up ever attaches is a Renderer2D.
  auto* layer = static_cast<Renderer2D*>(renderer->Drawing2D());
  return layer != nullptr && layer->contextAlive ? layer : nullptr;
}

Renderer2D* QueueingRenderer() {
  Renderer2D* layer = FrameLayer();
  if (layer != nullptr) layer->NoteCommandDrawing();
  return layer;
}

Renderer2D* DrawingRenderer() {
  Renderer2D* layer = QueueingRenderer();
  if (layer != nullptr) layer->FlushSprites();
  return layer;
}

bool ReadPictureFile(const RtString& name, std::vector<std::uint8_t>& bytes) {
  return files::ReadResolvedFile({name.Data(), name.Length()}, bytes);
}

bool PictureFileExists(const RtString& name) { return files::ResolvedFileExists({name.Data(), name.Length()}); }

void SetPrimitiveColour(const Renderer2D& renderer, RtInt colour) {
  // Only the low 24 bits count, with red in the low byte, the same layout ApplyColourKey compares
  // against.
  colour &= 0xFFFFFF;
  GLubyte alpha = colour == renderer.sprites.spriteKey
                      ? 0
                      : static_cast<GLubyte>(255.0f * renderer.draw.globalAlpha);
  glColor4ub(static_cast<GLubyte>(colour & 0xFF), static_cast<GLubyte>(colour >> 8 & 0xFF),
             static_cast<GLubyte>(colour >> 16 & 0xFF), alpha);
}

}  // namespace ravelin
