// The mouse.
#pragma once

namespace ravelin::platform {

class Window;

// ---- Mouse (mouse.cpp) ----
struct MouseReading {
  int x = 0, y = 0;  // pointer position in the window's client pixels
  bool left = false, right = false, middle = false;
};
MouseReading ReadMouse();
// Motion reported since the last call while relative mode is on.
void TakeRelativeMotion(int& dx, int& dy);
// Relative mode hides the cursor and reports motion instead of positions; false when refused.
bool SetRelativeMouse(bool on);
void ShowCursor(bool shown);  // the standard arrow, or none
void WarpMouse(Window& window, int x, int y);

}  // namespace ravelin::platform
