#include <unistd.h>  // Required for: write()

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/debugger.h"
#include "platform/environment.h"

namespace ravelin::platform {

namespace {
bool TracerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  }
  return false;
}
}  // namespace

bool DebuggerAttached() {
  if (EnvironmentValue("RAVELIN_DEBUG_OUTPUT") == "1") return true;
  return TracerAttached();
}

void DebuggerOutput(const std::string& text) {
  // One write, so lines of concurrent writers do not interleave.
  ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

bool AttachConsole() {
  // A program started from a desktop has no terminal; then there is nothing to attach.
  if (std::FILE* probe = std::fopen("/dev/tty", "r+")) {
    std::fclose(probe);
  } else {
    return false;
  }
  bool in = std::freopen("/dev/tty", "r", stdin) != nullptr;
  bool out = std::freopen("/dev/tty", "w", stdout) != nullptr;
  return in && out;
}

}  // namespace ravelin::platform
