// Driving a program's window from the outside, with real X events.
#pragma once

#include <chrono>
#include <string>

namespace ravelin::testing {

bool HaveDisplay();
// The id of the window whose title starts with `title`, or "" after the timeout.
std::string FindWindow(const std::string& title, std::chrono::milliseconds timeout);
std::string WindowTitle(const std::string& windowId);
void FocusWindow(const std::string& windowId);
// Holds keys (xdotool names joined by '+', e.g. "alt+F4") down for `ms`, then releases them.
void HoldKeys(const std::string& keys, int milliseconds);
void CloseWindow(const std::string& windowId);  // as a window manager's close button does

}  // namespace ravelin::testing
