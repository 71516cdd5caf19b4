// Decoded pictures: 4 bytes a pixel (red, green, blue, alpha), rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx2d/decode_limits.h"

namespace ravelin {

struct ImageBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // kept between decodes; grows only for larger pictures

  // Sizes the buffer for width x height and zero-fills it.
  void Reset(int w, int h);
  // Sizes it without clearing, for a decoder that writes every pixel.
  void Resize(int w, int h);
  std::uint8_t* Pixel(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

constexpr std::int32_t kNoColourKey = -1;

// Where a decoder that works row by row puts a picture: a plain ImageBuffer,
// or a texture built from the rows while they are still in the cache.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  // Once the size is known and fits the limits, before any row.
  virtual void Start(int width, int height) = 0;
  // Where row y (0 = top) goes: width x 4 bytes, red, green, blue, alpha.
  virtual std::uint8_t* Row(int y) = 0;
  // Row y holds its final pixels; rows are done top to bottom.
  virtual void RowDone(int y) = 0;
};

// Each decoder checks the content, not the name; false leaves `out` unspecified.
// A picture whose declared size does not fit `limits` is refused before `out`
// or the decoder's own buffers grow for it.
bool DecodeBmp(std::span<const std::uint8_t> bytes, std::int32_t colourKey, const DecodeLimits& limits,
               ImageBuffer& out);
bool DecodePng(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
               const DecodeLimits& limits, ImageBuffer& out);
bool DecodePng(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
               const DecodeLimits& limits, PictureRows& out);
bool DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, ImageBuffer& out);

// BMP, then PNG, then JPEG: the first decoder that accepts the content wins.
bool DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                 std::int32_t colourKey, const DecodeLimits& limits, ImageBuffer& out);

// The same, but a PNG goes row by row to `rows`; says where the picture went.
enum class DecodedInto { kNothing, kImage, kRows };
DecodedInto DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
                        const DecodeLimits& limits, ImageBuffer& out, PictureRows& rows);

// A pixel whose colour equals the key becomes fully transparent black.
inline void ApplyColourKey(std::uint8_t* rgba, std::int32_t colourKey) {
  if (colourKey == kNoColourKey) return;
  std::int32_t colour = rgba[0] + rgba[1] * 256 + rgba[2] * 65536;
  if (colour == colourKey) rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
}

}  // namespace ravelin
