// Animation frames: a sprite's picture read as a grid of equal cells, left to
// right, top to bottom. Drawing and the collision test both place a frame here.
#pragma once

#include "gfx2d/sprite_table.h"

namespace ravelin {

// A frame's rectangle in picture pixels, from the picture's top-left.
struct FrameCell {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The cell of frame `frame`; false when the sprite has no frame size. With
// frames wider than the picture every frame sits in row 0. Frame numbers are
// not checked against the grid: a frame past the last one lies outside the
// picture (drawing then samples the repeated texture, collisions see nothing).
bool FrameCellOf(const SpriteRecord& record, int frame, FrameCell& cell);

// Stores a frame size in the record when both sides fit its 16-bit fields
// (0 clears the frame size); false, leaving no frame size, for a side below 0
// or above 32,767.
bool SetFrameSize(SpriteRecord& record, long long width, long long height);

}  // namespace ravelin
