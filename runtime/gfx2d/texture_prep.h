// Preparing a picture for the GPU: power-of-two padding with a vertical flip,
// colour bleeding under transparent texels, normal maps and mip levels. Plain
// CPU work on texel buffers, kept apart from OpenGL so it can be checked byte
// for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx2d/image_buffer.h"

namespace ravelin {

// RGBA texels, row 0 at the bottom (OpenGL's order).
struct TexelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> texels;
  std::uint8_t* At(int x, int y) { return &texels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &texels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// The smallest power of two that is at least 2 and not below n.
int TextureSide(int n);

// Copies the rectangle into a zeroed power-of-two buffer, flipped so texture
// row 0 holds the rectangle's bottom row.
TexelBuffer PadAndFlip(const ImageBuffer& image, int x, int y, int width, int height);

// Gives transparent texels the mean colour of their opaque inner neighbours,
// so linear filtering does not pull dark fringes into edges.
void BleedColours(TexelBuffer& buffer);

// Treats the blue byte as a height and replaces each texel by its surface
// normal; alpha is kept.
void ConvertToNormalMap(TexelBuffer& buffer);

// Halves the longer side until the buffer is square (pairwise means).
void HalveToSquare(TexelBuffer& buffer);

// The next mip level (half of each side) of a square buffer.
TexelBuffer NextMipLevel(const TexelBuffer& level);

}  // namespace ravelin
