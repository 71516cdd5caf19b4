// Copying the window's picture into textures: a rectangle into a sprite, the
// whole window into a background set; and reading it back for saving.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx2d/picture_writers.h"

namespace ravelin {

class Renderer2D;
struct BackgroundSet;

// What grabbing keeps between grabs.
struct GrabState {
  std::vector<std::uint8_t> staging;  // grows to the largest grab, kept until the Renderer goes
  // Alpha bits of the window's colour buffer, asked once: with them a grab
  // copies alpha straight from the window, without them the colour key
  // decides it. -1 = not asked yet; tests set 0 to take the keyed way.
  int windowAlphaBits = -1;
};

// While it lives, reading and the key probe see the window's back buffer,
// even when an off-screen screen is being drawn into.
class WindowReadScope {
 public:
  explicit WindowReadScope(const Renderer2D& renderer);
  ~WindowReadScope();
  WindowReadScope(const WindowReadScope&) = delete;
  WindowReadScope& operator=(const WindowReadScope&) = delete;

 private:
  GLint framebuffer_ = 0;  // bound before: given back at the end
};

// The sprite colour key as the window stores it (which differs from the key
// in a colour buffer of fewer than 8 bits a channel), found by writing it into
// one pixel and reading it back; the pixel is put back. None when the key is
// no colour (outside 0 … 0xFFFFFF). Needs a WindowReadScope.
std::optional<RgbColour> StoredKeyColour(const Renderer2D& renderer);

// Copies the window rectangle x, y, w x h (top-left origin) into a sprite
// slot, whose texture becomes the smallest power of two of at least 32 that
// holds it. False (slot untouched) for a size of 0 or below or one no texture
// can hold.
bool GrabIntoSprite(Renderer2D& renderer, int slot, int x, int y, int width, int height);

// Copies the whole window into a background set, in square tiles, so that
// drawing the set shows the window's picture.
void GrabIntoBackground(Renderer2D& renderer, BackgroundSet& set);

}  // namespace ravelin
