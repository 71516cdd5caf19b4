#include <string>
#include <string_view>

#include "files/memory_file_access.h"
#include "files/memory_file_name.h"
#include "platform/paths.h"
#include "ravelin.h"

namespace {

void AppendLine(const std::string& path, const RtString& text) {
  // The entry and its line end in one write: the file stays whole even when
  // two processes append to it.
  std::string entry(text.Data(), text.Length());
  entry += "\r\n";
  if (ravelin::files::IsMemoryFileName(path)) {
    // A memory file grows by the line; a name of a block that is not live drops it.
    ravelin::files::AppendToMemoryFile(path, entry.data(), entry.size());
    return;
  }
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (ravelin::platform::AppendToFile(path, entry.data(), entry.size())) return;
  }
}

}  // namespace

void LOG_APPEND(const RtString& text) {
  const std::string folder = ravelin::platform::TempDirectory();
  if (folder.empty()) return;  // no private folder: no log rather than one others can reach
  AppendLine(folder + "ErrorLog.txt", text);
}

void LOG_APPEND(const RtString& path, const RtString& text) {
  const std::string_view name(path.Data(), path.Length());
  // An embedded NUL would cut the name short and append to another file.
  if (name.empty() || name.find('\0') != std::string_view::npos) return;
  AppendLine(std::string(name), text);
}
