// The window event queue.
#pragma once

namespace ravelin::platform {

// ---- Window events (events.cpp) ----
enum class EventKind {
  Other,
  Close,
  FocusLost,
  FocusGained,
  KeyDown,
  KeyUp,
  MouseMotion,
  MouseButtonDown,
  MouseButtonUp,
  MouseWheel,
  Text,  // text typed, after the keyboard layout and input method
};

struct Event {
  EventKind kind = EventKind::Other;
  int key = 0;         // KeyDown/KeyUp: classic scan-code number, 0 when unmapped
  bool repeat = false;  // KeyDown: sent again because the key is held
  int x = 0, y = 0;    // mouse position in client pixels
  int dx = 0, dy = 0;  // mouse motion, or wheel steps in dy
  int button = 0;      // 1 left, 2 middle, 3 right
  char text[32] = {};  // Text: UTF-8, NUL-terminated
};

bool EventWaiting();           // a window event is queued
bool NextEvent(Event& event);  // removes the oldest queued event; false when none

}  // namespace ravelin::platform
