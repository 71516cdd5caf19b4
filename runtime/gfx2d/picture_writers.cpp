/*
 * Encodes a BgrPicture in memory as a 24-bit BMP or an 8-bit RGBA PNG, and each pass over the
 * pixels swaps the display's stored key colour for the exact key. The BMP header and rows are
 * written by hand with little-endian helpers. PNG rows are first turned into top-down RGBA and
 * then handed to libpng, whose errors longjmp back into EncodePng and whose output is appended to
 * the caller's vector. SavesAsPng picks between the two from the file name.
 */
#include "gfx2d/picture_writers.h"

#include <png.h>

#include <csetjmp>

#include "values/ascii_case.h"

namespace ravelin {

namespace {

// Little-endian, as BMP header fields are; Put32 writes the low half first, so 54 becomes the
// bytes 36 00 00 00 in hex.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}

// Row bytes are in blue, green, red order, hence the order of the comparison; an absent key never
// matches.
bool IsStoredKey(const std::uint8_t* bgr, const std::optional<KeyColours>& key) {
  return key && bgr[0] == key->stored.blue && bgr[1] == key->stored.green && bgr[2] == key->stored.red;
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}
// libpng requires its error handler not to return, so it jumps back to the setjmp in EncodePng.
void OnError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

bool SavesAsPng(std::string_view name) {
  // A name of exactly ".png" has nothing before the extension and is saved as a BMP.
  if (name.size() <= 4) return false;
  return EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".png");
}

std::vector<std::uint8_t> EncodeBmp(const BgrPicture& picture, const std::optional<KeyColours>& key) {
  // Each BMP row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded to 16, and
  // the padding stays zero from the vector's initial fill.
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t{3};
  const std::size_t dataSize = stride * static_cast<std::size_t>(picture.height);
  std::vector<std::uint8_t> out(54 + dataSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  // Pixel data begins right after the 14-byte file header and the 40-byte info header whose size
  // is written next.
  Put32(out, 10, 54);
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<std::uint32_t>(picture.width));
  Put32(out, 22, static_cast<std::uint32_t>(picture.height));  // positive: rows bottom-up
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  // Horizontal and vertical resolution, in pixels per metre.
  Put32(out, 38, 10000);
  Put32(out, 42, 10000);
  // Rows keep their source order because both the read-back picture and a positive-height BMP
  // store the bottom row first.
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* from = picture.rows.data() + picture.stride * static_cast<std::size_t>(y);
    std::uint8_t* to = out.data() + 54 + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < picture.width; ++x, from += 3, to += 3) {
      if (IsStoredKey(from, key)) {
        to[0] = key->exact.blue;
        to[1] = key->exact.green;
        to[2] = key->exact.red;
      } else {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
  }
  return out;
}

bool EncodePng(const BgrPicture& picture, const std::optional<KeyColours>& key, std::vector<std::uint8_t>& out) {
  out.clear();
  if (picture.width <= 0 || picture.height <= 0) return false;
  // Top-down RGBA rows, made before libpng runs: nothing that owns memory
  // may be created between setjmp and a longjmp back to it.
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
  std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(picture.height));
  std::vector<png_bytep> rowPointers(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // Source rows are bottom-first, so output row 0 comes from source row height - 1: in a 3-row
    // picture, rows 0, 1, 2 come from 2, 1, 0.
    const std::uint8_t* from =
        picture.rows.data() + picture.stride * static_cast<std::size_t>(picture.height - 1 - y);
    std::uint8_t* to = rgba.data() + rowBytes * static_cast<std::size_t>(y);
    rowPointers[static_cast<std::size_t>(y)] = to;
    for (int x = 0; x < picture.width; ++x, from += 3, to += 4) {
      if (IsStoredKey(from, key)) {
        to[0] = key->exact.red;
        to[1] = key->exact.green;
        to[2] = key->exact.blue;
        to[3] = 0;
      } else {
        // BGR source bytes are reversed into RGB order, and every pixel that is not the key is
        // fully opaque.
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = 255;
      }
    }
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  volatile bool ok = false;  // set after setjmp: must survive a longjmp
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    // Output goes through AppendToVector into out rather than a file, so nothing touches the disk
    // here.
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached both after success and after a longjmp, so libpng's structures are freed on every path
  // once creation succeeded.
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // A failed write may already have appended part of a file, which is discarded.
  if (!ok) out.clear();
  return ok;
}

}  // namespace ravelin
