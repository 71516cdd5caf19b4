/*
 * Sizes ImageBuffer storage and picks a decoder by trying each in turn. Reset zero-fills the
 * pixels, while Resize keeps the old bytes for decoders that write every pixel. Both DecodeImage
 * forms try BMP, then PNG, then JPEG and stop at the first that accepts the bytes. The second form
 * sends a PNG to the row sink instead of the buffer.
 */
#include "gfx2d/image_buffer.h"

namespace ravelin {

void ImageBuffer::Reset(int w, int h) {
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
}

void ImageBuffer::Resize(int w, int h) {
  width = w;
  height = h;
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
}

bool DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                 std::int32_t colourKey, const DecodeLimits& limits, ImageBuffer& out) {
  return DecodeBmp(bytes, colourKey, limits, out) || DecodePng(bytes, name, colourKey, limits, out) ||
         DecodeJpeg(bytes, limits, out);
}

DecodedInto DecodeImage(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
                        const DecodeLimits& limits, ImageBuffer& out, PictureRows& rows) {
  if (DecodeBmp(bytes, colourKey, limits, out)) return DecodedInto::kImage;
  if (DecodePng(bytes, name, colourKey, limits, rows)) return DecodedInto::kRows;
  return DecodeJpeg(bytes, limits, out) ? DecodedInto::kImage : DecodedInto::kNothing;
}

}  // namespace ravelin
