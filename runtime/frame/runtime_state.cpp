/*
 * Accessors for the single process-wide RuntimeState: one lazily created block, a pause switch
 * that keeps the input object in step with the flag, and a message-callback lookup done once and
 * cached.
 */
#include "frame/runtime_state.h"

#include "frame/renderer.h"
#include "input/input_state.h"
#include "sound/sound_system.h"

namespace ravelin {

RuntimeState& Runtime() {
  // Never destroyed: the program's ordered stop releases what it holds.
  static RuntimeState* const state = new RuntimeState;
  return *state;
}

void SetPaused(bool paused) {
  RuntimeState& rt = Runtime();
  rt.paused = paused;
  if (rt.input) rt.input->SetPaused(paused);
}

ProgramFunction MessageCallback() {
  RuntimeState& rt = Runtime();
  // An absent callback is cached as 0, so later frames return null without searching the function
  // table again.
  if (rt.msgCallbackKnown < 0) {
    rt.msgCallback = FUNCTION_FIND("RVL_WIN32_MSG");
    rt.msgCallbackKnown = rt.msgCallback != nullptr ? 1 : 0;
  }
  return rt.msgCallback;
}

}  // namespace ravelin
