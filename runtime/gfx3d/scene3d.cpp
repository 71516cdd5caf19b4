/*
 * Sets the fixed-function GL state for a 3D view drawn over the 2D layer. BeginView clears depth
 * and stencil, sets the viewport, the projection and a known set of enables, and resets camera,
 * placement, culling and lights. SetCamera then loads the look-at matrix as the modelview and
 * recomputes the frustum planes; object draws use LoadObjectMatrix. A shadow pass keeps colour and
 * depth writes off until EndShadowPass darkens the stencil-marked pixels and restores 3D state;
 * BeginView, EndView and EndFrame each close a pass still running.
 */
#include "gfx3d/scene3d.h"

#include <cmath>

#include "gfx2d/renderer2d.h"
#include "gfx2d/top_left_projection.h"
#include "gfx3d/world_screen.h"

namespace ravelin::gfx3d {

namespace {
void ColourChannels(std::int32_t colour, float (&rgb)[3]) {
  // The low byte is red, so 0x80C8FF gives red 1, green about 0.78 and blue about 0.5.
  rgb[0] = static_cast<float>(colour & 255) / 255.0f;
  rgb[1] = static_cast<float>((colour >> 8) & 255) / 255.0f;
  rgb[2] = static_cast<float>((colour >> 16) & 255) / 255.0f;
}

Mat4 ReadMatrix(GLenum which) {
  Mat4 m;
  glGetFloatv(which, m.m.data());
  return m;
}
}  // namespace

void Scene3D::BeginView(Renderer2D& layer, double nearPlane, double farPlane, double fovDegrees) {
  // Queued 2D sprites are drawn first, before the depth clear and the 3D projection take effect.
  layer.FlushSprites();
  if (shadowPass_) EndShadowPass(layer);
  // Stencil goes with depth: one buffer, and the whole clear is a plain fill.
  glDepthMask(GL_TRUE);
  glStencilMask(~0u);
  glClearStencil(0);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  up_ = {0, 1, 0};

  const int width = layer.screenWidth, height = layer.screenHeight;
  // A zero or negative height falls back to a square aspect instead of dividing by zero.
  const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
  const DrawState2D& d = layer.draw;
  // GL's viewport origin is at the bottom left. Example: a 100-high viewport at y 20 on a 600-high
  // screen starts at 600 - 100 - 20 = 480.
  glViewport(d.viewportX, height - d.viewportHeight - d.viewportY, d.viewportWidth, d.viewportHeight);
  projection_ = ProjectionFor(nearPlane, farPlane, fovDegrees, aspect);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // An unusable box loads nothing, so the projection stays identity.
  if (projection_.Usable()) {
    if (projection_.orthographic) {
      glOrtho(projection_.left, projection_.right, projection_.bottom, projection_.top, projection_.nearPlane,
              projection_.farPlane);
    } else {
      glFrustum(projection_.left, projection_.right, projection_.bottom, projection_.top, projection_.nearPlane,
                projection_.farPlane);
    }
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glEnable(GL_ALPHA_TEST);
  // Fragments with alpha 0.05 or less are dropped and write no depth.
  glAlphaFunc(GL_GREATER, 0.05f);
  glColor4f(1, 1, 1, layer.draw.globalAlpha);
  glClearColor(0, 0, 0, 1);
  for (GLenum off : {GL_FOG, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_POLYGON_OFFSET_FILL,
                     GL_AUTO_NORMAL, GL_STENCIL_TEST, GL_NORMALIZE, GL_LIGHTING}) {
    glDisable(off);
  }
  for (int n = 0; n < kLights; ++n) glDisable(GL_LIGHT0 + n);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glShadeModel(GL_SMOOTH);
  // Vertex colours are the diffuse colour; the ambient colour keeps GL's
  // default, whatever earlier draws tracked into it, so a lit surface's
  // shade depends only on the lights and its own colour.
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  const float defaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, defaultAmbient);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DITHER);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  camera_ = Mat4{};
  eye_ = {0, 0, 0};
  // Before any camera is set, the clip matrix is the projection alone.
  planes_ = PlanesOf(ProjectionMatrix(projection_));

