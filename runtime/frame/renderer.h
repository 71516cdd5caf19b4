// The Renderer: owns the one window, its OpenGL context and frame pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "frame/context_client.h"
#include "platform/events.h"
#include "platform/window.h"
#include "ravelin.h"

namespace ravelin {

class OpenGLDirirari {
 public:
  OpenGLDirirari();
  virtual ~OpenGLDirirari();
  OpenGLDirirari(const OpenGLDirirari&) = delete;
  OpenGLDirirari& operator=(const OpenGLDirirari&) = delete;

  // Creates a captioned window (hidden until the end of start-up) and the GL
  // context; colourBits 0 takes the desktop's depth. False on failure.
  bool Init(int width, int height, int colourBits, int framesPerSecond, bool multisample);
  bool SetFullScreen();  // false when no full-screen mode could be set
  bool SetWindowed();
  bool Hide();
  void SetFrameRate(int framesPerSecond);  // 0 or below: one frame per 2 ms

  // Drains the window's event queue, calling `callback` before each event.
  bool PumpMessages(ProgramFunction callback);
  // Swaps buffers and waits for the next frame slot; returns the wait in ms + 1.
  double Present();
  // Present's two halves, for a caller with work between them.
  void ShowFrame();
  double WaitForFrameSlot();
  // Hands the 2D layer its surface; it keeps its GL objects in this context
  // until the Renderer goes.
  void AttachDrawing2D(std::unique_ptr<ContextClient> layer);
  ContextClient* Drawing2D() const { return drawing2D_.get(); }
  // Hands the 3D engine the context, which it keeps (shader objects) until
  // the Renderer goes; it hears of the surface after the 2D layer.
  void AttachEngine3D(std::unique_ptr<ContextClient> engine);
  ContextClient* Engine3D() const { return engine3D_.get(); }
  // Tells the 2D layer the surface is (again) the whole window.
  void ResetSurface();

  platform::Window* Window() const { return window_.get(); }

  // Called by Present with the frame's index once it is drawn, before it is
  // shown (its picture is still in the back buffer).
  std::function<void(std::int64_t frame)> frameDrawn;
  std::int64_t framesShown = 0;  // Present calls so far; the next frame's index

  int screenWidth = 0;
  int screenHeight = 0;
  int colourBits = 0;
  bool fullScreenActive = false;
  bool multisample = false;
  bool initialised = false;
  bool contextAlive = false;  // textures may be deleted
  // Set by whatever draws with the depth or stencil test (the 3D view); from
  // then on every frame starts with both cleared.
  bool depthInUse = false;
  double nextFrameTime = 0.0;
  double frameInterval = 1000.0 / 60.0;

 private:
  bool CreateContextOn(platform::Window& window);
  void SwitchToMultisampledSurface();
  void WarnIfSoftwareRendering();

  // Closes the clients' GL objects, the 3D engine's before the 2D layer's.
  void CloseClients();

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::GlContext> context_;
  std::unique_ptr<ContextClient> drawing2D_;
  std::unique_ptr<ContextClient> engine3D_;
};

// Multisample samples asked for first; the request halves down to 1 on failure.
constexpr int kMultisampleSamples = 4;

// Frame interval in ms for a frame rate: 1000 / fps, or 2 ms for 0 and below.
double FrameIntervalFor(int framesPerSecond);

// The next frame deadline after `deadline` once the clock reads `now`: missed
// slots are skipped, never caught up.
double NextFrameDeadline(double deadline, double interval, double now);

// Dispatches one window event the way the window procedure does.
void HandleWindowEvent(const platform::Event& event);

}  // namespace ravelin
