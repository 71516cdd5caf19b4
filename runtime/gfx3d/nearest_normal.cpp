/*
 * Finds the table normal nearest a direction by a linear search over all entries, comparing
 * squared distances.
 */
#include <cmath>

#include "gfx3d/normal_table.h"

namespace ravelin::gfx3d {

std::uint8_t NearestNormalIndex(float x, float y, float z) {
  const float squared = x * x + y * y + z * z;
  // A near-zero vector is not normalised and is compared as it is.
  if (squared > 0.0000001f) {
    const float length = std::sqrt(squared);
    x /= length;
    y /= length;
    z /= length;
  }
  float best = 10000.0f;
  int bestIndex = 0;
  for (int i = 0; i < kNormalCount; ++i) {
    const float dx = kNormalTable[i][0] - x, dy = kNormalTable[i][1] - y, dz = kNormalTable[i][2] - z;
    const float distance = dx * dx + dy * dy + dz * dz;
    // The strict < keeps the lowest index on a tie.
    if (distance < best) {
      best = distance;
      bestIndex = i;
    }
  }
  return static_cast<std::uint8_t>(bestIndex);
}

}  // namespace ravelin::gfx3d
