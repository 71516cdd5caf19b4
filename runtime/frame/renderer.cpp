#include "frame/renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/gl_extensions.h"
#include "frame/runtime_state.h"
#include "frame/timer.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/events.h"
#include "platform/window.h"

namespace ravelin {

namespace {

// Process-wide: the warning is shown once, whatever number of Renderers come and go.
bool softwareWarningShown = false;

const char kSoftwareCaption[] = "!!OpenGL Software Emulation!!";
const char kSoftwareMessage[] =
    "Please update your GFX adapter's driver\nso it can render OpenGL by HARDWARE\n\n\n"
    "Bitte aktualisieren Sie Ihren\nGrafkkartentreiber, damit er OpenGL\n"
    "per HARDWARE unterst\xC3\xBCtzt!";

const std::string& RendererName() {
  static const std::string name = [] {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(text != nullptr ? text : "");
  }();
  return name;
}

bool IsSoftwareRasteriser(const std::string& renderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Mesa Windows GDI Driver"}) {
    if (renderer.find(soft) != std::string::npos) return true;
  }
  return false;
}

// Multisampling on a software rasteriser costs every frame of every program
// far more than it shows (about 11 ms of a 1024 x 768 frame on llvmpipe), and
// asking for it means a second window and context at start-up: it is only
// done on hardware, unless RAVELIN_FORCE_MULTISAMPLE=1 asks for it anyway.
bool MultisampleWanted() {
  if (platform::EnvironmentSwitchOn("RAVELIN_FORCE_MULTISAMPLE")) return true;
  if (!IsSoftwareRasteriser(RendererName())) return true;
  LOG_APPEND("Multisampling skipped: software rasteriser");
  return false;
}

}  // namespace

double FrameIntervalFor(int framesPerSecond) {
  return framesPerSecond > 0 ? 1000.0 / framesPerSecond : 2.0;
}

double NextFrameDeadline(double deadline, double interval, double now) {
  if (interval <= 0.0) return deadline + interval;
  // The first slot at or after now, at least one slot on: missed frames are
  // skipped, never caught up.
  double k = std::max(1.0, std::ceil((now - deadline) / interval));
  double next = deadline + k * interval;
  while (next < now) next += interval;  // rounding of k * interval
  return next;
}

OpenGLDirirari::OpenGLDirirari() { nextFrameTime = TIMER_RAW_MS(); }

OpenGLDirirari::~OpenGLDirirari() {
  if (contextAlive) CloseClients();
  engine3D_.reset();
  drawing2D_.reset();
  contextAlive = false;
  context_.reset();
  window_.reset();
}

void OpenGLDirirari::AttachDrawing2D(std::unique_ptr<ContextClient> layer) {
  drawing2D_ = std::move(layer);
  ResetSurface();
}

void OpenGLDirirari::AttachEngine3D(std::unique_ptr<ContextClient> engine) {
  engine3D_ = std::move(engine);
  if (contextAlive && engine3D_) engine3D_->SurfaceReady(screenWidth, screenHeight);
}

void OpenGLDirirari::ResetSurface() {
  if (!contextAlive) return;
  if (drawing2D_) drawing2D_->SurfaceReady(screenWidth, screenHeight);
  if (engine3D_) engine3D_->SurfaceReady(screenWidth, screenHeight);
}

void OpenGLDirirari::CloseClients() {
  if (engine3D_) engine3D_->ContextClosing();
  if (drawing2D_) drawing2D_->ContextClosing();
}

bool OpenGLDirirari::CreateContextOn(platform::Window& window) {
  if (!context_) context_ = platform::GlContext::Create(window);
  if (!context_) return false;
  if (context_->MakeCurrent(window)) return true;
  context_ = platform::GlContext::Create(window);
  return context_ && context_->MakeCurrent(window);
}

void OpenGLDirirari::SwitchToMultisampledSurface() {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr || !HasExtensionToken(list, "GL_ARB_multisample")) return;
  for (int samples = kMultisampleSamples; samples >= 1; samples /= 2) {
    platform::SurfaceRequest surface{colourBits, samples};
    auto candidate = platform::Window::Create("Ravelin", screenWidth, screenHeight, surface);
    if (!candidate) continue;
    auto candidateContext = platform::GlContext::Create(*candidate);
    if (!candidateContext || !candidateContext->MakeCurrent(*candidate)) continue;
    // The old context and everything in it go: the new surface has its own.
    CloseClients();
    contextAlive = false;
    context_ = std::move(candidateContext);
    window_ = std::move(candidate);
    contextAlive = true;
    ResetSurface();
    return;
  }
  context_->MakeCurrent(*window_);  // no multisampled surface: keep the plain one
}

