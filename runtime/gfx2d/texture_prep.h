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

// Takes a texture's rows as they become final, in bands from the top of the
// texture (its last rows) down, while they are still in the cache.
class TextureBands {
 public:
  virtual ~TextureBands() = default;
  // Before the first band: the texture's size.
  virtual void Begin(int width, int height) = 0;
  // Rows first … first + count - 1 of the texture (lowest row first).
  virtual void TextureBand(int first, int count, const std::uint8_t* texels) = 0;
};

// Builds a texture from picture rows as they arrive, top row first: each row
// is written at its flipped place in the padded power-of-two texture (texture
// row 0 holds the picture's bottom row, the rest is transparent black), its
// colours are bled (see BleedColours) as soon as the row next to it is in.
// With bands, finished rows go out in bands while they are still in the
// cache, and the texture is never held whole: its rows pass through a ring of
// a few bands. The buffers are kept between pictures.
class TextureBuilder final : public PictureRows {
 public:
  static constexpr int kBandRows = 32;

  // For the pictures that follow: bleed colours, and hand finished rows to
  // `bands` (null: none, and the texture is kept whole; it must outlive the
  // pictures).
  void Configure(bool bleed, TextureBands* bands = nullptr);
  void Start(int width, int height) override;
  std::uint8_t* Row(int y) override;
  void RowDone(int y) override;
  // Builds from a rectangle of a picture, clipped to the picture.
  void FromImage(const ImageBuffer& image, int x, int y, int width, int height);

  // The whole texture; valid only when it was not built through the ring.
  TexelBuffer& Texture() { return texture_; }
  // Whether every texel of the picture (not the padding) has alpha 255.
  bool PictureOpaque() const { return opaque_; }
  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }
  // Two spare buffers for the mip levels made from the texture.
  TexelBuffer& Spare(int i) { return spares_[i]; }

 private:
  static constexpr int kRingRows = 2 * kBandRows;  // rows being written, bled and sent

  std::uint8_t* TextureRow(int row);
  void Complete(int row);  // texture row `row` holds its final texels

  bool bleed_ = true;
  TextureBands* bands_ = nullptr;
  bool ring_ = false;  // rows pass through ringRows_ instead of texture_
  bool opaque_ = true;
  int width_ = 0, height_ = 0, textureWidth_ = 0, textureHeight_ = 0;
  TexelBuffer texture_, spares_[2];
  std::vector<std::uint8_t> ringRows_;
};

// The texture of a rectangle of the picture without bleeding, in a new buffer.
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
