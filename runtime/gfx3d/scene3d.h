// The 3D view over the 2D screen: projection, camera, fog, culling, lights,
// where objects are placed, and the stencil shadow pass. GL's modelview
// matrix rests at the camera matrix between commands; object draws multiply
// their placement on inside a push and pop.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gfx3d/placement_stack.h"
#include "gfx3d/projection.h"
#include "gfx3d/sphere_triangle.h"
#include "gfx3d/vec_math.h"

namespace ravelin {
class Renderer2D;
}

namespace ravelin::gfx3d {

class Scene3D {
 public:
  static constexpr int kLights = 8;

  // Clears depth and stencil, sets the projection for the field of view
  // (degrees; 0 or below orthographic) over the 2D viewport, and the 3D state.
  void BeginView(Renderer2D& layer, double nearPlane, double farPlane, double fovDegrees);
  // Ends a shadow pass and hands the screen back to 2D drawing.
  void EndView(Renderer2D& layer);
  // The frame is being shown: a shadow pass ends, and so does the view, as
  // the next frame starts in 2D.
  void EndFrame(Renderer2D& layer) {
    EndShadowPass(layer);
    viewActive_ = false;
  }

  void SetCamera(Vec3 eye, Vec3 target);
  void SetUp(Vec3 up) { up_ = up; }
  // colour -1: off; mode 0 linear from start to end (both 0: the view's near
  // and far), any other mode exponential with density `start`.
  void SetFog(std::int32_t colour, std::int32_t mode, float start, float end);
  // Below 0: cull with counter-clockwise fronts; 0: no culling; above 0: clockwise fronts.
  void SetCull(double mode);
  // Light n & 7; a negative colour switches it off. A zero direction or a
  // spot angle of 90 or more lights all round; else a spot of that angle.
  // With a layer for `marker`, a marker point is drawn at the light.
  void SetLight(int n, std::int32_t colour, Vec3 position, Vec3 direction, double spotDegrees,
                Renderer2D* marker);
  void LightAtCamera(int n, std::int32_t colour, Renderer2D* marker);

  // The stencil pass: shadow volumes drawn while it runs mark the pixels in
  // shadow; ending it darkens those pixels by half. Anything drawn to be seen
  // (objects, lines, points, axes) ends a running pass first: the shadows
  // fall on what was drawn before them, and the later drawing shows, unshadowed.
  void StartShadowPass();
  void EndShadowPass(Renderer2D& layer);
  bool ShadowPass() const { return shadowPass_; }

  // Lines and points in world space, width or size clamped to 1 … 512.
  void DrawLine(Renderer2D& layer, Vec3 from, Vec3 to, double width, std::int32_t colour);
  void DrawPoint(Renderer2D& layer, Vec3 at, double size, std::int32_t colour);
  void DrawAxes(Renderer2D& layer, Vec3 at);

  // Through GL's current viewport and matrices; screen y from the window top.
  bool WorldToScreen(const Renderer2D& layer, Vec3 p, double& x, double& y, double& depth) const;
  bool ScreenToWorld(const Renderer2D& layer, double x, double y, double depth, Vec3& out) const;

  // Loads camera * placement as the modelview for an object draw.
  void LoadObjectMatrix();
  // Back to the camera matrix after an object draw.
  void LoadCameraMatrix() const { glLoadMatrixf(camera_.Data()); }

  PlacementStack placement;
  std::int32_t lastHitFace = -1;       // first vertex of the triangle the last test hit, or -1
  SphereTriangleResult sphereWorking;  // the last sphere-triangle test's plane findings

  bool ViewActive() const { return viewActive_; }
  std::int8_t CullMode() const { return cullMode_; }
  std::uint8_t LightsOn() const { return lightsOn_; }
  Vec3 Eye() const { return eye_; }
  const ProjectionBox& Projection() const { return projection_; }
  const FrustumPlanes& Planes() const { return planes_; }

 private:
  void ApplyCull() const;

  bool viewActive_ = false;
  bool shadowPass_ = false;
  ProjectionBox projection_;
  Vec3 eye_{0, 0, 0};
  Vec3 up_{0, 1, 0};
  Mat4 camera_;
  FrustumPlanes planes_{};
  std::int8_t cullMode_ = 0;
  std::uint8_t lightsOn_ = 0;     // bit n: GL_LIGHT0 + n is on
};

}  // namespace ravelin::gfx3d
