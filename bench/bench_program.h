// Starting the runtime as a benchmark's program: its own window, no settings
// routine, and a clear answer when there is no display.
#pragma once

#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace bench {

// Starts the runtime with a width x height window paced at frameRate frames
// per second; false when no window and context could be made.
inline bool StartProgram(const char* name, int width, int height, int frameRate = 60) {
  ravelin::RuntimeState& rt = ravelin::Runtime();
  rt.settings.appName = name;
  rt.settings.screenWidth = width;
  rt.settings.screenHeight = height;
  rt.settings.frameRate = frameRate;
  APP_STARTUP(1, rt.settings.appName);
  return rt.renderer && rt.renderer->initialised;
}

}  // namespace bench
