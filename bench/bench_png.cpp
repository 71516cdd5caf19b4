/*
 * Reads PNG files into tightly packed 8-bit RGBA buffers by two libpng routes, and writes grey,
 * RGB or RGBA buffers to files. The row reader installs an error handler that longjmps back to its
 * setjmp, so any libpng error makes it answer false after freeing libpng's structures. The
 * caller's rows vector supplies the row pointers libpng writes through, and is kept between reads.
 */
#include "bench_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace bench {
namespace {

struct FileCloser {
  // Closes a file still owned by a File when a function leaves early.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Jumps back to the setjmp in ReadPngRgbaRows, since libpng's error handler must not return.
void OnError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
// Warnings are dropped without output.
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

bool ReadPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE uses the format just set, so the buffer holds width x height x 4 bytes.
  rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for packed rows, top to bottom.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

bool ReadPngRgbaRows(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::vector<std::uint8_t*>& rows) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  volatile bool ok = false;  // set after the last longjmp point; volatile keeps the compiler sure of it
  // setjmp answers 0 on the first pass. After an error it answers again with non-zero, and the
  // block is skipped with ok still false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (bitDepth < 8) png_set_expand(png);
    if (bitDepth == 16) png_set_strip_16(png);
    // Either the tRNS chunk becomes alpha or an opaque 0xFF byte is added after each pixel, so
    // every pixel ends as 4 bytes.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    else if ((colourType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Makes png_read_image read every interlace pass into the full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    // Each pointer points into rgba. With w = 3, rows are 12 bytes apart, and row 2 starts at byte
    // 24.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    ok = true;
  }
  // Runs on both paths, after success or after a longjmp.
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return ok;
}

bool WritePngRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  return WritePng(path, width, height, 4, rgba);
}

bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // Any channel count other than 1 or 3 is written as RGBA.
  image.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  // A row stride of 0 means packed rows of width x channels bytes.
  const bool ok = png_image_write_to_stdio(&image, file.get(), 0, pixels.data(), 0, nullptr) != 0;
  // release hands the FILE to fclose so it is closed only once. A failing fclose, such as one
  // whose final flush fails, also makes the write false.
  return std::fclose(file.release()) == 0 && ok;
}

}  // namespace bench
