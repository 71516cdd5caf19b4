// PNG through libpng, read from memory with a read callback. Only 8-bit grey,
// RGB and RGBA pictures are accepted.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "gfx2d/image_buffer.h"

namespace ravelin {

namespace {

struct MemorySource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->bytes.size() - source->at) png_error(png, "truncated");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

void OnError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
               const DecodeLimits& limits, ImageBuffer& out) {
  if (bytes.size() < 4 || std::memcmp(bytes.data() + 1, "PNG", 3) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  MemorySource source{bytes, 0};
  // Declared before setjmp: these must survive a longjmp back here.
  std::vector<std::uint8_t> rows;
  std::vector<png_bytep> rowPointers;
  bool ok = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (bitDepth != 8) {
      std::printf("File %s has bit depth %d.\n", name.c_str(), bitDepth);
      std::printf("Only bit depth of 8 is supported.\n");
    } else if (colourType != PNG_COLOR_TYPE_GRAY && colourType != PNG_COLOR_TYPE_RGB &&
               colourType != PNG_COLOR_TYPE_RGB_ALPHA) {
      std::printf("File %s has unsupported color type.\n", name.c_str());
      std::printf("Types GRAY, RGB and RGB_ALPHA are supported.\n");
    } else if (FitsDecodeLimits(width, height, limits)) {
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      const int channels = png_get_channels(png, info);
      const std::size_t rowBytes = png_get_rowbytes(png, info);
      rows.resize(rowBytes * height);
      rowPointers.resize(height);
      for (png_uint_32 y = 0; y < height; ++y) rowPointers[y] = rows.data() + rowBytes * y;
      png_read_image(png, rowPointers.data());
      out.Reset(static_cast<int>(width), static_cast<int>(height));
      for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* src = rowPointers[y];
        for (int x = 0; x < out.width; ++x, src += channels) {
          std::uint8_t* p = out.Pixel(x, y);
          if (channels == 1) {
            p[0] = p[1] = p[2] = src[0];
            p[3] = 255;
          } else {
            p[0] = src[0];
            p[1] = src[1];
            p[2] = src[2];
            p[3] = channels == 4 ? src[3] : 255;
            if (channels == 3) ApplyColourKey(p, colourKey);  // RGBA pictures carry their own alpha
          }
        }
      }
      ok = true;
    }
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace ravelin
