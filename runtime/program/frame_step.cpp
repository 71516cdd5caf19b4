#include "frame/frame_loop.h"

#include <cmath>

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "frame/service_step.h"
#include "lifetimes/subsystem_lifetimes.h"
#include "input/input_state.h"
#include "platform/clock.h"
#include "platform/window.h"

using ravelin::Runtime;

namespace ravelin {

namespace {
// Key 129 has no key of its own; it is tested like Escape but nothing reports it.
constexpr int kQuitKey = 129;
constexpr int kEscape = 1;
constexpr int kLeftAlt = 56;
constexpr int kF4 = 62;

void PollKeyboardForNewFrame() {
  RuntimeState& rt = Runtime();
  if (!rt.input) return;
  rt.input->PollKeyboard(RuntimeWindowActive());
  rt.input->RaiseNewFrame();
}
}  // namespace

bool RuntimeWindowActive() {
  RuntimeState& rt = Runtime();
  return rt.input && rt.input->WindowActive();
}

bool EscapePressed() {
  const RuntimeState& rt = Runtime();
  return rt.input && (rt.input->KeyDown(kQuitKey) || rt.input->KeyDown(kEscape));
}

bool AltF4Pressed() {
  const RuntimeState& rt = Runtime();
  return rt.input && rt.input->KeyDown(kLeftAlt) && rt.input->KeyDown(kF4);
}

void IdleStep() {
  RuntimeState& rt = Runtime();
  if (rt.input) rt.input->PollMouseClamped();
  ServiceStep();
  PollKeyboardForNewFrame();
  if (rt.escapeQuits && EscapePressed()) APP_END();
}

}  // namespace ravelin

void FRAME_RATE_SET(RtNumber framesPerSecond) {
  ravelin::RuntimeState& rt = Runtime();
  if (!rt.renderer) return;
  // NaN and out-of-range rates fall to the 2 ms minimum interval.
  double whole = std::trunc(framesPerSecond);
  int fps = whole >= 1.0 && whole <= 2147483647.0 ? static_cast<int>(whole) : 0;
  rt.renderer->SetFrameRate(fps);
}

void ESCAPE_QUIT_SET(RtNumber enabled) { Runtime().escapeQuits = enabled != 0.0; }

void FRAME_SHOW() {
  using namespace ravelin;
  RuntimeState& rt = Runtime();
  platform::Window* window = rt.renderer ? rt.renderer->window() : nullptr;
  if (rt.settings.debugMode != 0 && rt.windowHiddenByDebugger && window != nullptr) {
    window->Show();
    window->Raise();
  }
  rt.previousFrameTime = rt.frameTime;
  rt.frameTime = TIMER_RAW_MS();

  while (rt.paused) {
    ServiceStep();
    platform::SleepMs(100);
  }

  PollKeyboardForNewFrame();
  if (rt.escapeQuits && EscapePressed()) {
    ERROR_RAISE(0);
    APP_END();
  }
  if (AltF4Pressed()) {
    ERROR_RAISE(0);
    APP_END();
  }
  lifetimes::LeaveShadowMode();
  ServiceStep();
  if (rt.renderer) rt.renderer->Present();
  lifetimes::PrepareNextFrame();
}
