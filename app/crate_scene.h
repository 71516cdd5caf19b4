// cratefaller's scene: the world, the ground slab, the crates that drop in
// once a second, the mouse drag and the drawing of one frame.
#pragma once

#include "ravelin.h"

namespace cratefaller {

// cratefaller's compiled-in settings: a 1024 x 768 window at 60 frames per
// second, multisampled, with the mouse captured.
void ApplySettings(AppSettings& settings);

class CrateScene {
 public:
  static constexpr int kMaxCrates = 20;

  // Loads the pictures, builds the world with its ground slab and starts the spawn clock.
  void Setup();
  // One pass of the program's loop up to, not including, FRAME_SHOW: mouse,
  // grab and drag, one physics step, a new crate when due, drawing.
  void Frame();
  int crateCount() const { return crateCount_; }

 private:
  void FollowMouse();
  void SpawnCrateWhenDue();
  void Draw() const;

  RtArray crates_;  // handles of crates 1 … crateCount_; entry 0 unused
  RtInt crateCount_ = 0;
  RtInt nextSpawn_ = 0;
  RtNumber ground_ = 0, crateBox_ = 0;
  RtNumber mouseX_ = 0, mouseY_ = 0, button1_ = 0, button2_ = 0;
};

}  // namespace cratefaller
