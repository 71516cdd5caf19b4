#include "gfx2d/screen_selection.h"

#include <algorithm>

#include "gfx2d/decode_limits.h"
#include "gfx2d/renderer2d.h"
#include "gfx2d/texture_prep.h"
#include "ravelin.h"

namespace ravelin {

namespace {

// Draws a whole sprite at the drawing area's top-left, texel for pixel. The
// alpha test off copies transparent pixels too (giving the window back
// exactly); on, they leave what is under them.
void DrawSpriteAtOrigin(Renderer2D& renderer, int slot, bool alphaTest) {
  const bool smoothing = renderer.sprites.smoothing;
  renderer.sprites.smoothing = false;
  if (!alphaTest) glDisable(GL_ALPHA_TEST);
  SPRITE_DRAW(slot, 0, 0);
  renderer.FlushSprites();
  if (!alphaTest) glEnable(GL_ALPHA_TEST);
  renderer.sprites.smoothing = smoothing;
}

// A screen drawn on the window: the window area it covers is kept in the
// backup slot, cleared to the colour key, and the screen's picture so far is
// drawn there to be drawn on.
void EnterOnWindow(Renderer2D& renderer, const ScreenRecord& record, int width, int height) {
  GrabIntoSprite(renderer, kWindowBackupSlot, 0, 0, width, height);
  RECT_FILL(0, 0, width, height, renderer.sprites.spriteKey);
  DrawSpriteAtOrigin(renderer, record.sprite, true);
}

// The drawn area becomes the screen's picture, and the window gets back what
// the screen covered.
void LeaveOnWindow(Renderer2D& renderer, const ScreenRecord& record) {
  const int width = renderer.screens.selectedWidth, height = renderer.screens.selectedHeight;
  GrabIntoSprite(renderer, record.sprite, 0, 0, width, height);
  // A fresh 2D state first, so blending the program left on cannot mix the
  // window's own picture into what comes back.
  renderer.SetViewport(0, 0, width, height);
  const SpriteRecord* sprite = renderer.sprites.Record(record.sprite);
  RECT_FILL(0, 0, sprite->texWidth, sprite->texHeight, 0);
  DrawSpriteAtOrigin(renderer, kWindowBackupSlot, false);
}

}  // namespace

void CreateScreen(Renderer2D& renderer, int screen, int slot, int width, int height) {
  ScreenRecord* record = renderer.screens.Record(screen);
  if (record == nullptr || !renderer.contextAlive) return;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const int maxSide = std::min(static_cast<int>(maxSize), kMaxImageSide);
  const bool fits = slot >= 0 && slot < kFirstFontSlot && width > 0 && height > 0 && width <= maxSide &&
                    height <= maxSide && TextureSide(width) <= maxSide && TextureSide(height) <= maxSide &&
                    std::int64_t{TextureSide(width)} * TextureSide(height) * 4 <= kDecodeMemoryBudget;
  if (!fits) {
    RecordError(kErrorOutOfBounds);
    return;
  }
  const int texWidth = TextureSide(width), texHeight = TextureSide(height);
  // The screen being made again, or one drawing into this slot, is left
  // before its picture goes.
  if (renderer.draw.currentTarget == screen ||
      (renderer.draw.currentTarget >= 0 && renderer.screens.Record(renderer.draw.currentTarget)->sprite == slot)) {
    LeaveScreen(renderer, true);
  }
  renderer.FlushSprites();
  renderer.sprites.Free(slot);
  SpriteRecord* sprite = renderer.sprites.Record(slot);
  MakeEmptyTexture(&sprite->texture, texWidth, texHeight, true, renderer.contextAlive);
  sprite->texWidth = static_cast<std::int16_t>(texWidth);
  sprite->texHeight = static_cast<std::int16_t>(texHeight);
  sprite->width = static_cast<std::int16_t>(width);
  sprite->height = static_cast<std::int16_t>(height);
  renderer.screens.CreateFramebuffer(*record, sprite->texture, texWidth, texHeight, true);
  record->sprite = slot;
  renderer.ForgetGlState();  // a texture was made and bound
}

void UseScreen(Renderer2D& renderer, int screen) {
  if (!renderer.contextAlive) return;
  ScreenRecord* record = nullptr;
  if (screen >= 0) {
    record = renderer.screens.Record(screen);
    const SpriteRecord* sprite = record != nullptr ? renderer.sprites.Record(record->sprite) : nullptr;
    if (sprite == nullptr || sprite->Empty() || sprite->texture == 0) return;
  }
  LeaveScreen(renderer, true);
  if (record == nullptr) return;
  const SpriteRecord& sprite = *renderer.sprites.Record(record->sprite);
  const int width = sprite.width, height = sprite.height;
  renderer.FlushSprites();
  renderer.draw.currentTarget = screen;
  renderer.screens.selectedWidth = width;
  renderer.screens.selectedHeight = height;
  renderer.screens.drawingIntoFramebuffer = renderer.screens.BindForDrawing(*record, sprite.texture);
  renderer.SetViewport(0, 0, width, height);
  if (!renderer.screens.drawingIntoFramebuffer) EnterOnWindow(renderer, *record, width, height);
}

void LeaveScreen(Renderer2D& renderer, bool restoreWindow) {
  if (renderer.draw.currentTarget < 0) return;
  const ScreenRecord* record = renderer.screens.Record(renderer.draw.currentTarget);
  renderer.FlushSprites();
  if (renderer.screens.drawingIntoFramebuffer && record != nullptr) {
    renderer.screens.Unbind(*record);
    renderer.screens.drawingIntoFramebuffer = false;
  } else if (restoreWindow && record != nullptr && renderer.contextAlive) {
    LeaveOnWindow(renderer, *record);
  }
  renderer.draw.currentTarget = -1;
  if (restoreWindow) renderer.ResetViewport();
}

}  // namespace ravelin
