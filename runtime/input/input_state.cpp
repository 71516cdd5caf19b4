/*
 * Keeps the program's view of keyboard, mouse and joysticks over the platform layer. The frame
 * loop calls RaiseNewFrame once a frame, and the next PollMouse works out that frame's motion. The
 * position the program sees is the virtual mouseX/mouseY: relative motion moves it while the
 * cursor is captured, and it copies the system cursor otherwise. ShowCursor and ApplyMouseMode
 * switch between the two modes.
 */
#include "input/input_state.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/input_stand_in.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "ravelin.h"

namespace ravelin {

InputState::InputState() = default;

// The devices are released before the joystick system is stopped, and relative mode is left while
// the cursor is still captured.
InputState::~InputState() {
  for (auto& joystick : joysticks_) joystick.reset();
  if (joysticksStarted_) platform::StopJoysticks();
  if (!systemCursor_) platform::SetRelativeMouse(false);
}

void InputState::Init(platform::Window* window) {
  window_ = window;
  joysticksStarted_ = platform::StartJoysticks();
  if (!joysticksStarted_) LOG_APPEND("No DX_Input");
  if (window_ == nullptr) LOG_APPEND("No DX_KB");
  for (int i = 0; i < platform::JoystickCount(); ++i) joysticks_[static_cast<std::size_t>(i)] = platform::Joystick::Open(i);
  platform::MouseReading m = platform::ReadMouse();
  mouseX = m.x;
  mouseY = m.y;
}

void InputState::ApplyMouseMode(bool captureMouse) {
  // Set first, so every path that does not get relative mode ends with the shown cursor and
  // absolute positions.
  systemCursor_ = true;
  if (captureMouse) {
    if (window_ != nullptr && platform::SetRelativeMouse(true)) {
      systemCursor_ = false;
      int dx = 0, dy = 0;
      platform::TakeRelativeMotion(dx, dy);  // forget motion from before the capture
      return;
    }
    LOG_APPEND("No DX_Mouse");  // the shown cursor with absolute positions instead
  }
  // The system cursor is moved onto the virtual position, so changing modes does not make the
  // pointer jump.
  if (window_ != nullptr) platform::WarpMouse(*window_, mouseX, mouseY);
  platform::ShowCursor(true);
}

void InputState::QueueTyped(TypedInput entry) {
  if (typed_.size() >= kTypedQueueLimit) typed_.pop_front();
  typed_.push_back(std::move(entry));
}

bool InputState::TakeTyped(TypedInput& entry) {
  if (typed_.empty()) return false;
  entry = std::move(typed_.front());
  typed_.pop_front();
  return true;
}

void InputState::PollKeyboard(bool windowActive) {
  // Keys of another window's user never reach the program: inactive reads all up.
  if (windowActive) {
    platform::ReadKeyboard(keys_);
  } else {
    std::memset(keys_, 0, sizeof keys_);
  }
}

MouseSample InputState::PollMouse() {
  platform::MouseReading m = platform::ReadMouse();
  // Only the first poll after RaiseNewFrame works out motion and wheel; later polls in the frame
  // repeat them, while buttons are read fresh each call.
  if (newFrame_) {
    newFrame_ = false;
    int dx = 0, dy = 0;
    if (!systemCursor_) {
      platform::TakeRelativeMotion(dx, dy);
      mouseX += dx;
      mouseY += dy;
    } else {
      // In absolute mode, motion is the distance from the last virtual position: virtual 100,100
      // with the cursor at 110,95 gives dx 10, dy -5.
      dx = m.x - mouseX;
      dy = m.y - mouseY;
      mouseX = m.x;
      mouseY = m.y;
    }
    lastDX_ = dx;
    lastDY_ = dy;
    // The wheel steps AddWheel gathered since the last frame are reduced to their sign: +3 gives
    // 1, -2 gives -1.
    lastWheel_ = pendingWheel_ > 0 ? 1 : (pendingWheel_ < 0 ? -1 : 0);
    pendingWheel_ = 0;
  }
  return MouseSample{m.left, m.right, m.middle, lastDX_, lastDY_, lastWheel_};
}

void InputState::SetDrawingArea(int width, int height) {
  areaWidth_ = width;
  areaHeight_ = height;
}

MouseSample InputState::PollMouseClamped() {
  MouseSample sample = PollMouse();
  // Clamping comes after the sample, so the motion returned is unclamped.
  if (areaWidth_ > 0 && areaHeight_ > 0) ClampMouse(areaWidth_, areaHeight_);
  return sample;
}

bool InputState::WindowActive() const {
  return !paused_ && window_ != nullptr && window_->HasInputFocus();
}

namespace {
InputState* activeInput = nullptr;
}  // namespace

InputState* ActiveInput() { return activeInput; }
void SetActiveInput(InputState* input) { activeInput = input; }

void InputState::ClampMouse(int width, int height) {
  // The max keeps the range valid: width 640 gives 0 … 639, width 0 gives 0.
  mouseX = std::clamp(mouseX, 0, std::max(width - 1, 0));
  mouseY = std::clamp(mouseY, 0, std::max(height - 1, 0));
}

void InputState::ShowCursor(bool shown) {
  if (shown) {
    if (!systemCursor_ && window_ != nullptr) {
      platform::SetRelativeMouse(false);
      platform::WarpMouse(*window_, mouseX, mouseY);
    }
    platform::ShowCursor(true);
    systemCursor_ = true;
  } else {
    if (platform::SetRelativeMouse(true)) {
      int dx = 0, dy = 0;
      platform::TakeRelativeMotion(dx, dy);
      systemCursor_ = false;
    } else {
      // systemCursor_ keeps its earlier value here.
      platform::ShowCursor(false);  // no relative motion to be had: absolute positions, no cursor
    }
  }
}

bool InputState::AnyButton() {
  // This poll consumes the frame's motion and wheel, so later polls in the frame repeat what it
  // took.
  RaiseNewFrame();
  MouseSample s = PollMouse();
  return s.button1 || s.button2 || s.button3;
}

platform::JoystickReading InputState::ReadJoystick(int index) {
  if (const platform::InputStandIn* standIn = platform::CurrentInputStandIn()) {
    const platform::PolledInput& polled = standIn->Polled();
    if (index < 0 || index >= polled.joystickCount) return platform::JoystickReading{};
    return polled.joysticks[index];
  }
  if (index < 0 || index >= platform::kMaxJoysticks || !joysticks_[static_cast<std::size_t>(index)]) {
    return platform::JoystickReading{};  // no device: at rest, hat centred
  }
  return joysticks_[static_cast<std::size_t>(index)]->Read();
}

bool InputState::Rumble(int index, int milliseconds, double x, double y) {
  if (index < 0 || index >= platform::kMaxJoysticks || !joysticks_[static_cast<std::size_t>(index)]) return false;
  x = std::clamp(x, -1.0, 1.0);
  y = std::clamp(y, -1.0, 1.0);
  return joysticks_[static_cast<std::size_t>(index)]->Rumble((x * x + y * y) * 0.5, milliseconds);
}

int InputState::JoystickCount() const {
  return static_cast<int>(std::count_if(joysticks_.begin(), joysticks_.end(), [](const auto& j) { return j != nullptr; }));
}

}  // namespace ravelin
