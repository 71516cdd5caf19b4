// The 2D commands together: a picture drawn plain and rotated, lines, a
// rectangle and text, redrawn every frame until Escape.
#include "ravelin.h"

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "showcase";
  settings.screenWidth = 480;
  settings.screenHeight = 320;
  settings.frameRate = 60;
}

void APP_MAIN() {
  SPRITE_LOAD("Media/logo.png", 0);  // 144 x 46
  for (RtNumber frame = 0;; ++frame) {
    TEXT_PRINT("Ravelin showcase", 8, 8);
    SPRITE_DRAW(0, 8, 40);
    SPRITE_DRAW_ROTATED(0, 200, 120, 90);  // a quarter turn about (272, 143)
    LINE_DRAW(8, 300, 470, 300, 0x00FF00);
    LINE_DRAW(400, 40, 460, 100, 255);
    RECT_FILL(400, 200, 40, 30, 0xFF0000);
    TEXT_PRINT(frame, 8, 280);
    FRAME_SHOW();
  }
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
