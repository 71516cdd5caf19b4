// Free polygons textured from a sprite, with per-vertex colours.
#include <cstddef>

#include "gfx2d/gfx2d_access.h"
#include "gfx2d/poly_state.h"

using ravelin::CurrentPoly;
using ravelin::DrawingRenderer;
using ravelin::Renderer2D;
using ravelin::PolyState;

// Starts a new polygon and discards any earlier vertices; mode 0 draws a triangle fan, any other
// mode separate triangles, and an unknown sprite slot gives an untextured polygon.
void POLY_BEGIN(RtInt sprite, RtInt mode) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  const ravelin::SpriteRecord* r = renderer->sprites.Record(sprite);
  renderer->BindSprite(r != nullptr ? sprite : -1);
  PolyState& poly = CurrentPoly();
  poly.sprite = r != nullptr ? sprite : -1;
  poly.count = 0;
  poly.coloured = false;
  poly.fan = mode == 0;
  // The reciprocals are set only for a texture with a size, so each vertex multiplies instead of
  // divides.
  if (r != nullptr && r->texWidth > 0 && r->texHeight > 0) {
    poly.invTexWidth = 1.0f / r->texWidth;
    poly.invTexHeight = 1.0f / r->texHeight;
  }
}

void POLY_VERTEX(RtNumber x, RtNumber y, RtNumber u, RtNumber v, RtInt colour) {
  Renderer2D* renderer = ravelin::QueueingRenderer();
  if (renderer == nullptr) return;
  PolyState& poly = CurrentPoly();
  // Growth starts at 512 vertices and then steps in multiples of 128: at count 511 the array grows
  // to 128 x (512 / 128 + 1) = 640.
  if (poly.count + 1 >= poly.vertices.size()) {
    std::size_t needed = poly.count + 1;
    poly.vertices.resize(needed < 512 ? 512 : 128 * (needed / 128 + 1));
  }
  ravelin::PolyVertex& vertex = poly.vertices[poly.count++];
  vertex.x = static_cast<float>(x);
  vertex.y = static_cast<float>(y);
  vertex.u = vertex.v = 0.0f;
  if (const ravelin::SpriteRecord* r = renderer->sprites.Record(poly.sprite)) {
    // Coordinates are scaled by the texture's size, not the picture's: u 100 on a 128-wide texture
    // becomes about 0.78.
    vertex.u = static_cast<float>(u) * poly.invTexWidth;
    vertex.v = static_cast<float>(r->height - v) * poly.invTexHeight;  // v counts from the picture's top
  }
  colour &= 0xFFFFFF;
  // Pure white needs no colour array, so only a vertex that is not white sets coloured.
  if (colour == 0xFFFFFF) {
    vertex.red = vertex.green = vertex.blue = 255;
  } else {
    vertex.red = static_cast<std::uint8_t>(colour & 0xFF);
    vertex.green = static_cast<std::uint8_t>(colour >> 8 & 0xFF);
    vertex.blue = static_cast<std::uint8_t>(colour >> 16 & 0xFF);
    poly.coloured = true;
  }
  // A vertex in the sprite key colour is made fully transparent, and any other takes the global
  // alpha: 0.5 gives 127.
  vertex.alpha = colour == renderer->sprites.spriteKey
                     ? 0
                     : static_cast<std::uint8_t>(255.0f * renderer->draw.globalAlpha);
}

void POLY_END() {
  Renderer2D* renderer = DrawingRenderer();
  PolyState& poly = CurrentPoly();
  // Nothing is drawn without vertices; the vertex storage is kept for the next polygon, whose
  // POLY_BEGIN resets count.
  if (renderer == nullptr || poly.count == 0) return;
  const ravelin::PolyVertex* first = poly.vertices.data();
  glEnableClientState(GL_VERTEX_ARRAY);
  // All three arrays read from the same interleaved 20-byte PolyVertex records.
  glVertexPointer(2, GL_FLOAT, sizeof(ravelin::PolyVertex), &first->x);
  if (poly.sprite >= 0) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(ravelin::PolyVertex), &first->u);
  }
  // A global alpha other than 1 also needs the colour array, because it reaches GL only through
  // each vertex's alpha byte; coloured is set so the cleanup below runs.
  if (poly.coloured || renderer->draw.globalAlpha != 1.0f) {
    poly.coloured = true;
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ravelin::PolyVertex), &first->red);
  }
  renderer->ApplySmoothing();
  // With separate triangles, GL ignores any vertices left over after the last multiple of 3.
  glDrawArrays(poly.fan ? GL_TRIANGLE_FAN : GL_TRIANGLES, 0, static_cast<GLsizei>(poly.count));
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  renderer->EnableTexturing();
  // Sets the current colour again to white at the global alpha, since it is not defined after
  // drawing with a colour array.
  glColor4f(1.0f, 1.0f, 1.0f, renderer->draw.globalAlpha);
  if (poly.coloured) {
    glDisableClientState(GL_COLOR_ARRAY);
    glShadeModel(GL_FLAT);
    glDisable(GL_DITHER);
    glDisable(GL_COLOR_MATERIAL);
  }
}
