// Lines, points and the axis gizmo of the 3D view: drawn unlit and
// untextured in their colour, under the modelview as it stands.
#include <algorithm>
#include <cmath>

#include "gfx2d/renderer2d.h"
#include "gfx3d/scene3d.h"

namespace ravelin::gfx3d {

namespace {

// Keeps line widths and point sizes within 1 … 512. For example, 0.3 gives 1, 3.5 stays 3.5, and
// 700 gives 512.
float ClampedWidth(double value) {
  if (!(value >= 1.0)) return 1.0f;  // NaN too
  return static_cast<float>(std::min(value, 512.0));
}

// The state every line and point is drawn in, put back afterwards.
class UnlitDrawing {
 public:
  // Queued sprites are flushed first, so they are drawn in the old state. The colour comes from
  // the low three bytes, red lowest: 0x0080FF gives red 255, green 128, blue 0.
  UnlitDrawing(Renderer2D& layer, std::int32_t colour, GLenum smoothing) : layer_(layer), smoothing_(smoothing) {
    layer.FlushSprites();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(static_cast<float>(colour & 255) / 255.0f, static_cast<float>((colour / 256) & 255) / 255.0f,
              static_cast<float>((colour / 65536) & 255) / 255.0f, 1.0f);
    glEnable(smoothing);
    // Lighting is switched off only if it was on, and the destructor turns it back on only in that
    // case.
    lit_ = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    if (lit_) glDisable(GL_LIGHTING);
    layer.BindSprite(-1);
  }
  // Undoes the constructor: resets the colour to white at the layer's global alpha, then pops the
  // saved modelview.
  ~UnlitDrawing() {
    glDisable(smoothing_);
    glDisable(GL_COLOR_MATERIAL);
    if (lit_) glEnable(GL_LIGHTING);
    glColor4f(1, 1, 1, layer_.draw.globalAlpha);
    glPopMatrix();
  }
  // Copying is disabled so the saved state is restored exactly once.
  UnlitDrawing(const UnlitDrawing&) = delete;
  UnlitDrawing& operator=(const UnlitDrawing&) = delete;

 private:
  Renderer2D& layer_;
  GLenum smoothing_;
  bool lit_ = false;
};

}  // namespace

void Scene3D::DrawLine(Renderer2D& layer, Vec3 from, Vec3 to, double width, std::int32_t colour) {
  // The line width is reset to 1 after the draw, so later GL lines are not widened.
  EndShadowPass(layer);
  UnlitDrawing state(layer, colour, GL_LINE_SMOOTH);
  glLineWidth(ClampedWidth(width));
  glBegin(GL_LINES);
  glVertex3f(from.x, from.y, from.z);
  glVertex3f(to.x, to.y, to.z);
  glEnd();
  glLineWidth(1.0f);
}

void Scene3D::DrawPoint(Renderer2D& layer, Vec3 at, double size, std::int32_t colour) {
  EndShadowPass(layer);
  UnlitDrawing state(layer, colour, GL_POINT_SMOOTH);
  glPointSize(ClampedWidth(size));
  glBegin(GL_POINTS);
  glVertex3f(at.x, at.y, at.z);
  glEnd();
  glPointSize(1.0f);
}

void Scene3D::DrawAxes(Renderer2D& layer, Vec3 at) {
  EndShadowPass(layer);
  UnlitDrawing state(layer, 0xFFFFFF, GL_LINE_SMOOTH);
  LoadCameraMatrix();
  glTranslatef(at.x, at.y, at.z);
  // The camera matrix is loaded and the gizmo is scaled by 20, so each shaft is 20 units long and
  // each arrow barb spans 5 units.
  glScalef(20, 20, 20);
  // Each axis: its shaft, then the four lines of its arrow head.
  for (int axis = 0; axis < 3; ++axis) {
    float colour[3] = {0, 0, 0};
    // Axis 0 is drawn red, axis 1 green, axis 2 blue.
    colour[axis] = 1;
    glColor4f(colour[0], colour[1], colour[2], 1);
    // Puts `along` on this axis and the two side values on the next two axes in turn. For axis 1,
    // point(0.75, 0.25, 0) gives (0, 0.75, 0.25).
    auto point = [axis](float along, float side1, float side2) {
      float p[3] = {0, 0, 0};
      p[axis] = along;
      p[(axis + 1) % 3] = side1;
      p[(axis + 2) % 3] = side2;
      glVertex3fv(p);
    };
    glBegin(GL_LINE_STRIP);
    point(0, 0, 0);
    point(1, 0, 0);
    glEnd();
    for (float sign : {0.25f, -0.25f}) {
      glBegin(GL_LINE_STRIP);
      point(1, 0, 0);
      point(0.75f, sign, 0);
      glEnd();
      glBegin(GL_LINE_STRIP);
      point(1, 0, 0);
      point(0.75f, 0, sign);
      glEnd();
    }
  }
}

}  // namespace ravelin::gfx3d