void OpenGLDirirari::WarnIfSoftwareRendering() {
  if (softwareWarningShown || !IsSoftwareRasteriser(RendererName())) return;
  softwareWarningShown = true;
  platform::ShowMessageBox(kSoftwareCaption, kSoftwareMessage, platform::MessageKind::Warning);
  LOG_APPEND("OpenGL Software Emulation");
}

bool OpenGLDirirari::Init(int width, int height, int colourBitsWanted, int framesPerSecond,
                          bool multisampleWanted) {
  frameInterval = FrameIntervalFor(framesPerSecond);
  if (!platform::VideoStarted()) return false;
  multisample = multisampleWanted;
  colourBits = colourBitsWanted != 0 ? colourBitsWanted : platform::DesktopMode().bitsPerPixel;
  platform::SurfaceRequest surface{colourBits, 0};
  auto created = platform::Window::Create("Ravelin", width > 0 ? width : 640,
                                          height > 0 ? height : 480, surface);
  if (!created) return false;
  window_ = std::move(created);
  window_->ClientSize(width, height);
  screenWidth = width;
  screenHeight = height;
  fullScreenActive = false;
  if (!CreateContextOn(*window_)) return false;
  contextAlive = true;
  if (multisample && MultisampleWanted()) SwitchToMultisampledSurface();
  WarnIfSoftwareRendering();

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  nextFrameTime = TIMER_RAW_MS();
  LoadGlExtensions();

  std::puts("FBO");
  for (const std::string& line : FramebufferEntryReport()) std::puts(line.c_str());
  window_->Show();
  std::puts("Viewport");
  ResetSurface();
  std::puts("GFX seem OK");
  std::fflush(stdout);
  initialised = true;
  return true;
}

void OpenGLDirirari::SetFrameRate(int framesPerSecond) {
  frameInterval = FrameIntervalFor(framesPerSecond);
}

bool OpenGLDirirari::SetFullScreen() {
  if (!window_) return false;
  if (!window_->EnterFullScreen(screenWidth, screenHeight)) {
    LOG_APPEND("No Fullscreen Mode available");
    SetWindowed();
    return false;
  }
  ResetSurface();
  window_->Raise();
  fullScreenActive = true;
  return true;
}

bool OpenGLDirirari::SetWindowed() {
  if (!window_) return true;
  if (fullScreenActive) {
    window_->LeaveFullScreen();
    platform::SleepMs(500);  // let the display settle back into the desktop mode
  }
  window_->Show();
  window_->Raise();
  ResetSurface();
  fullScreenActive = false;
  return true;
}

bool OpenGLDirirari::Hide() {
  if (!window_) return true;
  if (fullScreenActive) window_->LeaveFullScreen();
  window_->Hide();
  fullScreenActive = false;
  return true;
}

bool OpenGLDirirari::PumpMessages(ProgramFunction callback) {
  platform::Event event;
  if (callback != nullptr) {
    // The program sees each message before the window does.
    while (platform::EventWaiting()) {
      callback();
      if (platform::NextEvent(event)) HandleWindowEvent(event);
    }
  } else {
    while (platform::NextEvent(event)) HandleWindowEvent(event);
  }
  return true;
}

double OpenGLDirirari::Present() {
  ShowFrame();
  return WaitForFrameSlot();
}

void OpenGLDirirari::ShowFrame() {
  if (contextAlive && engine3D_) engine3D_->FlushDrawing();
  if (contextAlive && drawing2D_) {
    drawing2D_->ReturnToWindow();
    drawing2D_->FlushDrawing();
  }
  if (window_) {
    if (frameDrawn) frameDrawn(framesShown);
    window_->SwapBuffers();
    // 2D drawing never reads depth or stencil, so their buffer is only
    // cleared once something has drawn with them: on a software rasteriser
    // that clear is a pass over the whole buffer in every frame. Stencil goes
    // with depth: they share one buffer, and clearing depth alone is a
    // read-modify-write pass where the whole clear is a plain fill.
    glClear(depthInUse ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                       : GL_COLOR_BUFFER_BIT);
  }
  ++framesShown;
}

double OpenGLDirirari::WaitForFrameSlot() {
  // Fixed step: a frame is shown as soon as it is drawn.
  if (Runtime().fixedStep) return 1.0;
  const double t0 = TIMER_RAW_MS();
  double t = t0;
  // Sleep to the deadline: the platform's sleep never returns early, and it
  // watches the clock only for the last moment its wake-ups usually miss by.
  // No event polling runs in the wait (events are pumped once per frame).
  while (nextFrameTime >= t) {
    SleepUntilRawMs(nextFrameTime);
    t = TIMER_RAW_MS();
  }
  nextFrameTime = NextFrameDeadline(nextFrameTime, frameInterval, t);
  return (t - t0) + 1.0;
}

}  // namespace ravelin
