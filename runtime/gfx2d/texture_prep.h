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
  // Sizes the buffer without clearing it; the storage only ever grows, so a
  // buffer kept between loads stops allocating.
  void Resize(int w, int h);
};

// The smallest power of two that is at least 2 and not below n.
int TextureSide(int n);

// Copies the rectangle into `out`, sized to the power-of-two texture, flipped
// so texture row 0 holds the rectangle's bottom row; the rest is transparent
// black. With `bleed`, colours are bled (see BleedColours) in the same pass,
// a few rows behind the copy while those rows are still in the cache.
void PadFlipAndBleed(const ImageBuffer& image, int x, int y, int width, int height, bool bleed,
                     TexelBuffer& out);

// PadFlipAndBleed without bleeding, into a new buffer.
TexelBuffer PadAndFlip(const ImageBuffer& image, int x, int y, int width, int height);

// Gives transparent texels the mean colour of their opaque inner neighbours,
// so linear filtering does not pull dark fringes into edges.
void BleedColours(TexelBuffer& buffer);

// Treats the blue byte as a height and replaces each texel by its surface
// normal; alpha is kept.
void ConvertToNormalMap(TexelBuffer& buffer);

// Halves the longer side of `level` once (pairwise means) into `half`.
void HalveLongerSide(const TexelBuffer& level, TexelBuffer& half);

// Halves the longer side until the buffer is square (pairwise means).
void HalveToSquare(TexelBuffer& buffer);

// The next mip level (half of each side) of a square buffer, into `next`.
void NextMipLevel(const TexelBuffer& level, TexelBuffer& next);
TexelBuffer NextMipLevel(const TexelBuffer& level);

}  // namespace ravelin