  placement.Reset();
  cullMode_ = 0;
  // With mode 0, ApplyCull turns off the face culling enabled above.
  ApplyCull();
  lightsOn_ = 0;
  layer.BindSprite(-1);
  viewActive_ = true;
}

void Scene3D::EndView(Renderer2D& layer) {
  if (shadowPass_) EndShadowPass(layer);
  viewActive_ = false;
  // The 2D projection over the current viewport, and the 2D state with it.
  const DrawState2D& d = layer.draw;
  layer.SetViewport(d.viewportX, d.viewportY, d.viewportWidth, d.viewportHeight);
}

void Scene3D::SetCamera(Vec3 eye, Vec3 target) {
  eye_ = eye;
  // This uses the up vector current at this call; a later SetUp affects only the next SetCamera.
  camera_ = LookAt(eye, target, up_);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(camera_.Data());
  placement.Reset();
  // The planes come from GL's projection times the camera matrix, so bounding spheres are tested
  // in world coordinates.
  planes_ = PlanesOf(Multiply(ReadMatrix(GL_PROJECTION_MATRIX), ReadMatrix(GL_MODELVIEW_MATRIX)));
}

void Scene3D::SetFog(std::int32_t colour, std::int32_t mode, float start, float end) {
  // Only -1 switches fog off; any other negative colour still switches it on.
  if (colour == -1) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  if (mode != 0) {
    glFogi(GL_FOG_MODE, GL_EXP);
    // In exponential mode `start` is the density and `end` goes unused.
    glFogf(GL_FOG_DENSITY, start);
  } else {
    if (start == 0.0f && end == 0.0f) {
      start = static_cast<float>(projection_.nearPlane);
      end = static_cast<float>(projection_.farPlane);
    }
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
  }
  float rgb[3];
  ColourChannels(colour, rgb);
  const float fogColour[4] = {rgb[0], rgb[1], rgb[2], 0.0f};
  glFogfv(GL_FOG_COLOR, fogColour);
}

void Scene3D::SetCull(double mode) {
  // Only the sign counts: -0.5 and -3 both choose counter-clockwise fronts.
  cullMode_ = mode < 0 ? -1 : (mode > 0 ? 1 : 0);
  ApplyCull();
}

void Scene3D::ApplyCull() const {
  if (cullMode_ == 0) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Back faces are always culled. Mode above 0 swaps which winding is the front, so the same mesh
  // loses its other side.
  glFrontFace(cullMode_ < 0 ? GL_CCW : GL_CW);
}

