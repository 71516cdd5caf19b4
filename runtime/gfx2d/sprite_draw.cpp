// Drawing sprites and animation frames: plain, stretched, zoomed, rotated.
#include <cmath>

#include "gfx2d/anim_frames.h"
#include "gfx2d/gfx2d_access.h"

using ravelin::BatchVertex;
using ravelin::QuadSplit;
using ravelin::QueueingRenderer;
using ravelin::Renderer2D;
using ravelin::SpriteRecord;

namespace {

// The sprite's record when it can be drawn, or null (then nothing is drawn).
const SpriteRecord* Drawable(Renderer2D* renderer, int sprite) {
  const SpriteRecord* r = renderer != nullptr ? renderer->sprites.Record(sprite) : nullptr;
  if (r == nullptr || r->Empty() || r->texWidth <= 0 || r->texHeight <= 0) return nullptr;
  return r;
}

// A quad drawn the way GL_QUADS draws it, with the texture repeating.
void QueueQuad(Renderer2D& renderer, int sprite, const SpriteRecord& r, const BatchVertex (&quad)[4]) {
  renderer.QueueSprite(sprite, r.texture, GL_REPEAT, false, quad, QuadSplit::kQuad);
}

// A four-vertex triangle fan, clamped at the texture's edges.
void QueueFan(Renderer2D& renderer, int sprite, const SpriteRecord& r, const BatchVertex (&quad)[4],
              bool clockwise = false) {
  renderer.QueueSprite(sprite, r.texture, GL_CLAMP_TO_EDGE, clockwise, quad, QuadSplit::kFan);
}

void DrawStretched(Renderer2D& renderer, int sprite, const SpriteRecord& r, int x, int y, int w, int h) {
  const float u1 = static_cast<float>(r.width) / r.texWidth;
  const float vT = static_cast<float>(r.height) / r.texHeight;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  BatchVertex quad[4] = {
      {fx, fy + fh, 0.0f, 0.0f}, {fx + fw, fy + fh, u1, 0.0f}, {fx + fw, fy, u1, vT}, {fx, fy, 0.0f, vT}};
  // Mirroring one axis turns the winding: the mirrored quad's front is clockwise.
  QueueFan(renderer, sprite, r, quad, (w < 0) != (h < 0));
}

// Texture rectangle of an animation frame's cell (textures are stored flipped).
struct FrameCoords {
  float u0, u1, vBottom, vTop, du;
};

bool Frame(const SpriteRecord& r, int frame, FrameCoords& c) {
  ravelin::FrameCell cell;
  if (!ravelin::FrameCellOf(r, frame, cell)) return false;
  c.du = static_cast<float>(cell.width) / r.texWidth;
  c.u0 = static_cast<float>(cell.x) / r.texWidth;
  c.u1 = c.u0 + c.du;
  c.vBottom = static_cast<float>(r.height - cell.y - cell.height) / r.texHeight;
  c.vTop = c.vBottom + static_cast<float>(cell.height) / r.texHeight;
  return true;
}

void RotoZoom(Renderer2D& renderer, int sprite, const SpriteRecord& r, int x, int y, float angle, float zoom) {
  const float hx = r.width * zoom * 0.5f;
  const float hy = r.height * zoom * 0.5f;
  // Inset by half a texel so linear filtering never reads the padding.
  const float u0 = 0.5f / r.texWidth, u1 = (r.width - 0.5f) / r.texWidth;
  const float vB = 0.5f / r.texHeight, vT = (r.height - 0.5f) / r.texHeight;
  // Turned about the centre (the halves taken as whole pixels). The corners
  // go to GL in clip coordinates, computed the way GL itself computes them
  // for glTranslatef, glRotatef(angle, 0, 0, -1) under the 2D projection:
  // the combined matrix rounded to single precision element by element, then
  // applied to the corner. So consecutive rotated sprites share one draw call
  // and still light exactly the pixels, in exactly the colours, that drawing
  // each through the matrix stack gave them.
  const float cx = static_cast<float>(x + (r.width >> 1)), cy = static_cast<float>(y + (r.height >> 1));
  const float radians = static_cast<float>(static_cast<double>(angle) * (3.14159265358979323846 / 180.0));
  const float c = std::cos(radians), s = std::sin(radians);
  const float sx = 2.0f / static_cast<float>(renderer.draw.viewportWidth);
  const float sy = 2.0f / (0.0f - static_cast<float>(renderer.draw.viewportHeight));
  const float m00 = sx * c, m01 = sx * s, m03 = sx * cx + -1.0f;
  const float m10 = sy * -s, m11 = sy * c, m13 = sy * cy + 1.0f;
  auto corner = [&](float lx, float ly, float u, float v) {
    // Products first, then their sum, then the translation: the order and
    // rounding of GL's own vertex transform (no fused multiply-add).
    return BatchVertex{(m00 * lx + m01 * ly) + m03, (m10 * lx + m11 * ly) + m13, u, v};
  };
  BatchVertex quad[4] = {corner(-hx, hy, u0, vB), corner(hx, hy, u1, vB), corner(hx, -hy, u1, vT),
                         corner(-hx, -hy, u0, vT)};
  // The inset keeps even filtered samples inside the picture, so an opaque
  // picture gives only opaque samples.
  renderer.QueueSprite(sprite, r.texture, GL_CLAMP_TO_EDGE, false, quad, QuadSplit::kFan, true, r.opaque);
}

}  // namespace

