// cratefaller: crates fall under Box2D onto a ground slab, one a second up to
// 20, and can be dragged with the left mouse button.
#include "build_info.h"
#include "physics_bridge.h"
#include "ravelin.h"

namespace {

constexpr int kMaxCrates = 20;
constexpr RtInt kGroundSprite = 0;
constexpr RtInt kCrateSprite = 1;
constexpr RtInt kRed = 255;

void DrawCursorMark(RtNumber x, RtNumber y) {
  const RtInt ix = static_cast<RtInt>(x), iy = static_cast<RtInt>(y);
  LINE_DRAW(ix - 5, iy - 5, ix + 5, iy + 5, kRed);
  LINE_DRAW(ix + 5, iy - 5, ix - 5, iy + 5, kRed);
}

// Draws a body's sprite rotated with the body, centred on it.
void DrawBody(RtNumber body, RtInt sprite, RtInt halfWidth, RtInt halfHeight) {
  double x = 0, y = 0;
  PHYS_BODY_POSITION(static_cast<RtInt>(body), x, y);
  RtNumber angle = PHYS_BODY_ANGLE(static_cast<RtInt>(body));
  SPRITE_DRAW_ROTATED(sprite, static_cast<RtInt>(x - halfWidth), static_cast<RtInt>(y - halfHeight), angle);
}

}  // namespace

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "cratefaller";
  settings.screenWidth = 1024;
  settings.screenHeight = 768;
  settings.frameRate = 60;
  settings.fullScreen = 0;
  settings.multisample = 1;
  settings.debugMode = 0;
  settings.captureMouse = 1;
}

void APP_MAIN() {
  SPRITE_LOAD("Media/ground.png", kGroundSprite);
  SPRITE_LOAD("Media/logo.png", kCrateSprite);

  PHYS_WORLD_BOUNDS(0, 0, 1024, 768);
  PHYS_GRAVITY(0, 9.8f);
  PHYS_WORLD_CREATE(1);

  RtNumber ground = PHYS_BODY_CREATE(512, 700);
  RtNumber groundBox = PHYS_BOX_DEF(1024, 60);
  PHYS_SHAPE_ATTACH(static_cast<RtInt>(ground), static_cast<RtInt>(groundBox));

  RtNumber crateBox = PHYS_BOX_DEF(144, 46);
  PHYS_DEF_DENSITY(static_cast<RtInt>(crateBox), 1.0f);
  PHYS_DEF_FRICTION(static_cast<RtInt>(crateBox), 0.3f);

  RtArray crates;
  crates.redim(1024);
  RtInt crateCount = 0;
  RtInt nextSpawn = static_cast<RtInt>(TIMER_MS()) + 2000;
  RtNumber mouseX = 0, mouseY = 0, button1 = 0, button2 = 0;
  RtNumber lastX = 0, lastY = 0, lastButton1 = 0;

  for (;;) {
    lastX = mouseX;
    lastY = mouseY;
    lastButton1 = button1;
    MOUSE_STATE(mouseX, mouseY, button1, button2);
    if (mouseX != lastX || mouseY != lastY) {
      PHYS_DRAG(static_cast<RtInt>(mouseX), static_cast<RtInt>(mouseY));
    }
    if (button1 == 1) {
      PHYS_GRAB(static_cast<RtInt>(mouseX), static_cast<RtInt>(mouseY));  // retried while held
    } else if (lastButton1 == 1) {
      PHYS_RELEASE();
    }
    PHYS_STEP(0.1f, 10);

    RtNumber now = TIMER_MS();
    if (now > nextSpawn && crateCount < kMaxCrates) {
      ++crateCount;
      RtNumber crate = PHYS_BODY_CREATE(static_cast<float>(RANDOM_INT(512) + 256), 0);
      crates(crateCount) = crate;
      PHYS_SHAPE_ATTACH(static_cast<RtInt>(crate), static_cast<RtInt>(crateBox));
      PHYS_MASS_FROM_SHAPES(static_cast<RtInt>(crate));
      nextSpawn = static_cast<RtInt>(now) + 1000;
    }

    for (RtInt i = 1; i <= crateCount; ++i) DrawBody(crates(i), kCrateSprite, 72, 23);
    DrawBody(ground, kGroundSprite, 512, 30);
    DrawCursorMark(mouseX, mouseY);
    FRAME_SHOW();
  }
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
