// The Renderer's 2D drawing state: global alpha, viewport, render target and
// the tiled background.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

namespace ravelin {

// A picture cut into square tiles, at most 8 x 8 of them.
struct BackgroundSet {
  static constexpr int kMaxTiles = 8;
  std::array<GLuint, kMaxTiles * kMaxTiles> tiles{};  // index column * 8 + row
  int tileSize = 0;
  int columns = 0;
  int rows = 0;
  bool Loaded() const { return columns > 0 && rows > 0; }
};

struct DrawState2D {
  float globalAlpha = 1.0f;  // modulates everything drawn
  int viewportX = 0;
  int viewportY = 0;
  int viewportWidth = 0;
  int viewportHeight = 0;
  int currentTarget = -1;  // off-screen screen being drawn into; -1 = the window
  BackgroundSet background;           // set 0: BACKGROUND_LOAD's picture, drawn under every frame
  BackgroundSet textEntryBackground;  // set 3: the picture behind TEXT_INPUT's line while it edits
  int currentFont = 0;              // 0 … 31
  std::vector<float> textVertices;  // x, y, z, u, v per vertex; grows, never shrinks
};

}  // namespace ravelin
