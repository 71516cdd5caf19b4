/*
 * Shows message boxes through SDL and asks for a file by running zenity, both skipped when the
 * RAVELIN_NO_DIALOGS switch is on or video runs headless. AskForFile turns each filter's semicolon
 * list into a zenity --file-filter option, runs the process and takes its output, stripped of
 * trailing line ends, as the chosen path.
 */
#include <SDL2/SDL.h>

#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/window.h"

namespace ravelin::platform {

bool DialogsSuppressed() {
  // A headless run has nobody to answer a dialog.
  return EnvironmentSwitchOn("RAVELIN_NO_DIALOGS") || VideoHeadless();
}

void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind) {
  if (DialogsSuppressed()) return;
  // Any kind other than Error or Warning falls back to an information box.
  Uint32 flags = kind == MessageKind::Error     ? SDL_MESSAGEBOX_ERROR
                 : kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
  // A null parent window makes the box stand on its own.
  SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
}

bool AskForFile(bool open, const std::vector<FileFilter>& filters, std::string& chosen) {
  // Emptied first, so every false return leaves chosen empty.
  chosen.clear();
  if (DialogsSuppressed()) return false;
  std::vector<std::string> args = {"zenity", "--file-selection"};
  if (!open) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  for (const auto& [description, patterns] : filters) {
    // zenity separates patterns by blanks; "*.*" means every file, also those without a dot.
    std::string list;
    std::size_t start = 0;
    // Example: "*.png;;*.*" gives the pieces "*.png", "" and "*", so list is "*.png *". The empty
    // piece from the doubled semicolon is skipped, and start then passes the size, which ends the
    // loop.
    while (start <= patterns.size()) {
      std::size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      std::string pattern = patterns.substr(start, end - start);
      if (pattern == "*.*") pattern = "*";
      if (!pattern.empty()) list += (list.empty() ? "" : " ") + pattern;
      start = end + 1;
    }
    // A filter whose pieces are all empty adds no option.
    if (!list.empty()) args.push_back("--file-filter=" + description + " | " + list);
  }
  std::string output;
  // A missing zenity fails to start; a cancelled dialog ends with 1.
  if (!RunProcessForOutput(args, output)) return false;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  chosen = output;
  // A run that succeeds but prints nothing also counts as no choice.
  return !chosen.empty();
}

}  // namespace ravelin::platform
