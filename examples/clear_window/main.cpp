// The smallest Ravelin program: a captioned window, cleared every frame,
// until Escape, Alt+F4 or the window's close button ends it.
#include "ravelin.h"

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "clear_window";
  settings.screenWidth = 640;
  settings.screenHeight = 480;
  settings.frameRate = 60;
}

void APP_MAIN() {
  for (;;) FRAME_SHOW();  // presents, clears and paces; Escape ends the program
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
