// Loading, querying and freeing sprite slots.
#include "gfx2d/anim_frames.h"
#include "gfx2d/gfx2d_access.h"
#include "values/int_out_args.h"

using ravelin::DrawingRenderer;
using ravelin::QueueingRenderer;
using ravelin::Renderer2D;

namespace ravelin {
// Returns whether the slot now holds the file's picture. With no renderer it returns false, with
// the error code cleared and nothing recorded.
bool LoadSlot(int slot, const RtString& file, std::int32_t colourKey, bool normalMap) {
  Errors().errorCode = 0;
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return false;
  std::vector<std::uint8_t> bytes;
  bool ok = ReadPictureFile(file, bytes) &&
            renderer->sprites.Load(slot, bytes, file.Data(), colourKey, normalMap);
  // This runs on failure too, because the load may already have deleted or bound textures before
  // it failed.
  renderer->ForgetGlState();  // textures were deleted, made and bound
  if (!ok) {
    // A failed load frees the slot, so any picture it held before is gone as well.
    renderer->sprites.Free(slot);
    RecordError(kErrorNoSuchFile);
  }
  return ok;
}
}  // namespace ravelin

namespace {
void LoadSprite(const RtString& file, RtInt sprite, bool normalMap) {
  // Slots from kFirstFontSlot up are refused before any renderer is fetched.
  if (sprite < 0 || sprite >= ravelin::kFirstFontSlot) {
    ravelin::RecordError(ravelin::kErrorNoSuchFile);  // not a sprite slot: nothing can be loaded there
    return;
  }
  Renderer2D* renderer = DrawingRenderer();
  // With no renderer the key falls back to 0, but LoadSlot then returns false without loading
  // anything.
  ravelin::LoadSlot(sprite, file, renderer != nullptr ? renderer->sprites.spriteKey : 0, normalMap);
}
}  // namespace

void SPRITE_LOAD(const RtString& file, RtInt sprite) { LoadSprite(file, sprite, false); }

void SPRITE_LOAD_NORMALMAP(const RtString& file, RtInt sprite) { LoadSprite(file, sprite, true); }

void SPRITE_LOAD_ANIM(const RtString& file, RtInt sprite, RtInt frameWidth, RtInt frameHeight) {
  LoadSprite(file, sprite, false);
  Renderer2D* renderer = QueueingRenderer();
  // A record whose width is 0, as after a failed load, gets no frame size and no error.
  ravelin::SpriteRecord* record = renderer != nullptr ? renderer->sprites.Record(sprite) : nullptr;
  // A frame size the record cannot hold is refused rather than cut to 16 bits.
  if (record != nullptr && record->width > 0 && !ravelin::SetFrameSize(*record, frameWidth, frameHeight)) {
    ravelin::RecordError(ravelin::kErrorOutOfBounds);
  }
}

void SPRITE_SIZE(RtInt sprite, RtInt& width, RtInt& height) {
  Renderer2D* renderer = QueueingRenderer();
  const ravelin::SpriteRecord* record = renderer != nullptr ? renderer->sprites.Record(sprite) : nullptr;
  // An unknown slot or a missing renderer reports 0 by 0.
  width = record != nullptr ? record->width : 0;
  height = record != nullptr ? record->height : 0;
}

void SPRITE_SIZE(RtInt sprite, RtNumber& width, RtNumber& height) {
  // The number form calls the integer form and hands its two results back as numbers.
  ravelin::IntOutArgsAsNumbers([&](auto&... ints) { SPRITE_SIZE(sprite, ints...); }, width, height);
}

RtInt SPRITE_FREE_SLOT() {
  Renderer2D* renderer = QueueingRenderer();
  // The value is -1 when there is no renderer.
  return renderer != nullptr ? renderer->sprites.FirstFreeSprite() : -1;
}

RtInt SPRITE_TEXTURE_ID(RtInt sprite) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer != nullptr) renderer->HandOverGl();  // the program may use the name in its own GL calls
  const ravelin::SpriteRecord* record = renderer != nullptr ? renderer->sprites.Record(sprite) : nullptr;
  // HandOverGl has already run by this point, so queued quads are drawn even when this returns 0
  // for an unknown slot.
  return record != nullptr ? static_cast<RtInt>(record->texture) : 0;
}

void TRANSPARENCY_SET(RtInt colour) {
  if (Renderer2D* renderer = QueueingRenderer()) {
    // One key serves both sprites and fonts.
    renderer->sprites.spriteKey = colour;
    renderer->sprites.fontKey = colour;
  }
}

void SMOOTHING_SET(RtNumber enabled) {
  // Any nonzero value turns smoothing on. The filter is fixed when a quad is queued, so quads
  // already queued keep their old filter.
  if (Renderer2D* renderer = QueueingRenderer()) renderer->sprites.smoothing = enabled != 0.0;
}
