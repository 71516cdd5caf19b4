// Looking at a program's window from outside: a screenshot through
// ImageMagick's import, and the coloured blobs in it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace ravelin::testing {

// A failed capture leaves width and height at 0 and rgb empty; otherwise rgb holds three bytes per
// pixel, row by row.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  // No bounds check: x and y must lie inside the shot. Pixel (2, 1) in a 480-wide shot starts at
  // byte (1*480+2)*3 = 1446; tolerance 0 demands an exact match.
  bool Matches(int x, int y, int r, int g, int b, int tolerance) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  }
};

// Any byte count other than width*height*3, such as a window of another size or a failed import,
// returns the empty shot, so callers check width; 480 by 320 needs 460800 bytes.
inline Screenshot TakeScreenshot(const std::string& windowId, int width, int height) {
  Screenshot shot;
  std::string raw = RunCommand("import -silent -window " + windowId + " -depth 8 rgb:- 2>/dev/null");
  if (raw.size() != static_cast<std::size_t>(width) * height * 3) return shot;
  shot.width = width;
  shot.height = height;
  shot.rgb.assign(raw.begin(), raw.end());
  return shot;
}

struct Blob {
  int pixels = 0;
  double x = 0, y = 0;  // centre
  int top = 0, bottom = 0;
};

// Groups of touching pixels of one colour, of at least minPixels pixels.
inline std::vector<Blob> FindBlobs(const Screenshot& shot, int r, int g, int b, int tolerance, int minPixels) {
  std::vector<Blob> blobs;
  std::vector<char> seen(static_cast<std::size_t>(shot.width) * shot.height, 0);
  std::vector<int> stack;
  for (int start = 0; start < shot.width * shot.height; ++start) {
    if (seen[start] || !shot.Matches(start % shot.width, start / shot.width, r, g, b, tolerance)) continue;
    Blob blob;
    // Starts at the bottom edge so the first std::min takes the first row found.
    blob.top = shot.height;
    double sx = 0, sy = 0;
    // A flood fill with an explicit stack, joining only the four side neighbours, so pixels
    // touching at a corner form separate blobs.
    stack.assign(1, start);
    // Pixels are marked when pushed, not when popped, so none is pushed twice.
    seen[start] = 1;
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      int x = at % shot.width, y = at / shot.width;
      ++blob.pixels;
      sx += x;
      sy += y;
      blob.top = std::min(blob.top, y);
      blob.bottom = std::max(blob.bottom, y);
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= shot.width || n[1] >= shot.height) continue;
        int index = n[1] * shot.width + n[0];
        if (!seen[index] && shot.Matches(n[0], n[1], r, g, b, tolerance)) {
          seen[index] = 1;
          stack.push_back(index);
        }
      }
    }
    // Blobs that are too small are dropped, but their pixels stay marked and are not scanned
    // again.
    if (blob.pixels < minPixels) continue;
    // The centre is the mean position, so pixels at x 10, 11 and 12 give x 11.
    blob.x = sx / blob.pixels;
    blob.y = sy / blob.pixels;
    blobs.push_back(blob);
  }
  return blobs;
}

}  // namespace ravelin::testing
