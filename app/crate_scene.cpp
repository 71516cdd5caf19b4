/*
 * Sets up and runs the falling-crate scene through the PHYS_*, SPRITE_*, MOUSE_STATE and TIMER_MS
 * commands. Setup must run once before Frame, and inside it the bounds and gravity come before the
 * world, and the world before any body, because the bridge hands out bodies only once a world
 * exists. Each Frame reads the mouse into the scene's fields, steps the world once, may add a
 * crate, then draws every body from its current position and angle.
 */
#include "crate_scene.h"

#include "physics_bridge.h"

namespace cratefaller {

void ApplySettings(AppSettings& settings) {
  settings.appName = "cratefaller";
  settings.screenWidth = 1024;
  settings.screenHeight = 768;
  settings.frameRate = 60;
  settings.fullScreen = 0;
  settings.multisample = 1;
  settings.debugMode = 0;
  settings.captureMouse = 1;
}

namespace {

constexpr RtInt kGroundSprite = 0;
constexpr RtInt kCrateSprite = 1;
constexpr RtInt kRed = 255;

RtInt Handle(RtNumber value) { return static_cast<RtInt>(value); }

// Draws a body's sprite rotated with the body, centred on it.
void DrawBody(RtNumber body, RtInt sprite, RtInt halfWidth, RtInt halfHeight) {
  RtNumber x = 0, y = 0;
  PHYS_BODY_POSITION(Handle(body), x, y);
  RtNumber angle = PHYS_BODY_ANGLE(Handle(body));
  // Subtracting the half sizes moves from the body's centre to the sprite's top-left corner: the
  // ground at (512, 700) with halves 512 and 30 is drawn from (0, 670).
  SPRITE_DRAW_ROTATED(sprite, static_cast<RtInt>(x - halfWidth), static_cast<RtInt>(y - halfHeight), angle);
}

}  // namespace

void CrateScene::Setup() {
  SPRITE_LOAD("Media/ground.png", kGroundSprite);
  SPRITE_LOAD("Media/logo.png", kCrateSprite);

  PHYS_WORLD_BOUNDS(0, 0, 1024, 768);
  PHYS_GRAVITY(0, 9.8f);
  PHYS_WORLD_CREATE(1);

  ground_ = PHYS_BODY_CREATE(512, 700);
  RtNumber groundBox = PHYS_BOX_DEF(1024, 60);
  PHYS_SHAPE_ATTACH(Handle(ground_), Handle(groundBox));  // no mass: the slab stays put

  crateBox_ = PHYS_BOX_DEF(144, 46);
  PHYS_DEF_DENSITY(Handle(crateBox_), 1.0f);
  PHYS_DEF_FRICTION(Handle(crateBox_), 0.3f);

  crates_.Redim(1024);
  crateCount_ = 0;
  // The first crate is due 2000 ms after Setup; each later one is due 1000 ms after the previous
  // spawn.
  nextSpawn_ = static_cast<RtInt>(TIMER_MS()) + 2000;
  mouseX_ = mouseY_ = button1_ = button2_ = 0;
}

void CrateScene::Frame() {
  FollowMouse();
  // 0.1 s a frame whatever the frame time: the toy runs faster than real time.
  PHYS_STEP(0.1f, 10);
  SpawnCrateWhenDue();
  Draw();
}

void CrateScene::FollowMouse() {
  // The previous values are kept so that only a real move calls PHYS_DRAG, and button 1 going from
  // 1 to anything else calls PHYS_RELEASE once.
  const RtNumber lastX = mouseX_, lastY = mouseY_, lastButton1 = button1_;
  MOUSE_STATE(mouseX_, mouseY_, button1_, button2_);
  if (mouseX_ != lastX || mouseY_ != lastY) PHYS_DRAG(static_cast<RtInt>(mouseX_), static_cast<RtInt>(mouseY_));
  if (button1_ == 1) {
    PHYS_GRAB(static_cast<RtInt>(mouseX_), static_cast<RtInt>(mouseY_));  // retried while held
  } else if (lastButton1 == 1) {
    PHYS_RELEASE();
  }
}

void CrateScene::SpawnCrateWhenDue() {
  const RtNumber now = TIMER_MS();
  // The comparison is strict, so a crate appears on the first frame after the due time; checking
  // the count before the increment keeps at most kMaxCrates handles.
  if (now <= nextSpawn_ || crateCount_ >= kMaxCrates) return;
  ++crateCount_;
  RtNumber crate = PHYS_BODY_CREATE(static_cast<float>(RANDOM_INT(512) + 256), 0);  // at the top edge
  // Handles fill entries 1 … crateCount_, the same range Draw walks.
  crates_(crateCount_) = crate;
  PHYS_SHAPE_ATTACH(Handle(crate), Handle(crateBox_));
  PHYS_MASS_FROM_SHAPES(Handle(crate));
  nextSpawn_ = static_cast<RtInt>(now) + 1000;
}

void CrateScene::Draw() const {
  for (RtInt i = 1; i <= crateCount_; ++i) DrawBody(crates_(i), kCrateSprite, 72, 23);
  DrawBody(ground_, kGroundSprite, 512, 30);
  const RtInt x = static_cast<RtInt>(mouseX_), y = static_cast<RtInt>(mouseY_);
  LINE_DRAW(x - 5, y - 5, x + 5, y + 5, kRed);
  LINE_DRAW(x + 5, y - 5, x - 5, y + 5, kRed);
}

}  // namespace cratefaller
