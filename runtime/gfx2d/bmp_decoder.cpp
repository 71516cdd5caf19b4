// The runtime's own BMP reader: core (12-byte) and info (40-byte) headers,
// 1, 4, 8, 24 and 32 bits a pixel, rows taken as stored bottom-up.
#include <algorithm>
#include <cstdlib>

#include "gfx2d/image_buffer.h"

namespace ravelin {

namespace {

// Sequential little-endian reads that fail instead of running past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // `at_` never passes the buffer's size, so this subtraction cannot wrap. A failed read leaves
  // the position where it was.
  bool Skip(std::size_t n) {
    if (n > bytes_.size() - at_) return false;
    at_ += n;
    return true;
  }
  bool U16(std::uint32_t& v) {
    if (2 > bytes_.size() - at_) return false;
    v = bytes_[at_] | bytes_[at_ + 1] << 8;
    at_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (4 > bytes_.size() - at_) return false;
    v = static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
        static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 |
        static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }
  // The block is a view into the same bytes, not a copy.
  bool Take(std::size_t n, std::span<const std::uint8_t>& block) {
    if (n > bytes_.size() - at_) return false;
    block = bytes_.subspan(at_, n);
    at_ += n;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Entries keep the file's blue-green-red order. The count is the number of entries the file
// actually stores, at most 256.
struct Palette {
  std::uint8_t bgr[256][3] = {};
  int count = 0;
};

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, std::int32_t colourKey, const DecodeLimits& limits,
               ImageBuffer& out) {
  ByteReader file(bytes);
  std::uint32_t fileSize = 0, reserved = 0, offset = 0;
  // The file header is 14 bytes: magic, size, two reserved words and the pixel offset. Everything
  // between it and the pixel offset is the header block.
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  if (!file.Skip(2) || !file.U32(fileSize) || !file.U16(reserved) || !file.U16(reserved) ||
      !file.U32(offset) || offset < 14 + 4) {
    return false;
  }
  std::span<const std::uint8_t> headerBlock;
  if (!file.Take(offset - 14, headerBlock)) return false;
  ByteReader header(headerBlock);
  std::uint32_t headerSize = 0, planes = 0, bitCount = 0;
  std::int64_t width = 0, height = 0;
  if (!header.U32(headerSize)) return false;
  // Core headers store width and height as unsigned 16-bit values. Info headers store them as
  // signed 32-bit values.
  if (headerSize == 12) {
    std::uint32_t w = 0, h = 0;
    if (!header.U16(w) || !header.U16(h) || !header.U16(planes) || !header.U16(bitCount)) return false;
    width = w;
    height = h;
  } else if (headerSize == 40) {
    std::uint32_t w = 0, h = 0;
    if (!header.U32(w) || !header.U32(h) || !header.U16(planes) || !header.U16(bitCount) ||
        !header.Skip(24)) {
      return false;
    }
    width = static_cast<std::int32_t>(w);
    height = std::llabs(static_cast<std::int32_t>(h));  // top-down files are still read bottom-up
  } else {
    return false;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
  if (!FitsDecodeLimits(width, height, limits)) return false;

  // The colour table fills the rest of the header block: 3-byte entries after
  // a core header, 4-byte entries after an info header. Indices past its end read black.
  Palette palette;
  if (bitCount <= 8) {
    std::size_t entrySize = headerSize == 12 ? 3 : 4;
    // This cannot wrap: a successful header read consumed exactly headerSize bytes (12 or 40) of
    // the block. For example, an 8-bit info-header file with offset 1078 has a 1064-byte block and
    // 1024 bytes left, which is 256 entries.
    std::size_t rest = headerBlock.size() - headerSize;
    std::size_t limit = std::size_t{1} << bitCount;
    palette.count = static_cast<int>(std::min(rest / entrySize, limit));
    for (int i = 0; i < palette.count; ++i) {
      const std::uint8_t* entry = headerBlock.data() + headerSize + i * entrySize;
      palette.bgr[i][0] = entry[0];
      palette.bgr[i][1] = entry[1];
      palette.bgr[i][2] = entry[2];
    }
  }

  // Each row is padded to a multiple of 4 bytes. For example, 10 pixels at 4 bits is 5 bytes,
  // padded to 8; 3 pixels at 24 bits is 9 bytes, padded to 12.
  const std::size_t stride = ((bitCount * static_cast<std::size_t>(width) + 7) / 8 + 3) & ~std::size_t{3};
  std::span<const std::uint8_t> block;
  // The pixel data starts right at the offset and must be present in full, or decoding fails.
  if (!file.Take(stride * static_cast<std::size_t>(height), block)) return false;

  out.Reset(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < out.height; ++y) {
    // Output row y reads stored row height-1-y, because the file's first stored row is the bottom
    // one.
    const std::uint8_t* row = block.data() + stride * static_cast<std::size_t>(out.height - 1 - y);
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t* bgr = nullptr;
      int index = -1;
      switch (bitCount) {
        // In 1-bit and 4-bit rows the leftmost pixel is the most significant bit or the high
        // nibble.
        case 1: index = row[x / 8] >> (7 - x % 8) & 1; break;
        case 4: index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15; break;
        case 8: index = row[x]; break;
        case 24: bgr = row + x * 3; break;
        default: bgr = row + x * 4; break;  // the fourth byte of 32-bit pixels is not alpha here
      }
      static const std::uint8_t kBlack[3] = {0, 0, 0};
      // An index at or past the palette's count reads black.
      if (bgr == nullptr) bgr = index < palette.count ? palette.bgr[index] : kBlack;
      std::uint8_t* p = out.Pixel(x, y);
      // The channels are swapped to RGBA with alpha 255 before the colour key is applied to the
      // pixel.
      p[0] = bgr[2];
      p[1] = bgr[1];
      p[2] = bgr[0];
      p[3] = 255;
      ApplyColourKey(p, colourKey);
    }
  }
  return true;
}

}  // namespace ravelin
