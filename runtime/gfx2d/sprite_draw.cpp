// Drawing sprites and animation frames: plain, stretched, zoomed, rotated.
#include <cmath>

#include "gfx2d/anim_frames.h"
#include "gfx2d/gfx2d_access.h"

using ravelin::DrawingRenderer;
using ravelin::Renderer2D;
using ravelin::SpriteRecord;

namespace {

// The bound sprite's record, or null (then nothing is drawn).
const SpriteRecord* BindForDraw(Renderer2D& renderer, int sprite) {
  const SpriteRecord* r = renderer.sprites.Record(sprite);
  if (r == nullptr || r->empty() || r->texWidth <= 0 || r->texHeight <= 0) return nullptr;
  renderer.BindSprite(sprite);
  GLint filter = renderer.sprites.smoothing ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  return r;
}

struct FanVertex {
  float x, y, u, v;
};

// A four-vertex fan from a client vertex array, clamped at the texture's edges.
void DrawFan(const FanVertex (&quad)[4]) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(FanVertex), &quad[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(FanVertex), &quad[0].u);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DrawStretched(const SpriteRecord& r, int x, int y, int w, int h) {
  const float u1 = static_cast<float>(r.width) / r.texWidth;
  const float vT = static_cast<float>(r.height) / r.texHeight;
  // Mirroring one axis turns the winding: keep the mirrored quad facing front.
  if ((w < 0) != (h < 0)) glFrontFace(GL_CW);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  FanVertex quad[4] = {
      {fx, fy + fh, 0.0f, 0.0f}, {fx + fw, fy + fh, u1, 0.0f}, {fx + fw, fy, u1, vT}, {fx, fy, 0.0f, vT}};
  DrawFan(quad);
  glFrontFace(GL_CCW);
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

void RotoZoom(const SpriteRecord& r, int x, int y, float angle, float zoom) {
  const float hx = r.width * zoom * 0.5f;
  const float hy = r.height * zoom * 0.5f;
  // Inset by half a texel so linear filtering never reads the padding.
  const float u0 = 0.5f / r.texWidth, u1 = (r.width - 0.5f) / r.texWidth;
  const float vB = 0.5f / r.texHeight, vT = (r.height - 0.5f) / r.texHeight;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(static_cast<float>(x + (r.width >> 1)), static_cast<float>(y + (r.height >> 1)), 0.0f);
  glRotatef(angle, 0.0f, 0.0f, -1.0f);
  FanVertex quad[4] = {{-hx, hy, u0, vB}, {hx, hy, u1, vB}, {hx, -hy, u1, vT}, {-hx, -hy, u0, vT}};
  DrawFan(quad);
  glPopMatrix();
}

}  // namespace

void SPRITE_DRAW(RtInt sprite, RtInt x, RtInt y) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
  if (r == nullptr) return;
  const int w = r->width, h = r->height;
  const float u1 = static_cast<float>(w) / r->texWidth;
  const float vT = static_cast<float>(h) / r->texHeight;
  glBegin(GL_QUADS);
  glTexCoord2f(u1, vT); glVertex2i(x + w, y);
  glTexCoord2f(0.0f, vT); glVertex2i(x, y);
  glTexCoord2f(0.0f, 0.0f); glVertex2i(x, y + h);
  glTexCoord2f(u1, 0.0f); glVertex2i(x + w, y + h);
  glEnd();
}

void SPRITE_STRETCH(RtInt sprite, RtInt x, RtInt y, RtInt width, RtInt height) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
  if (r != nullptr) DrawStretched(*r, x, y, width, height);
}

void SPRITE_ZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber zoomX, RtNumber zoomY) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
  if (r == nullptr) return;
  const float w = static_cast<float>(r->width * static_cast<float>(zoomX));
  const float h = static_cast<float>(r->height * static_cast<float>(zoomY));
  const int left = static_cast<int>(x - (w - r->width) * 0.5f);
  const int top = static_cast<int>(y - (h - r->height) * 0.5f);
  DrawStretched(*r, left, top, static_cast<int>(w), static_cast<int>(h));
}

void SPRITE_DRAW_ROTATED(RtInt sprite, RtInt x, RtInt y, RtNumber angle) {
  SPRITE_ROTOZOOM(sprite, x, y, angle, 1.0);
}

void SPRITE_ROTOZOOM(RtInt sprite, RtInt x, RtInt y, RtNumber angle, RtNumber zoom) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
  if (r != nullptr) RotoZoom(*r, x, y, static_cast<float>(angle), static_cast<float>(zoom));
}

void ANIM_DRAW(RtInt sprite, RtInt frame, RtInt x, RtInt y) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
  FrameCoords c{};
  if (r == nullptr || !Frame(*r, frame, c)) return;
  const int fw = r->frameWidth, fh = r->frameHeight;
  glBegin(GL_QUADS);
  glTexCoord2f(c.u1, c.vTop); glVertex2i(x + fw, y);
  glTexCoord2f(c.u0, c.vTop); glVertex2i(x, y);
  glTexCoord2f(c.u0, c.vBottom); glVertex2i(x, y + fh);
  glTexCoord2f(c.u1, c.vBottom); glVertex2i(x + fw, y + fh);
  glEnd();
}

void ANIM_STRETCH(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtInt width, RtInt height) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
  FrameCoords c{};
  if (r == nullptr || !Frame(*r, frame, c)) return;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float farX = fx + width + 0.1f, farY = fy + height + 0.1f;
  FanVertex quad[4] = {
      {fx, fy, c.u0, c.vTop}, {fx, farY, c.u0, c.vBottom}, {farX, farY, c.u1, c.vBottom}, {farX, fy, c.u1, c.vTop}};
  DrawFan(quad);
}

void ANIM_ROTOZOOM(RtInt sprite, RtInt frame, RtInt x, RtInt y, RtNumber angle, RtNumber zoom) {
  Renderer2D* renderer = DrawingRenderer();
  const SpriteRecord* r = renderer != nullptr ? BindForDraw(*renderer, sprite) : nullptr;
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
    return FanVertex{cx + cs * lx + sn * ly, cy - sn * lx + cs * ly, u, v};
  };
  FanVertex quad[4] = {corner(-hx, -hy, u0, vT), corner(-hx, hy, u0, vB), corner(hx, hy, u1, vB),
                       corner(hx, -hy, u1, vT)};
  DrawFan(quad);
}
