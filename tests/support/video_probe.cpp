// A Ravelin program for the video tests that end a video from outside: it
// plays the file named by RAVELIN_TEST_VIDEO on a loop, then logs what
// VIDEO_PLAY_LOOP returned and how often its RVL_WIN32_MSG was called
// meanwhile, and runs frames until Escape.
#include <cstdio>
#include <cstdlib>

#include "ravelin.h"

namespace {
long messages = 0;

void OnMessage() { ++messages; }

const FunctionNameEntry kTable[] = {{OnMessage, "RVL_WIN32_MSG"}, {nullptr, nullptr}};

void Settings(AppSettings& settings) {
  settings.appName = "video_probe";
  settings.screenWidth = 640;
  settings.screenHeight = 480;
  settings.frameRate = 60;
}

void Main() {
  const char* video = std::getenv("RAVELIN_TEST_VIDEO");
  FRAME_SHOW();
  messages = 0;
  LOG_APPEND("video starts");
  const RtInt result = VIDEO_PLAY_LOOP(video != nullptr ? video : "");
  LOG_APPEND(RtString("video returned ") + result);
  LOG_APPEND(RtString("messages during video ") + static_cast<RtInt>(messages));
  for (long frame = 0;; ++frame) {
    std::printf("frame %ld\n", frame);
    std::fflush(stdout);
    FRAME_SHOW();
  }
}
}  // namespace

int main(int argc, char** argv) { ravelin::RunProgram(argc, argv, Settings, Main, kTable); }
