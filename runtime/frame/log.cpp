#include <string>

#include "platform/platform.h"
#include "ravelin.h"

void LOG_APPEND(const RtString& text) {
  const std::string path = ravelin::platform::TempDirectory() + "ErrorLog.txt";
  // The entry and its line end in one write: the log stays whole even when
  // two processes share the temporary folder.
  std::string entry(text.data(), text.length());
  entry += "\r\n";
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (ravelin::platform::AppendToFile(path, entry.data(), entry.size())) return;
  }
}
