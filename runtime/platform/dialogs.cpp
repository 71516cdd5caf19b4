#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/dialogs.h"

namespace ravelin::platform {

bool DialogsSuppressed() {
  const char* value = std::getenv("RAVELIN_NO_DIALOGS");
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind) {
  if (DialogsSuppressed()) return;
  Uint32 flags = kind == MessageKind::Error     ? SDL_MESSAGEBOX_ERROR
                 : kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace ravelin::platform
