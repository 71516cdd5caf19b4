// cratefaller: crates fall under Box2D onto a ground slab, one a second up to
// 20, and can be dragged with the left mouse button.
#include "build_info.h"
#include "crate_scene.h"
#include "ravelin.h"

void SETTINGS_APPLY(AppSettings& settings) { cratefaller::ApplySettings(settings); }

void APP_MAIN() {
  ravelin::SetBuildInfo(APP_BUILD_STAMP, APP_PROJECT_ID);  // answers "COMPILED" and "HOSTID"
  cratefaller::CrateScene scene;
  scene.Setup();
  for (;;) {
    scene.Frame();
    FRAME_SHOW();
  }
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
