// The frame loop's settings a program changes while it runs.
#include <cmath>

#include "frame/renderer.h"
#include "frame/runtime_state.h"

using ravelin::Runtime;

void FRAME_RATE_SET(RtNumber framesPerSecond) {
  ravelin::RuntimeState& rt = Runtime();
  if (!rt.renderer) return;
  // NaN and out-of-range rates fall to the 2 ms minimum interval.
  double whole = std::trunc(framesPerSecond);
  int fps = whole >= 1.0 && whole <= 2147483647.0 ? static_cast<int>(whole) : 0;
  rt.renderer->SetFrameRate(fps);
}

void ESCAPE_QUIT_SET(RtNumber enabled) { Runtime().escapeQuits = enabled != 0.0; }
