#include "input/input_state.h"

#include <cstring>

namespace ravelin {

void InputState::PollKeyboard(bool windowActive) {
  if (windowActive) {
    platform::ReadKeyboard(keys_);
  } else {
    std::memset(keys_, 0, sizeof keys_);
  }
}

}  // namespace ravelin
