// PNG through libpng, read from memory with a read callback. Only 8-bit grey,
// RGB and RGBA pictures are accepted. libpng itself widens grey and RGB rows
// to RGBA and writes every row straight into the picture buffer.
#include <png.h>

#include <bit>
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

// The colour key over one decoded RGBA row, a pixel read as one 32-bit word
// (red in the low byte), without a branch so it vectorises.
void ApplyColourKeyToRow(std::uint8_t* row, int width, std::int32_t colourKey) {
  static_assert(std::endian::native == std::endian::little);
  if (colourKey < 0 || colourKey > 0xFFFFFF) return;  // no colour equals it
  const auto key = static_cast<std::uint32_t>(colourKey);
  for (int x = 0; x < width; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    pixel = (pixel & 0x00FFFFFF) == key ? 0 : pixel;
    std::memcpy(row + 4 * x, &pixel, sizeof pixel);
  }
}

class ImageRows final : public PictureRows {
 public:
  explicit ImageRows(ImageBuffer& image) : image_(image) {}
  void Start(int width, int height) override { image_.Resize(width, height); }
  std::uint8_t* Row(int y) override { return image_.Pixel(0, y); }
  void RowDone(int) override {}

 private:
  ImageBuffer& image_;
};

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
               const DecodeLimits& limits, ImageBuffer& out) {
  ImageRows rows(out);
  return DecodePng(bytes, name, colourKey, limits, rows);
}

bool DecodePng(std::span<const std::uint8_t> bytes, const std::string& name, std::int32_t colourKey,
               const DecodeLimits& limits, PictureRows& out) {
  if (bytes.size() < 4 || std::memcmp(bytes.data() + 1, "PNG", 3) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  MemorySource source{bytes, 0};
  // Declared before setjmp: these must survive a longjmp back here.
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
      if (colourType == PNG_COLOR_TYPE_GRAY) png_set_gray_to_rgb(png);
      if (colourType != PNG_COLOR_TYPE_RGB_ALPHA) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      const int passes = png_set_interlace_handling(png);
      png_read_update_info(png, info);
      if (png_get_rowbytes(png, info) == static_cast<std::size_t>(width) * 4) {
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        out.Start(w, h);
        // RGBA pictures carry their own alpha; grey ones take no key.
        const bool keyed = colourType == PNG_COLOR_TYPE_RGB && colourKey != kNoColourKey;
        if (passes == 1) {
          // Row by row, so the key and whatever `out` does with a row find it in the cache.
          for (int y = 0; y < h; ++y) {
            std::uint8_t* row = out.Row(y);
            png_read_row(png, row, nullptr);
            if (keyed) ApplyColourKeyToRow(row, w, colourKey);
            out.RowDone(y);
          }
        } else {
          rowPointers.resize(height);
          for (int y = 0; y < h; ++y) rowPointers[static_cast<std::size_t>(y)] = out.Row(y);
          png_read_image(png, rowPointers.data());
          for (int y = 0; y < h; ++y) {
            if (keyed) ApplyColourKeyToRow(rowPointers[static_cast<std::size_t>(y)], w, colourKey);
            out.RowDone(y);
          }
        }
        ok = true;
      }
    }
  }
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return ok;
}

}  // namespace ravelin
