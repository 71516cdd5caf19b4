// Blending, the viewport and untextured primitives.
#include <cmath>

#include "gfx2d/gfx2d_access.h"
#include "values/int_out_args.h"

using ravelin::DrawingRenderer;
using ravelin::Renderer2D;

namespace {

// Common frame of the primitives: no alpha test, no texture, and the
// projection nudged by 3/8 pixel so integer coordinates hit pixel centres.
template <typename Draw>
void DrawPrimitive(Renderer2D& renderer, RtInt colour, Draw draw) {
  // The alpha test is off while a primitive draws and is switched on again afterwards.
  glDisable(GL_ALPHA_TEST);
  ravelin::SetPrimitiveColour(renderer, colour);
  // -1 unbinds any sprite texture, so the colour is drawn flat.
  renderer.BindSprite(-1);
  glMatrixMode(GL_PROJECTION);
  // The nudge is pushed onto the projection matrix so the pop below removes it, and the modelview
  // mode is selected again for later drawing.
  glPushMatrix();
  glTranslatef(0.375f, 0.375f, 0.0f);
  draw();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // Leaves the same white at global alpha that ALPHA_MODE sets.
  glColor4f(1.0f, 1.0f, 1.0f, renderer.draw.globalAlpha);
  glEnable(GL_ALPHA_TEST);
}

}  // namespace

void ALPHA_MODE(RtNumber alpha) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  float a = static_cast<float>(alpha);
  // 0 turns blending off at full strength; a positive value blends additively and a negative one
  // by ordinary source alpha, both at a strength of abs(alpha) capped at 1: -0.5 gives normal
  // blending at half strength, 3 gives additive blending at full strength.
  if (a == 0.0f) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, a > 0.0f ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
  float strength = a == 0.0f ? 1.0f : std::fmin(std::fabs(a), 1.0f);
  // A NaN alpha also ends at full strength.
  if (std::isnan(strength)) strength = 1.0f;
  renderer->draw.globalAlpha = strength;
  glColor4f(1.0f, 1.0f, 1.0f, strength);
}

void VIEWPORT(RtInt x, RtInt y, RtInt width, RtInt height) {
  if (Renderer2D* renderer = DrawingRenderer()) renderer->SetViewport(x, y, width, height);
}

void VIEWPORT_GET(RtInt& x, RtInt& y, RtInt& width, RtInt& height) {
  Renderer2D* renderer = ravelin::QueueingRenderer();
  ravelin::DrawState2D none;
  // Without a renderer, the fields of a default DrawState2D are returned.
  const ravelin::DrawState2D& d = renderer != nullptr ? renderer->draw : none;
  x = d.viewportX;
  y = d.viewportY;
  width = d.viewportWidth;
  height = d.viewportHeight;
}

void VIEWPORT_GET(RtNumber& x, RtNumber& y, RtNumber& width, RtNumber& height) {
  // Reuses the integer version and converts its results into numbers.
  ravelin::IntOutArgsAsNumbers([](auto&... ints) { VIEWPORT_GET(ints...); }, x, y, width, height);
}

void SCREEN_SIZE(RtNumber& width, RtNumber& height) {
  Renderer2D* renderer = ravelin::QueueingRenderer();
  width = renderer != nullptr ? renderer->screenWidth : 0;
  height = renderer != nullptr ? renderer->screenHeight : 0;
}

void PIXEL_DRAW(RtInt x, RtInt y, RtInt colour) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  DrawPrimitive(*renderer, colour, [&] {
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
  });
}

void LINE_DRAW(RtInt x1, RtInt y1, RtInt x2, RtInt y2, RtInt colour) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  DrawPrimitive(*renderer, colour, [&] {
    // GL line rasterisation may leave out a line's last pixel, hence the extra point below.
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    glBegin(GL_POINTS);  // the end pixel is always lit
    glVertex2i(x2, y2);
    glEnd();
  });
}

void RECT_FILL(RtInt x, RtInt y, RtInt width, RtInt height, RtInt colour) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  // A negative size counts back from x, inclusively: x 10 and width -4 become x 7 and width 4,
  // covering 7 to 10.
  if (width < 0) {
    x = x + width + 1;
    width = -width;
  }
  if (height < 0) {
    y = y + height + 1;
    height = -height;
  }
  DrawPrimitive(*renderer, colour, [&] {
    glBegin(GL_TRIANGLE_FAN);
    glVertex2i(x, y + height);
    glVertex2i(x + width, y + height);
    glVertex2i(x + width, y);
    glVertex2i(x, y);
    glEnd();
  });
}

RtInt PIXEL_GET(RtInt x, RtInt y) {
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return 0;
  // Nothing outside the drawing area can be read (and its far side would overflow the row).
  if (x < 0 || y < 0 || x >= renderer->DrawingAreaWidth() || y >= renderer->DrawingAreaHeight()) return 0;
  GLubyte rgba[4] = {0, 0, 0, 0};
  // A screen drawn into through its framebuffer is read from its picture;
  // otherwise the frame being drawn.
  if (!renderer->screens.drawingIntoFramebuffer) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Window rows are counted from the bottom, so y is flipped: in a 480-high area, y 0 reads row
  // 479.
  glReadPixels(x, renderer->DrawingAreaHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Packed with red in the low byte, as the colour arguments are: red 255 and blue 1 give 65791.
  return rgba[0] + rgba[1] * 256 + rgba[2] * 65536;
}
