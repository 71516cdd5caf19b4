// A Ravelin program for the headless tests: draws one fixed scene, reads it
// back (PIXEL_GET, SPRITE_GRAB, SCREEN_SAVE to the file named by its first
// argument), then for each frame prints what it polls from the input:
//   frame <n> key30 <0|1> mouse <x> <y> <button1> joy <joystick 0's x in percent>
// and "time <n> <TIMER_MS>" (waiting 5 ms with WAIT_MS after frame 2's),
// and ends after the frame named by its second argument (default 5). A third
// argument "headless" sets the settings' headless field.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ravelin.h"

namespace {
std::string savePath;
long lastFrame = 5;
bool headlessSetting = false;

void Settings(AppSettings& settings) {
  settings.appName = "headless_probe";
  settings.screenWidth = 320;
  settings.screenHeight = 240;
  settings.frameRate = 60;
  settings.headless = headlessSetting ? 1 : 0;
}

void DrawScene() {
  RECT_FILL(10, 10, 100, 60, 0xFF8000);
  RECT_FILL(60, 40, 120, 90, 0x2060C0);
  LINE_DRAW(0, 239, 319, 0, 0x00FF00);
  TEXT_PRINT("headless", 150, 150);
}

void Main() {
  DrawScene();
  std::printf("pixel %d %d\n", static_cast<int>(PIXEL_GET(20, 20)), static_cast<int>(PIXEL_GET(150, 100)));
  SPRITE_GRAB(1, 10, 10, 60, 40);
  SPRITE_DRAW(1, 240, 180);
  if (!savePath.empty()) std::printf("saved %d\n", static_cast<int>(SCREEN_SAVE(savePath.c_str())));
  std::fflush(stdout);
  for (long frame = 0;; ++frame) {
    if (frame > 0) DrawScene();
    RtInt x = 0, y = 0, b1 = 0, b2 = 0;
    MOUSE_STATE(x, y, b1, b2);
    std::printf("frame %ld key30 %d mouse %d %d %d joy %.0f\n", frame, static_cast<int>(KEY_STATE(30)),
                static_cast<int>(x), static_cast<int>(y), static_cast<int>(b1), JOYSTICK_X(0) * 100);
    std::printf("time %ld %.3f\n", frame, static_cast<double>(TIMER_MS()));
    std::fflush(stdout);
    if (frame == 2) WAIT_MS(5);
    if (frame == lastFrame) APP_END();
    FRAME_SHOW();
  }
}

const FunctionNameEntry kTable[] = {{nullptr, nullptr}};
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) savePath = argv[1];
  if (argc > 2) lastFrame = std::atol(argv[2]);
  if (argc > 3) headlessSetting = std::string(argv[3]) == "headless";
  ravelin::RunProgram(argc, argv, Settings, Main, kTable);
}