void SPRITE_DRAW(RtInt sprite, RtInt x, RtInt y) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  if (r == nullptr) return;
  const float w = r->width, h = r->height;
  const float u1 = w / r->texWidth, vT = h / r->texHeight;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  BatchVertex quad[4] = {{fx + w, fy, u1, vT}, {fx, fy, 0.0f, vT}, {fx, fy + h, 0.0f, 0.0f}, {fx + w, fy + h, u1, 0.0f}};
  QueueQuad(*renderer, sprite, *r, quad);
}

void SPRITE_STRETCH(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  if (r != nullptr) DrawStretched(*renderer, sprite, *r, x, y, width, height);
}

void SPRITE_ZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber zoomX, RtNumber zoomY) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  if (r == nullptr) return;
  const float w = static_cast<float>(r->width * static_cast<float>(zoomX));
  const float h = static_cast<float>(r->height * static_cast<float>(zoomY));
  const int left = static_cast<int>(x - (w - r->width) * 0.5f);
  const int top = static_cast<int>(y - (h - r->height) * 0.5f);
  DrawStretched(*renderer, sprite, *r, left, top, static_cast<int>(w), static_cast<int>(h));
}

void SPRITE_DRAW_ROTATED(RtInt sprite, RtInt x, RtInt y, RtNumber angle) {
  SPRITE_ROTOZOOM(sprite, x, y, angle, 1.0);
}

void SPRITE_ROTOZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber angle, RtNumber zoom) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  if (r != nullptr) RotoZoom(*renderer, sprite, *r, x, y, static_cast<float>(angle), static_cast<float>(zoom));
}

void ANIM_DRAW(RtInt sprite, RtInt frame, RtInt x, RtInt y) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  FrameCoords c{};
  if (r == nullptr || !Frame(*r, frame, c)) return;
  const float fw = r->frameWidth, fh = r->frameHeight;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  BatchVertex quad[4] = {{fx + fw, fy, c.u1, c.vTop},
                         {fx, fy, c.u0, c.vTop},
                         {fx, fy + fh, c.u0, c.vBottom},
                         {fx + fw, fy + fh, c.u1, c.vBottom}};
  QueueQuad(*renderer, sprite, *r, quad);
}

void ANIM_STRETCH(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtInt width, RtInt height) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  FrameCoords c{};
  if (r == nullptr || !Frame(*r, frame, c)) return;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float farX = fx + width + 0.1f, farY = fy + height + 0.1f;
  BatchVertex quad[4] = {
      {fx, fy, c.u0, c.vTop}, {fx, farY, c.u0, c.vBottom}, {farX, farY, c.u1, c.vBottom}, {farX, fy, c.u1, c.vTop}};
  QueueFan(*renderer, sprite, *r, quad);
}

void ANIM_ROTOZOOM(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtNumber angle, RtNumber zoom) {
  Renderer2D* renderer = QueueingRenderer();
  const SpriteRecord* r = Drawable(renderer, sprite);
  FrameCoords c{};
  if (r == nullptr || !Frame(*r, frame, c)) return;
  const float z = static_cast<float>(zoom);
  const float cx = static_cast<float>(x + r->frameWidth / 2), cy = static_cast<float>(y + r->frameHeight / 2);
  const float hx = r->frameWidth * z * 0.5f, hy = r->frameHeight * z * 0.5f;
  const float u0 = c.u0 + 0.5f / r->texWidth, u1 = u0 + c.du - 1.0f / r->texWidth;
  const float vB = c.vBottom + 0.5f / r->texHeight;
  const float vT = vB + static_cast<float>(r->frameHeight) / r->texHeight - 1.0f / r->texHeight;
  const float radians = static_cast<float>(angle) * 0.017453292f;
  const float cs = std::cos(radians), sn = std::sin(radians);
  auto corner = [&](float lx, float ly, float u, float v) {
    return BatchVertex{cx + cs * lx + sn * ly, cy - sn * lx + cs * ly, u, v};
  };
  BatchVertex quad[4] = {corner(-hx, -hy, u0, vT), corner(-hx, hy, u0, vB), corner(hx, hy, u1, vB),
                         corner(hx, -hy, u1, vT)};
  QueueFan(*renderer, sprite, *r, quad);
}
