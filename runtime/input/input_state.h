// The input object: keyboard, the virtual mouse and joysticks, sampled the
// way the frame loop and the input commands expect.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace ravelin {

struct MouseSample {
  bool button1 = false;  // left
  bool button2 = false;  // right
  bool button3 = false;  // middle
  int dx = 0, dy = 0;    // motion of the current frame
  int wheel = 0;         // -1, 0 or 1 for the current frame
};

// A key pressed or text typed, kept in order for text entry.
struct TypedInput {
  int key = 0;       // classic scan-code number of a pressed key; 0 for text
  std::string text;  // UTF-8 text typed; empty for a key
  bool repeat = false;  // a key sent again because it is held
};

class InputState {
 public:
  InputState();
  ~InputState();

  // Opens the joysticks and takes the mouse position; logs the devices it cannot have.
  void Init(platform::Window* window);
  // Captured: hidden cursor with relative motion ("No DX_Mouse" when refused);
  // otherwise the arrow cursor on the virtual position.
  void ApplyMouseMode(bool captureMouse);

  // Samples the keyboard; while the window is inactive no key reads as held.
  void PollKeyboard(bool windowActive);
  bool KeyDown(int key) const {
    return key >= 0 && key < platform::kKeyCount && (keys_[key] & 0x80) != 0;
  }

  // Marks the start of a new frame, so the next mouse poll recomputes motion.
  void RaiseNewFrame() { newFrame_ = true; }
  bool NewFrame() const { return newFrame_; }
  // Buttons are read on every poll; motion once per frame, then repeated.
  MouseSample PollMouse();
  void AddWheel(int steps) { pendingWheel_ += steps; }
  // Keeps the virtual position inside a width x height drawing area.
  void ClampMouse(int width, int height);
  // The drawing area PollMouseClamped keeps the position in (0 x 0: none).
  void SetDrawingArea(int width, int height);
  // Polls the mouse and clamps the virtual position to the drawing area.
  MouseSample PollMouseClamped();

  // The program's pause state, told by the frame loop whenever it changes.
  void SetPaused(bool paused) { paused_ = paused; }
  // The window has the keyboard focus and the program is not paused.
  bool WindowActive() const;
  // Hidden cursor: relative motion; shown cursor: absolute positions.
  void ShowCursor(bool shown);
  bool CursorShown() const { return systemCursor_; }
  // Raises newFrame and polls: whether any of the three buttons is down.
  bool AnyButton();

  // Keys pressed and text typed since they were last taken; the oldest are
  // dropped once kTypedQueueLimit wait, so a program that never reads them
  // does not grow.
  static constexpr std::size_t kTypedQueueLimit = 256;
  void QueueTyped(TypedInput entry);
  bool TakeTyped(TypedInput& entry);  // false when none waits
  const TypedInput* PeekTyped() const { return typed_.empty() ? nullptr : &typed_.front(); }  // the oldest, not taken
  void DiscardTyped() { typed_.clear(); }

  platform::JoystickReading ReadJoystick(int index);
  bool Rumble(int index, int milliseconds, double x, double y);
  int JoystickCount() const;

  int mouseX = 100;  // virtual mouse position in client pixels
  int mouseY = 100;
  int currentJoystick = 0;

 private:
  platform::Window* window_ = nullptr;
  std::uint8_t keys_[platform::kKeyCount] = {};
  bool newFrame_ = true;
  bool paused_ = false;
  int areaWidth_ = 0, areaHeight_ = 0;
  bool systemCursor_ = true;
  int lastDX_ = 0, lastDY_ = 0, lastWheel_ = 0;
  int pendingWheel_ = 0;
  bool joysticksStarted_ = false;
  std::array<std::unique_ptr<platform::Joystick>, platform::kMaxJoysticks> joysticks_;
  std::deque<TypedInput> typed_;
};

// The input object the input commands work on, handed over by start-up and
// taken back at shutdown; null outside that time.
InputState* ActiveInput();
void SetActiveInput(InputState* input);

}  // namespace ravelin