void Scene3D::SetLight(int n, std::int32_t colour, Vec3 position, Vec3 direction, double spotDegrees,
                       Renderer2D* marker) {
  // Only the low three bits pick the light, so light 9 is light 1 and -1 is light 7.
  const int index = n & 7;
  const GLenum light = GL_LIGHT0 + index;
  if (colour < 0) {
    glDisable(light);
    lightsOn_ = static_cast<std::uint8_t>(lightsOn_ & ~(1u << index));
    // Lighting goes off only once the last light's bit clears.
    if (lightsOn_ == 0) glDisable(GL_LIGHTING);
    return;
  }
  lightsOn_ = static_cast<std::uint8_t>(lightsOn_ | (1u << index));
  glEnable(GL_LIGHTING);
  glEnable(light);
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  // Positions are in the world: set under the camera matrix, whatever the
  // modelview holds now.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(camera_.Data());
  const float where[4] = {position.x, position.y, position.z, 1.0f};
  glLightfv(light, GL_POSITION, where);
  float rgb[3];
  ColourChannels(colour, rgb);
  const float diffuse[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
  glLightfv(light, GL_DIFFUSE, diffuse);
  // The negated test also treats a NaN angle as all round.
  const bool allRound = LengthSquared(direction) == 0.0f || !(spotDegrees < 90.0);
  if (allRound) {
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
  } else {
    const float towards[3] = {direction.x, direction.y, direction.z};
    glLightfv(light, GL_SPOT_DIRECTION, towards);
    // A negative angle is clamped to 0.
    glLightf(light, GL_SPOT_CUTOFF, static_cast<float>(spotDegrees < 0 ? 0.0 : spotDegrees));
  }
  // This gives back whatever modelview the caller had.
  glPopMatrix();
  // The marker is one round point, as large as points go, in a light blue
  // that no lit scene colour is likely to match.
  if (marker != nullptr) DrawPoint(*marker, position, 40, 0x80C8FF);
}

void Scene3D::LightAtCamera(int n, std::int32_t colour, Renderer2D* marker) {
  // The light points from the eye towards the world origin, but 180 makes it all round, so the
  // direction is not used.
  SetLight(n, colour, eye_, Vec3{0, 0, 0} - eye_, 180.0, marker);
}

void Scene3D::StartShadowPass() {
  // A second start while the pass runs changes nothing.
  if (shadowPass_) return;
  shadowPass_ = true;
  glShadeModel(GL_FLAT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  // With depth writes off, the volumes cannot hide each other or later surfaces.
  glDepthMask(GL_FALSE);
  glStencilFunc(GL_ALWAYS, 0, 0);
  // Each volume fragment that passes the depth test inverts the stencil. A pixel behind an odd
  // number of volume faces ends non-zero, which marks it as in shadow.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
}

void Scene3D::EndShadowPass(Renderer2D& layer) {
  if (!shadowPass_) return;
  shadowPass_ = false;
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // In 2D: a black rectangle at half alpha over every pixel the stencil marks.
  LoadTopLeftProjection(layer.draw.viewportWidth, layer.draw.viewportHeight, MatrixKeep::Push);
  const GLboolean fog = glIsEnabled(GL_FOG), lighting = glIsEnabled(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the y-down projection turns the rectangle clockwise
  layer.BindSprite(-1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColor4f(0, 0, 0, 0.5f);
  // The rectangle spans 0,0 to 3000,2000 in top-left pixel space; the stencil test limits it to
  // the marked pixels.
  glRectf(0, 0, 3000, 2000);
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  if (fog) glEnable(GL_FOG);
  if (lighting) glEnable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();

  glShadeModel(GL_SMOOTH);
  // From here the depth test is GL_LESS, not the GL_LEQUAL that BeginView set.
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  // Clearing the stencil lets the next pass start from zero.
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // ApplyCull puts the program's cull mode back over the back-face culling just enabled.
  ApplyCull();
}

void Scene3D::LoadObjectMatrix() {
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(camera_.Data());
  // The placement is composed here if it has changed since it was last asked for.
  glMultMatrixf(placement.Current().Data());
}

bool Scene3D::WorldToScreen(const Renderer2D& layer, Vec3 p, double& x, double& y, double& depth) const {
  GLint v[4];
  // This uses whatever viewport and matrices GL holds now, so a call after LoadObjectMatrix maps
  // object coordinates rather than world ones.
  glGetIntegerv(GL_VIEWPORT, v);
  ScreenPoint s;
  if (!gfx3d::WorldToScreen(ReadMatrix(GL_PROJECTION_MATRIX), ReadMatrix(GL_MODELVIEW_MATRIX), {v[0], v[1], v[2], v[3]},
                            layer.screenHeight, p, s)) {
    return false;
  }
  x = s.x;
  y = s.y;
  depth = s.depth;
  return true;
}

bool Scene3D::ScreenToWorld(const Renderer2D& layer, double x, double y, double depth, Vec3& out) const {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  return gfx3d::ScreenToWorld(ReadMatrix(GL_PROJECTION_MATRIX), ReadMatrix(GL_MODELVIEW_MATRIX), {v[0], v[1], v[2], v[3]},
                              layer.screenHeight, {x, y, depth}, out);
}

}  // namespace ravelin::gfx3d
