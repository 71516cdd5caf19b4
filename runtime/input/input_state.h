// The input state object: the keyboard sampled once per frame.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace ravelin {

class InputState {
 public:
  // Samples the keyboard; while the window is inactive no key reads as held.
  void PollKeyboard(bool windowActive);
  bool KeyDown(int key) const { return key >= 0 && key < platform::kKeyCount && (keys_[key] & 0x80) != 0; }
  // Marks the start of a new frame, so the next mouse poll recomputes motion.
  void RaiseNewFrame() { newFrame_ = true; }
  bool newFrame() const { return newFrame_; }

 private:
  std::uint8_t keys_[platform::kKeyCount] = {};
  bool newFrame_ = true;
};

}  // namespace ravelin
