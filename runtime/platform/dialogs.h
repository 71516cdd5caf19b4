// Modal dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- Dialogs (dialogs.cpp) ----
// True when RAVELIN_NO_DIALOGS is set to a non-empty value other than "0".
bool DialogsSuppressed();
enum class MessageKind { Information, Warning, Error };
// A modal message box; returns at once when dialogs are suppressed.
void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind);

}  // namespace ravelin::platform
