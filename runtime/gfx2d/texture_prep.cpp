#include "gfx2d/texture_prep.h"

#include <cmath>
#include <cstring>

namespace ravelin {

int TextureSide(int n) {
  int side = 2;
  while (side < n) side *= 2;
  return side;
}

TexelBuffer PadAndFlip(const ImageBuffer& image, int x, int y, int width, int height) {
  TexelBuffer out;
  out.width = TextureSide(width);
  out.height = TextureSide(height);
  out.texels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  for (int row = 0; row < height; ++row) {
    int sourceY = y + height - 1 - row;
    if (sourceY < 0 || sourceY >= image.height) continue;
    for (int col = 0; col < width; ++col) {
      int sourceX = x + col;
      if (sourceX < 0 || sourceX >= image.width) continue;
      std::memcpy(out.At(col, row), image.Pixel(sourceX, sourceY), 4);
    }
  }
  return out;
}

void BleedColours(TexelBuffer& buffer) {
  const int w = buffer.width;
  const int h = buffer.height;
  // Decisions look at the original alpha only: texels filled here stay
  // transparent, so they never feed a later neighbour.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* t = buffer.At(x, y);
      if (t[3] != 0) continue;
      int sum[3] = {0, 0, 0};
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx <= 0 || ny <= 0 || nx >= w - 1 || ny >= h - 1) continue;
          const std::uint8_t* n = buffer.At(nx, ny);
          if (n[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += n[c];
          ++count;
        }
      }
      for (int c = 0; c < 3; ++c) t[c] = count > 0 ? static_cast<std::uint8_t>(sum[c] / count) : 0;
    }
  }
}

void ConvertToNormalMap(TexelBuffer& buffer) {
  const int w = buffer.width;
  const int h = buffer.height;
  const TexelBuffer source = buffer;
  auto height = [&](int x, int y) {
    x = (x + w) % w;  // neighbours wrap around the edges
    y = (y + h) % h;
    return static_cast<double>(source.At(x, y)[2]);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double gy = ((height(x - 1, y + 1) + 2 * height(x, y + 1) + height(x + 1, y + 1)) -
                   (height(x - 1, y - 1) + 2 * height(x, y - 1) + height(x + 1, y - 1))) / 255.0;
      double gx = ((height(x - 1, y - 1) + 2 * height(x - 1, y) + height(x - 1, y + 1)) -
                   (height(x + 1, y - 1) + 2 * height(x + 1, y) + height(x + 1, y + 1))) / 255.0;
      double k = 1.0 / std::sqrt(gx * gx + gy * gy + 1.0);
      std::uint8_t* t = buffer.At(x, y);
      t[0] = static_cast<std::uint8_t>((gx * k + 1.0) * 0.5 * 255.0);
      t[1] = static_cast<std::uint8_t>((gy * k + 1.0) * 0.5 * 255.0);
      t[2] = static_cast<std::uint8_t>((k + 1.0) * 0.5 * 255.0);
    }
  }
}

void HalveToSquare(TexelBuffer& buffer) {
  while (buffer.width > buffer.height || buffer.height > buffer.width) {
    bool wide = buffer.width > buffer.height;
    TexelBuffer half;
    half.width = wide ? buffer.width / 2 : buffer.width;
    half.height = wide ? buffer.height : buffer.height / 2;
    half.texels.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y) {
      for (int x = 0; x < half.width; ++x) {
        const std::uint8_t* a = wide ? buffer.At(2 * x, y) : buffer.At(x, 2 * y);
        const std::uint8_t* b = wide ? buffer.At(2 * x + 1, y) : buffer.At(x, 2 * y + 1);
        for (int c = 0; c < 4; ++c) half.At(x, y)[c] = static_cast<std::uint8_t>((a[c] + b[c]) >> 1);
      }
    }
    buffer = std::move(half);
  }
}

TexelBuffer NextMipLevel(const TexelBuffer& level) {
  TexelBuffer next;
  next.width = level.width / 2;
  next.height = level.height / 2;
  next.texels.resize(static_cast<std::size_t>(next.width) * next.height * 4);
  for (int y = 0; y < next.height; ++y) {
    for (int x = 0; x < next.width; ++x) {
      bool lastColumn = x == next.width - 1;
      bool lastRow = y == next.height - 1;
      for (int c = 0; c < 4; ++c) {
        int s00 = level.At(2 * x, 2 * y)[c];
        int value;
        if (!lastColumn && !lastRow) {
          value = (4 * s00 + 2 * level.At(2 * x + 1, 2 * y)[c] + 2 * level.At(2 * x + 1, 2 * y + 1)[c] +
                   level.At(2 * x, 2 * y + 1)[c]) / 9;
        } else if (lastColumn && !lastRow) {
          value = (2 * s00 + level.At(2 * x, 2 * y + 1)[c]) / 3;
        } else if (lastRow && !lastColumn) {
          value = (2 * s00 + level.At(2 * x + 1, 2 * y)[c]) / 3;
        } else {
          value = s00;
        }
        next.At(x, y)[c] = static_cast<std::uint8_t>(value);
      }
    }
  }
  return next;
}

}  // namespace ravelin
