// The open and save file dialog.
#include <string>
#include <vector>

#include "files/file_names.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "platform/dialogs.h"
#include "platform/end_requests.h"
#include "platform/paths.h"
#include "ravelin.h"

namespace {
// "Images|*.png;*.jpg|All|*.*": description and pattern pairs; a description
// without its patterns is dropped.
std::vector<ravelin::platform::FileFilter> ParseFilter(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('|', start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<ravelin::platform::FileFilter> filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) filters.emplace_back(parts[i], parts[i + 1]);
  return filters;
}
}  // namespace

RtString FILE_DIALOG(RtInt open, const RtString& filter) {
  using namespace ravelin;
  if (platform::DialogsSuppressed()) return "NO_FILE";  // before anything on screen changes
  const std::string folder = platform::CurrentDirectory();
  OpenGLDirirari* renderer = Runtime().renderer.get();
  // A dialog cannot show over a full-screen window: windowed while it is up.
  const bool wasFullScreen = renderer != nullptr && renderer->fullScreenActive;
  if (wasFullScreen) renderer->SetWindowed();
  std::string chosen;
  const bool picked = platform::AskForFile(open != 0, ParseFilter(files::TextOf(filter)), chosen);
  if (!folder.empty()) platform::ChangeDirectory(folder);  // whatever the dialog did to it
  if (wasFullScreen) renderer->SetFullScreen();
  // An ending signal while the dialog was up ends the program, as in a frame.
  if (platform::EndSignalReceived() != 0) APP_END();
  if (!picked) return "NO_FILE";
  RtString result = chosen.c_str();
  PATH_TO_SLASHES(result);
  return result;
}
