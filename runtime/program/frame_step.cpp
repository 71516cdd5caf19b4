// Showing a frame: the end checks, the service step, the picture, and the
// next frame's drawing state.
#include "program/frame_step.h"

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "input/input_state.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "program/service_step.h"
#include "program/subsystem_wiring.h"
#include "program/unattended_run.h"

using ravelin::Runtime;

namespace ravelin::program {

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

}  // namespace ravelin::program

void FRAME_SHOW() {
  using namespace ravelin;
  using namespace ravelin::program;
  RuntimeState& rt = Runtime();
  platform::Window* window = rt.renderer ? rt.renderer->Window() : nullptr;
  if (rt.settings.debugMode != 0 && rt.windowHiddenByDebugger && window != nullptr) {
    window->Show();
    window->Raise();
  }
  rt.previousFrameTime = rt.frameTime;
  if (rt.fixedStep && rt.renderer) rt.fixedClock += rt.renderer->frameInterval;
  rt.frameTime = TIMER_RAW_MS();

  while (rt.paused) {
    ServiceStep();
    EndIfReplayKeepsPaused();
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
  LeaveShadowMode();
  ServiceStep();
  if (rt.renderer) rt.renderer->ShowFrame();
  // The next frame's drawing state is set before the wait, so the program's
  // next frame starts as soon as its slot comes.
  PrepareNextFrame();
  if (rt.renderer) rt.renderer->WaitForFrameSlot();
}
