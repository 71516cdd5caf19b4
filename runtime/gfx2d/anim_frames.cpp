/*
 * Places animation frames on a sprite's picture and stores frame sizes. For example, a
 * 100-pixel-wide picture with 32 x 16 frames holds 3 per row, so frame 7 is column 1, row 2, at
 * (32, 32).
 */
#include "gfx2d/anim_frames.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ravelin {

bool FrameCellOf(const SpriteRecord& record, int frame, FrameCell& cell) {
  if (record.frameWidth <= 0 || record.frameHeight <= 0) return false;
  const int perRow = record.width / record.frameWidth;
  // With perRow 0 the frame number is used directly as the column. A negative frame gives a
  // negative column, because C++ division truncates toward zero: frame -1 becomes column -1, so x
  // = -32 with 32-pixel frames.
  const long long column = perRow == 0 ? frame : frame % perRow;
  const long long row = perRow == 0 ? 0 : frame / perRow;
  // Far-off frame numbers stay far off instead of overflowing into the picture.
  auto clampToInt = [](long long v) {
    // This clamps to half of int's range.
    return static_cast<int>(std::min<long long>(std::max<long long>(v, std::numeric_limits<int>::min() / 2),
                                                std::numeric_limits<int>::max() / 2));
  };
  cell.x = clampToInt(column * record.frameWidth);
  cell.y = clampToInt(row * record.frameHeight);
  cell.width = record.frameWidth;
  cell.height = record.frameHeight;
  return true;
}

bool SetFrameSize(SpriteRecord& record, long long width, long long height) {
  constexpr long long kLargest = std::numeric_limits<std::int16_t>::max();
  // Either side failing clears both sides, so a record never keeps only one side of a frame size.
  const bool fits = width >= 0 && height >= 0 && width <= kLargest && height <= kLargest;
  record.frameWidth = fits ? static_cast<std::int16_t>(width) : std::int16_t{0};
  record.frameHeight = fits ? static_cast<std::int16_t>(height) : std::int16_t{0};
  return fits;
}

}  // namespace ravelin
