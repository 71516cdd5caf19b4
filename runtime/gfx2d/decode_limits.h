// What a picture may cost before any memory is spent on it. Every decoder
// reads the declared size from the header and checks it here first, so a
// small file that claims a huge picture is refused before the allocation.
#pragma once

#include <cstdint>

namespace ravelin {

// Largest side a decoder accepts. SpriteRecord keeps sizes in 16 bits, so the
// padded texture of a sprite (a power of two) must stay at or below this.
constexpr int kMaxImageSide = 16384;

// Memory one load may use: the decoded picture, and for a sprite also its
// padded power-of-two texture and the mip chain of the square copy. 256 MiB
// lets a 4096 x 4096 sprite through (about 213 MiB) and refuses an 8192-wide
// one, whose padded texture alone takes 256 MiB.
constexpr std::int64_t kDecodeMemoryBudget = std::int64_t{256} << 20;

// A progressive JPEG is decoded once per scan over the whole picture; real
// encoders write about ten. More than this many is refused as hostile.
constexpr int kMaxJpegScans = 100;

struct DecodeLimits {
  int maxSide = kMaxImageSide;  // also the GL maximum texture size for textures
  std::int64_t memoryBudget = kDecodeMemoryBudget;
  // The picture becomes one padded texture with a mip chain (sprites and
  // fonts); false when it is cut into tiles (the background).
  bool wholeTexture = true;
};

// Bytes a load of a width x height picture needs (see kDecodeMemoryBudget).
std::int64_t DecodeMemoryCost(std::int64_t width, std::int64_t height, bool wholeTexture);

// Whether a picture of the declared size may be decoded under the limits;
// a side of 0 or below never fits.
bool FitsDecodeLimits(std::int64_t width, std::int64_t height, const DecodeLimits& limits);

}  // namespace ravelin
