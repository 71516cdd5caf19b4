// What the window procedure does with each window event.
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "input/input_state.h"

namespace ravelin {

namespace {
void PauseForFocus(bool paused) {
  RuntimeState& rt = Runtime();
  // A program built for the debugger keeps running while the debugger has the focus.
  if (rt.settings.debugMode != 0 || !rt.running || !rt.renderer || !rt.renderer->Window()) return;
  std::string title = rt.windowTitle.Data();
  rt.renderer->Window()->SetTitle(paused ? title + " <pause>" : title);
  SetPaused(paused);
}
}  // namespace

void HandleWindowEvent(const platform::Event& event) {
  switch (event.kind) {
    case platform::EventKind::Close:
      APP_END();
    case platform::EventKind::FocusLost:
      PauseForFocus(true);
      break;
    case platform::EventKind::FocusGained:
      PauseForFocus(false);
      break;
    case platform::EventKind::MouseWheel:
      if (Runtime().input) Runtime().input->AddWheel(event.dy);
      break;
    case platform::EventKind::KeyDown:
      if (Runtime().input && event.key != 0) Runtime().input->QueueTyped({event.key, {}, event.repeat});
      break;
    case platform::EventKind::Text:
      if (Runtime().input) Runtime().input->QueueTyped({0, event.text});
      break;
    default:
      break;
  }
}

}  // namespace ravelin
