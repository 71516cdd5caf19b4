/*
 * Wraps the X tools the window tests drive: display checks read from the environment, and xdotool
 * or the test folder's xwin run through RunCommand. Each xdotool call is capped at 10 seconds by
 * timeout. KeysDown holds keys down for its own lifetime.
 */
#include "support/x_session.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "support/child_process.h"

namespace ravelin::testing {

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0';
}

bool CanOpenWindow() {
  const char* headless = std::getenv("RAVELIN_HEADLESS");
  // A non-empty DISPLAY is enough; otherwise RAVELIN_HEADLESS must be exactly "1".
  return HaveDisplay() || (headless != nullptr && std::string(headless) == "1");
}

std::string FindWindow(const std::string& title, std::chrono::milliseconds timeout) {
  std::string found;
  WaitUntil(
      [&] {
        // The title goes into a single-quoted pattern anchored at the start of the window name. Of
        // several matches the last id listed is kept, and "" means none appeared.
        std::istringstream ids(RunCommand("timeout 10 xdotool search --name '^" + title + "' 2>/dev/null"));
        std::string id;
        while (ids >> id) found = id;
        return !found.empty();
      },
      timeout);
  return found;
}

std::string WindowTitle(const std::string& windowId) {
  std::string title = RunCommand("timeout 10 xdotool getwindowname " + windowId + " 2>/dev/null");
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  return title;
}

void FocusWindow(const std::string& windowId) {
  // --sync waits for the focus to arrive; never wait on it forever.
  RunCommand("timeout 10 xdotool windowfocus --sync " + windowId + " 2>/dev/null");
}

void CloseWindow(const std::string& windowId) {
  RunCommand(TestBinaryDirectory() + "/xwin close " + windowId);
}

std::unique_ptr<ChildProcess> StealFocus() {
  ChildProcess::Options thief;
  thief.args = {TestBinaryDirectory() + "/xwin", "steal-focus"};
  thief.outputFile = "/dev/null";
  return std::make_unique<ChildProcess>(thief);
}

KeysDown::KeysDown(std::string keys) : keys_(std::move(keys)) {
  RunCommand("timeout 10 xdotool keydown " + keys_);
}

KeysDown::~KeysDown() { RunCommand("timeout 10 xdotool keyup " + keys_); }

}  // namespace ravelin::testing
