/*
 * Keeps object textures in the 2D layer's sprite store. LoadSlotTexture searches downward from
 * just below kFirstFontSlot for the first empty record and loads the named picture there.
 * FreeSlotTexture frees the slot and has the renderer forget its GL state.
 */
#include "gfx3d/slot_textures.h"

#include <string>

#include "gfx2d/gfx2d_access.h"

namespace ravelin::gfx3d {

int LoadSlotTexture(std::string_view name) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return -1;
  for (int sprite = kFirstFontSlot - 1; sprite >= 0; --sprite) {
    const SpriteRecord* record = renderer->sprites.Record(sprite);
    if (record == nullptr || !record->Empty()) continue;
    return LoadSlot(sprite, RtString(std::string(name).c_str()), renderer->sprites.spriteKey, false) ? sprite : -1;
  }
  return -1;
}

void FreeSlotTexture(int sprite) {
  if (sprite < 0) return;
  if (Renderer2D* renderer = DrawingRenderer()) {
    renderer->sprites.Free(sprite);
    renderer->ForgetGlState();
  }
}

}  // namespace ravelin::gfx3d
