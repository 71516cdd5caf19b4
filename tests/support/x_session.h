// Driving a program's window from the outside, with real X events.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "support/child_process.h"

namespace ravelin::testing {

bool HaveDisplay();
// A window can be opened: an X display, or off-screen on a headless run (RAVELIN_HEADLESS=1).
bool CanOpenWindow();
// The id of the window whose title starts with `title`, or "" after the timeout.
std::string FindWindow(const std::string& title, std::chrono::milliseconds timeout);
std::string WindowTitle(const std::string& windowId);
void FocusWindow(const std::string& windowId);
void CloseWindow(const std::string& windowId);  // as a window manager's close button does
// A window of another program takes the keyboard focus and keeps it until the
// returned process is ended (by destroying it).
std::unique_ptr<ChildProcess> StealFocus();

// Keeps keys (xdotool names joined by '+', e.g. "alt+F4") down while it lives, so that a
// failing test never leaves a key held for the next one.
class KeysDown {
 public:
  explicit KeysDown(std::string keys);
  ~KeysDown();
  KeysDown(const KeysDown&) = delete;
  KeysDown& operator=(const KeysDown&) = delete;

 private:
  std::string keys_;
};

}  // namespace ravelin::testing
