// Off-screen screens, grabbing the window and saving pictures.
#include "gfx2d/gfx2d_access.h"
#include "gfx2d/picture_save.h"
#include "gfx2d/screen_selection.h"

using ravelin::DrawingRenderer;
using ravelin::Renderer2D;

namespace {
// Views the string's bytes without copying them, so the view is only good while `file` lives; each
// use below passes it straight into one call.
std::string_view NameOf(const RtString& file) { return {file.Data(), file.Length()}; }
}  // namespace

// Like every command here, it does nothing when DrawingRenderer gives no renderer.
void SCREEN_CREATE(RtInt screen, RtInt sprite, RtInt width, RtInt height) {
  if (Renderer2D* renderer = DrawingRenderer()) ravelin::CreateScreen(*renderer, screen, sprite, width, height);
}

void SCREEN_USE(RtInt screen) {
  if (Renderer2D* renderer = DrawingRenderer()) ravelin::UseScreen(*renderer, screen);
}

void SPRITE_GRAB(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  // Only sprite slots take a grab: the fonts keep their pictures.
  if (sprite < 0 || sprite >= ravelin::kFirstFontSlot ||
      !ravelin::GrabIntoSprite(*renderer, sprite, x, y, width, height)) {
    // A slot outside the sprite slots and a grab that GrabIntoSprite refuses both record the same
    // out-of-bounds error.
    ravelin::RecordError(ravelin::kErrorOutOfBounds);
  }
}

void BACKGROUND_GRAB() {
  // The grab goes into background set 0, the one PrepareFrame draws at each frame start.
  if (Renderer2D* renderer = DrawingRenderer()) ravelin::GrabIntoBackground(*renderer, renderer->draw.background);
}

RtInt SCREEN_SAVE(const RtString& file) {
  // Cleared first, so a successful save leaves 0 and a failed one leaves no-such-file.
  ravelin::Errors().errorCode = 0;
  Renderer2D* renderer = DrawingRenderer();
  // With no renderer, SaveWindow is never called and the save counts as failed.
  const bool saved = renderer != nullptr && ravelin::SaveWindow(*renderer, NameOf(file));
  if (!saved) ravelin::RecordError(ravelin::kErrorNoSuchFile);
  return saved ? 1 : 0;
}

RtInt SPRITE_SAVE(RtInt sprite, const RtString& file) {
  ravelin::Errors().errorCode = 0;
  Renderer2D* renderer = DrawingRenderer();
  const bool saved = renderer != nullptr && ravelin::SaveSprite(*renderer, sprite, NameOf(file));
  if (!saved) ravelin::RecordError(ravelin::kErrorNoSuchFile);
  return saved ? 1 : 0;
}
