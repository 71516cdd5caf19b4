// Pixel-exact overlap of two sprites (or animation frames) placed on screen.
#include <algorithm>

#include "gfx2d/anim_frames.h"
#include "gfx2d/gfx2d_access.h"

using ravelin::Renderer2D;

namespace {

struct Placed {
  int slot;
  const ravelin::SpriteRecord* record;
  int left, top;          // screen position of the rectangle
  int cellX, cellY;       // the rectangle's top-left inside the picture
  int width, height;
};

bool Place(const ravelin::SpriteTable& sprites, int slot, int frame, bool animated, int x, int y,
           Placed& out) {
  const ravelin::SpriteRecord* r = sprites.Record(slot);
  if (r == nullptr || r->Empty()) return false;
  out = {slot, r, x, y, 0, 0, r->width, r->height};
  ravelin::FrameCell cell;
  if (animated && ravelin::FrameCellOf(*r, frame, cell)) {
    out.cellX = cell.x;
    out.cellY = cell.y;
    out.width = cell.width;
    out.height = cell.height;
  }
  return true;
}

// Alpha of picture pixel (px, py) counted from the picture's top; textures are stored flipped.
std::uint8_t AlphaAt(const std::vector<std::uint8_t>& mask, const ravelin::SpriteRecord& r, int px, int py) {
  int row = r.height - 1 - py;
  if (px < 0 || px >= r.texWidth || row < 0 || row >= r.texHeight) return 0;
  return mask[static_cast<std::size_t>(row) * r.texWidth + px];
}

RtInt Collide(int slot1, int frame1, int x1, int y1, int slot2, int frame2, int x2, int y2, bool animated) {
  Renderer2D* renderer = ravelin::QueueingRenderer();
  if (renderer == nullptr) return 0;
  Placed a{}, b{};
  if (!Place(renderer->sprites, slot1, frame1, animated, x1, y1, a) ||
      !Place(renderer->sprites, slot2, frame2, animated, x2, y2, b)) {
    return 0;
  }
  int left = std::max(a.left, b.left);
  int right = std::min(a.left + a.width, b.left + b.width);
  int top = std::max(a.top, b.top);
  int bottom = std::min(a.top + a.height, b.top + b.height);
  if (left > right || top > bottom) return 0;
  const std::vector<std::uint8_t>* maskA = renderer->sprites.AlphaMask(slot1);
  const std::vector<std::uint8_t>* maskB = renderer->sprites.AlphaMask(slot2);
  renderer->ForgetBinding();  // a first read of a mask binds its texture
  if (maskA == nullptr || maskB == nullptr) return 0;
  // Four interleaved passes on a 2-pixel grid find most hits after a quarter of the work.
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = top + pass / 2; y < bottom; y += 2) {
      for (int x = left + pass % 2; x < right; x += 2) {
        if (AlphaAt(*maskA, *a.record, a.cellX + x - a.left, a.cellY + y - a.top) != 0 &&
            AlphaAt(*maskB, *b.record, b.cellX + x - b.left, b.cellY + y - b.top) != 0) {
          return 1;
        }
      }
    }
  }
  return 0;
}

}  // namespace

RtInt SPRITE_COLLISION(RtInt sprite1, RtInt x1, RtInt y1, RtInt sprite2, RtInt x2, RtInt y2) {
  return Collide(sprite1, 0, x1, y1, sprite2, 0, x2, y2, false);
}

RtInt ANIM_COLLISION(RtInt sprite1, RtInt frame1, RtInt x1, RtInt y1, RtInt sprite2, RtInt frame2,
                     RtInt x2, RtInt y2) {
  return Collide(sprite1, frame1, x1, y1, sprite2, frame2, x2, y2, true);
}
