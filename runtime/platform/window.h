// The application window, its OpenGL context and the window event queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ravelin::platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

// The video subsystem, started and stopped with the runtime (counted like
// SDL_InitSubSystem / SDL_QuitSubSystem). Windows need it started.
// Headless: no display server is asked for; each window is an off-screen
// surface of its size (SDL's offscreen driver over EGL), drawn and read back
// as a window is, and reports the input focus as its own.
bool StartVideo(bool headless = false);
bool VideoHeadless();  // the video was started headless
void StopVideo();
bool VideoStarted();
std::string LastVideoError();  // reason of the last failed window or context operation
DisplayMode DesktopMode();

struct SurfaceRequest {
  int colourBits = 24;          // RGB bits; alpha, depth 24 and stencil 8 are always asked for
  int multisampleSamples = 0;   // 0: no multisample buffer
};

class Window {
 public:
  // A captioned window with the given client size, hidden until Show().
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                        const SurfaceRequest& surface);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(const std::string& title);
  std::string Title() const;
  void Show();
  void Hide();
  void Raise();                  // to the top, with the input focus
  bool HasInputFocus() const;
  bool IsVisible() const;
  void ClientSize(int& width, int& height) const;
  // Full screen at the display mode closest to width x height; false when none could be set.
  bool EnterFullScreen(int width, int height);
  void LeaveFullScreen();
  void SwapBuffers();
  void* Native() const { return handle_; }

 private:
  explicit Window(void* handle) : handle_(handle) {}
  void* handle_;
};

class GlContext {
 public:
  static std::unique_ptr<GlContext> Create(Window& window);  // null on failure
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  bool MakeCurrent(Window& window);  // the context survives its window's replacement

 private:
  explicit GlContext(void* handle) : handle_(handle) {}
  void* handle_;
};

void* GlProcAddress(const char* name);  // null when the driver lacks the entry point
bool GlContextCurrent();                // a GL context is current on this thread
int CurrentMultisampleSamples();        // samples of the current context's framebuffer

}  // namespace ravelin::platform
