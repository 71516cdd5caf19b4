// Bitmap fonts: 16 glyph cells a row in the last 32 sprite slots.
#include <algorithm>
#include <cmath>

#include "gfx2d/builtin_font.h"
#include "gfx2d/gfx2d_access.h"
#include "values/int_out_args.h"

using ravelin::DrawingRenderer;
using ravelin::Renderer2D;

namespace {

// Out-of-range font numbers go to the nearest end: -5 picks font 0 and 40 picks font 31.
int ClampFont(RtInt font) { return std::clamp(font, 0, 31); }

// Builds the built-in font in the shared decode buffer and uploads it as the slot's texture,
// replacing what the slot held.
void InstallBuiltinFont(Renderer2D& renderer, int slot) {
  ravelin::ImageBuffer& image = renderer.sprites.decodeBuffer;
  ravelin::BuildBuiltinFont(image);
  ravelin::SpriteRecord* r = renderer.sprites.Record(slot);
  renderer.sprites.Free(slot);
  ravelin::UploadTarget target{&r->texture, nullptr, false, true};
  const bool uploaded = ravelin::UploadImage(image, 0, 0, 0, 0, target, renderer.contextAlive);
  // The upload changes GL state behind the renderer's back, so its remembered state is dropped.
  renderer.ForgetGlState();
  if (!uploaded) return;
  // Texture and picture sizes are set equal here, which makes the width/texWidth factor in
  // TEXT_PRINT come out as 1.
  r->texWidth = r->width = static_cast<std::int16_t>(image.width);
  r->texHeight = r->height = static_cast<std::int16_t>(image.height);
}

// Cell size and row count of the font in a slot; false when the slot is empty.
bool FontGrid(const ravelin::SpriteRecord* r, int& cellWidth, int& cellHeight, int& rows) {
  if (r == nullptr || r->Empty()) return false;
  // A picture at least as wide as tall holds 8 rows of 16 cells (128 codes), a taller one 16 rows
  // (256 codes); a 128 x 64 picture gives 8 x 8 cells.
  rows = r->width >= r->height ? 8 : 16;
  cellWidth = r->width / 16;
  cellHeight = r->height / rows;
  return true;
}

}  // namespace

void FONT_LOAD(const RtString& file, RtInt font) {
  // Cleared first, so a load that succeeds leaves no error from an earlier call.
  ravelin::Errors().errorCode = 0;
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  const int n = ClampFont(font);
  renderer->draw.currentFont = n;
  const int slot = ravelin::kFirstFontSlot + n;
  // An empty name or a failed load both fall through to the built-in font, and the current font is
  // already switched to this one.
  if (file.Length() > 0 && ravelin::LoadSlot(slot, file, renderer->sprites.fontKey, false)) return;
  ravelin::RecordError(ravelin::kErrorNoSuchFile);
  InstallBuiltinFont(*renderer, slot);
}

void FONT_SET(RtInt font) {
  if (Renderer2D* renderer = ravelin::QueueingRenderer()) renderer->draw.currentFont = ClampFont(font);
}

void FONT_SIZE(RtInt& width, RtInt& height) {
  Renderer2D* renderer = ravelin::QueueingRenderer();
  int cw = 0, ch = 0, rows = 0;
  if (renderer == nullptr ||
      !FontGrid(renderer->sprites.Record(ravelin::kFirstFontSlot + renderer->draw.currentFont), cw, ch, rows)) {
    // With no renderer or an empty font slot, the size reads as 0 x 0.
    cw = ch = 0;
  }
  width = cw;
  height = ch;
}

void FONT_SIZE(RtNumber& width, RtNumber& height) {
  ravelin::IntOutArgsAsNumbers([](auto&... ints) { FONT_SIZE(ints...); }, width, height);
}

void TEXT_PRINT(const RtString& text, RtNumber x, RtNumber y) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr || text.Length() == 0) return;
  const int slot = ravelin::kFirstFontSlot + renderer->draw.currentFont;
  const ravelin::SpriteRecord* r = renderer->sprites.Record(slot);
  int cellWidth = 0, cellHeight = 0, rows = 0;
  if (!FontGrid(r, cellWidth, cellHeight, rows)) return;
  renderer->BindSprite(slot);
  // du and dv are one cell's share of the texture in texture units; the width/texWidth factor
  // leaves out any padding, so a 128-wide picture in a 128-wide texture gives du = 1/16.
  const float du = static_cast<float>(r->width) / r->texWidth / 16.0f;
  const float dv = static_cast<float>(r->height) / r->texHeight / static_cast<float>(rows);
  const float cw = static_cast<float>(cellWidth), ch = static_cast<float>(cellHeight);
  float px = std::ceil(static_cast<float>(x));
  const float y0 = std::ceil(static_cast<float>(y));

  std::vector<float>& v = renderer->draw.textVertices;
  v.clear();
  v.reserve(static_cast<std::size_t>(text.Length()) * 20);
  for (std::uint32_t i = 0; i < text.Length(); ++i) {
    // Bytes past the font's code range wrap: with 8 rows, byte 200 draws code 72.
    const int code = static_cast<unsigned char>(text.Data()[i]) % (rows * 16);
    const float u0 = (code % 16) * du, u1 = u0 + du;
    // Texture rows are stored bottom-up, so code row 0 takes the top band; with 8 rows, code 72 is
    // in row 4 and gets vB = 3 * dv.
    const float vB = static_cast<float>(rows - 1 - code / 16) * dv, vT = vB + dv;
    // The two corners at y0 + ch take vB and the two at y0 take vT, in the order the quad is
    // drawn.
    const float quad[20] = {px, y0 + ch, 0, u0, vB,  px + cw, y0 + ch, 0, u1, vB,
                            px + cw, y0, 0, u1, vT,  px, y0, 0, u0, vT};
    v.insert(v.end(), std::begin(quad), std::end(quad));
    px += cw;
  }
  // The client arrays are on only for this draw; five floats a vertex give a 20-byte stride, and
  // the texture coordinates start three floats in.
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, 5 * sizeof(float), v.data());
  glTexCoordPointer(2, GL_FLOAT, 5 * sizeof(float), v.data() + 3);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(v.size() / 5));
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// A number is printed as the text NumberToText makes of it.
void TEXT_PRINT(RtNumber value, RtNumber x, RtNumber y) { TEXT_PRINT(NumberToText(value), x, y); }
