// What keeps GL objects in the Renderer's context (the 2D layer today, the 3D
// engine next) and must hear when the drawing surface comes and goes.
#pragma once

namespace ravelin {

class ContextClient {
 public:
  virtual ~ContextClient() = default;
  // The context is current on a surface of this size (first, after a
  // full-screen switch or a resize): set the client's GL state up for it.
  virtual void SurfaceReady(int width, int height) = 0;
  // The context is about to go: release GL objects while it still lives.
  virtual void ContextClosing() = 0;
  // Drawing the client holds back (batched) goes to GL now: the frame is
  // about to be shown or read.
  virtual void FlushDrawing() = 0;
  // The window becomes the drawing target again (an off-screen target is
  // left and its picture kept): the frame is about to be shown.
  virtual void ReturnToWindow() {}
};

}  // namespace ravelin
