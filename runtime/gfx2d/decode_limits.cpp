/*
 * Turns a declared picture size into a byte cost and a yes-or-no answer before any decoding memory
 * is spent. FitsDecodeLimits checks the sides first, then the padded texture sides when the
 * picture becomes one whole texture, and only then asks DecodeMemoryCost. So the cost is computed
 * only for sides no larger than kMaxImageSide.
 */
#include "gfx2d/decode_limits.h"

#include <algorithm>

#include "gfx2d/texture_prep.h"

namespace ravelin {

std::int64_t DecodeMemoryCost(std::int64_t width, std::int64_t height, bool wholeTexture) {
  // Four bytes a pixel for the decoded RGBA picture; tiled backgrounds stop here.
  std::int64_t cost = width * height * 4;
  if (!wholeTexture) return cost;
  const std::int64_t texWidth = TextureSide(static_cast<int>(width));
  const std::int64_t texHeight = TextureSide(static_cast<int>(height));
  cost += texWidth * texHeight * 4;
  // The mip chain starts from the padded texture halved to a square.
  for (std::int64_t side = std::min(texWidth, texHeight); side > 0; side /= 2) cost += side * side * 4;
  return cost;
}

bool FitsDecodeLimits(std::int64_t width, std::int64_t height, const DecodeLimits& limits) {
  const std::int64_t maxSide = std::min(limits.maxSide, kMaxImageSide);
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return false;
  if (limits.wholeTexture &&
      (TextureSide(static_cast<int>(width)) > maxSide || TextureSide(static_cast<int>(height)) > maxSide)) {
    return false;
  }
  return DecodeMemoryCost(width, height, limits.wholeTexture) <= limits.memoryBudget;
}

}  // namespace ravelin
