// Modal dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ravelin::platform {

// ---- Dialogs (dialogs.cpp) ----
// True when RAVELIN_NO_DIALOGS is set to a non-empty value other than "0".
bool DialogsSuppressed();
enum class MessageKind { Information, Warning, Error };
// A modal message box; returns at once when dialogs are suppressed.
void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind);

// A file filter of the file dialog: a description and its patterns ("*.png;*.jpg").
using FileFilter = std::pair<std::string, std::string>;
// Asks the user for a file to open (open) or to save to, with zenity when it
// is installed; false at once when dialogs are suppressed or zenity is
// missing, and when the user cancels.
bool AskForFile(bool open, const std::vector<FileFilter>& filters, std::string& chosen);

}  // namespace ravelin::platform
