#include "gfx2d/texture_prep.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ravelin {

// The row loops read a texel as one 32-bit word: red in the low byte, alpha
// in the high byte. They are written without calls or branches inside, so
// the compiler turns them into vector code.
static_assert(std::endian::native == std::endian::little);

namespace {

using Texel = std::uint32_t;

constexpr Texel kOpaqueFlag = 0x01000000;  // alpha byte 1: counts one neighbour
constexpr Texel kRedBlue = 0x00FF00FF;     // two bytes spread into 16-bit halves

inline Texel LoadTexel(const std::uint8_t* p) {
  Texel t;
  std::memcpy(&t, p, sizeof t);
  return t;
}

inline void StoreTexel(std::uint8_t* p, Texel t) { std::memcpy(p, &t, sizeof t); }

// Per byte, the mean of two texels rounded down: a + b = 2 (a & b) + (a ^ b).
inline Texel MeanOfTwo(Texel a, Texel b) { return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7F); }

constexpr int kBleedChunk = 64;

// Whether all of n texels have alpha 255.
bool AllOpaque(const std::uint8_t* texels, int n) {
  Texel all = ~Texel{0};
  for (int x = 0; x < n; ++x) all &= LoadTexel(texels + 4 * x);
  return all >= 0xFF000000;
}

// Whether any of n texels is transparent.
bool AnyTransparent(const std::uint8_t* texels, int n) {
  Texel smallest = ~Texel{0};
  for (int x = 0; x < n; ++x) smallest = std::min(smallest, LoadTexel(texels + 4 * x));
  return smallest < kOpaqueFlag;
}

// Adds one neighbour row to the column sums of a chunk: an opaque texel
// counts with its colour and 1 as alpha, a transparent one with 0. Red and
// blue (and green and the count) sit in 16-bit halves, at most 3 x 255 each.
void AddNeighbourRow(const std::uint8_t* texels, int n, Texel* low, Texel* high) {
  for (int i = 0; i < n; ++i) {
    const Texel t = LoadTexel(texels + 4 * i);
    const Texel counted = t >= kOpaqueFlag ? (t & 0x00FFFFFF) | kOpaqueFlag : 0;
    low[i] += counted & kRedBlue;
    high[i] += (counted >> 8) & kRedBlue;
  }
}

// A row being bled and the rows whose texels may count as its neighbours:
// the rows above and below and itself, each null unless an inner row.
struct BleedRows {
  std::uint8_t* row;
  const std::uint8_t* neighbours[3];
  int width;  // of the texture
};

template <typename RowAt>
BleedRows RowsAround(RowAt rowAt, int y, int width, int height) {
  BleedRows rows{rowAt(y), {nullptr, nullptr, nullptr}, width};
  for (int i = 0; i < 3; ++i) {
    const int neighbour = y - 1 + i;
    if (neighbour >= 1 && neighbour <= height - 2) rows.neighbours[i] = rowAt(neighbour);
  }
  return rows;
}

// Bleeds texels begin … begin + n - 1 of the row. Only inner rows and columns
// count as neighbours; the texel's own column sum includes itself, which is
// 0 wherever a colour is written.
void BleedChunk(const BleedRows& rows, int begin, int n) {
  Texel low[kBleedChunk + 2] = {}, high[kBleedChunk + 2] = {};  // index i: column begin + i - 1
  const int first = std::max(0, 2 - begin);                        // column 1
  const int end = std::min(n + 2, rows.width - begin);             // past column width - 2
  for (const std::uint8_t* neighbour : rows.neighbours) {
    if (neighbour != nullptr && first < end) {
      AddNeighbourRow(neighbour + 4 * static_cast<std::size_t>(begin + first - 1), end - first, low + first,
                      high + first);
    }
  }
  std::uint8_t* texels = rows.row + 4 * static_cast<std::size_t>(begin);
  for (int x = 0; x < n; ++x) {
    const Texel sumLow = low[x] + low[x + 1] + low[x + 2];
    const Texel sumHigh = high[x] + high[x + 1] + high[x + 2];
    const auto count = static_cast<std::int32_t>(sumHigh >> 16);
    // Truncated means of sums up to 2,040 over 1 … 8 through a float
    // reciprocal: exact for every such sum and count (1/3, 1/5, 1/6 and 1/7
    // round up, the others are exact), and it vectorises where integer
    // division does not. No neighbour: every sum is 0, and so is the colour.
    const float reciprocal = 1.0f / static_cast<float>(count + (count == 0));
    auto mean = [&](Texel sum) {  // through int32_t, which converts to and from float in one instruction
      const float exact = static_cast<float>(static_cast<std::int32_t>(sum)) * reciprocal;
      return static_cast<Texel>(static_cast<std::int32_t>(exact));
    };
    const Texel red = mean(sumLow & 0xFFFF), blue = mean(sumLow >> 16), green = mean(sumHigh & 0xFFFF);
    const Texel bled = static_cast<Texel>(red | green << 8 | blue << 16);
    const Texel t = LoadTexel(texels + 4 * x);
    const Texel opaque = Texel{0} - (t >= kOpaqueFlag);  // all ones or all zeros
    StoreTexel(texels + 4 * x, (t & opaque) | (bled & ~opaque));
  }
}

// Colour bleeding of columns 0 … span - 1 of a row. It needs the original
// alpha of rows y - 1 … y + 1 and the colours of their opaque texels, which
// bleeding never changes, so rows can be bled in place in any order once
// their neighbours are written. Most chunks of a picture are opaque: one
// test skips them.
void BleedRow(const BleedRows& rows, int span) {
  for (int begin = 0; begin < span; begin += kBleedChunk) {
    const int n = std::min(kBleedChunk, span - begin);
    if (AnyTransparent(rows.row + 4 * static_cast<std::size_t>(begin), n)) BleedChunk(rows, begin, n);
  }
}

}  // namespace

namespace {

// One row of the next mip level from two rows of a level: texel (x, y)
// weighs s(2x, 2y) 4, s(2x + 1, 2y) 2, s(2x + 1, 2y + 1) 2 and s(2x, 2y + 1)
// 1; the last column and the last row have their own weights, and the last
// texel copies s(2x, 2y). Sums of up to 9 x 255 fit 16 bits, where division
// by a constant vectorises.
void NextMipRow(const std::uint8_t* r0, const std::uint8_t* r1, std::uint8_t* to, int w, bool lastRow) {
  const int end = 4 * (w - 1);
  if (!lastRow) {
    for (int x = 0; x < end; x += 4) {
      for (int c = 0; c < 4; ++c) {
        const auto sum = static_cast<std::uint16_t>(4 * r0[2 * x + c] + 2 * r0[2 * x + 4 + c] + 2 * r1[2 * x + 4 + c] +
                                                    r1[2 * x + c]);
        to[x + c] = static_cast<std::uint8_t>(sum / 9);
      }
    }
    for (int c = 0; c < 4; ++c) to[end + c] = static_cast<std::uint8_t>((2 * r0[2 * end + c] + r1[2 * end + c]) / 3);
  } else {
    for (int x = 0; x < end; x += 4) {
      for (int c = 0; c < 4; ++c) to[x + c] = static_cast<std::uint8_t>((2 * r0[2 * x + c] + r0[2 * x + 4 + c]) / 3);
    }
    for (int c = 0; c < 4; ++c) to[end + c] = r0[2 * end + c];
  }
}

// `n` texels, each the mean of two neighbours of `from`.
void HalveRow(const std::uint8_t* from, std::uint8_t* to, int n) {
  for (int x = 0; x < n; ++x) StoreTexel(to + 4 * x, MeanOfTwo(LoadTexel(from + 8 * x), LoadTexel(from + 8 * x + 4)));
}

}  // namespace

void TexelBuffer::Resize(int w, int h) {
  width = w;
  height = h;
  texels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
}

int TextureSide(int n) {
  int side = 2;
  while (side < n) side *= 2;
  return side;
}

void TextureBuilder::Configure(bool bleed, TextureBands* bands) {
  bleed_ = bleed;
  bands_ = bands;
}

std::uint8_t* TextureBuilder::TextureRow(int row) {
  if (!ring_) return texture_.At(0, row);
  return ringRows_.data() + static_cast<std::size_t>(row % kRingRows) * static_cast<std::size_t>(textureWidth_) * 4;
}

void TextureBuilder::Start(int width, int height) {
  width_ = width;
  height_ = height;
  opaque_ = true;
  const int tw = TextureSide(width), th = TextureSide(height);
  textureWidth_ = tw;
  textureHeight_ = th;
  ring_ = bands_ != nullptr;
  if (ring_) {
    ringRows_.resize(static_cast<std::size_t>(tw) * kRingRows * 4);
  } else {
    texture_.Resize(tw, th);
  }
  if (bands_ != nullptr) bands_->Begin(tw, th);
  // Bleeding reaches one row and one column past the picture; the padding
  // beyond has no opaque neighbour and stays transparent black.
  const int firstChanging = bleed_ ? std::min(height + 1, th) : height;
  for (int row = th - 1; row >= height; --row) {
    std::memset(TextureRow(row), 0, static_cast<std::size_t>(tw) * 4);
    if (row >= firstChanging) Complete(row);
  }
}

std::uint8_t* TextureBuilder::Row(int y) {
  std::uint8_t* row = TextureRow(height_ - 1 - y);
  std::memset(row + static_cast<std::size_t>(width_) * 4, 0, static_cast<std::size_t>(textureWidth_ - width_) * 4);
  return row;
}

void TextureBuilder::RowDone(int y) {
  const int row = height_ - 1 - y;
  opaque_ = opaque_ && AllOpaque(TextureRow(row), width_);
  if (!bleed_) {
    Complete(row);
    return;
  }
  // The texture row above now has all its neighbours.
  const int span = std::min(width_ + 1, textureWidth_);
  auto rowAt = [this](int r) { return TextureRow(r); };
  if (row + 1 < textureHeight_ && row + 1 <= height_) {
    BleedRow(RowsAround(rowAt, row + 1, textureWidth_, textureHeight_), span);
    Complete(row + 1);
  }
  if (row == 0) {
    BleedRow(RowsAround(rowAt, 0, textureWidth_, textureHeight_), span);
    Complete(0);
  }
}

void TextureBuilder::Complete(int row) {
  if (bands_ != nullptr && row % kBandRows == 0) {
    bands_->TextureBand(row, std::min(kBandRows, textureHeight_ - row), TextureRow(row));
  }
}

void TextureBuilder::FromImage(const ImageBuffer& image, int x, int y, int width, int height) {
  Start(width, height);
  // The columns of the rectangle that lie inside the picture.
  const int copyBegin = std::clamp(-x, 0, width);
  const int copyEnd = std::clamp(image.width - x, copyBegin, width);
  for (int row = 0; row < height; ++row) {
    std::uint8_t* to = Row(row);
    const int sourceY = y + row;
    if (sourceY < 0 || sourceY >= image.height || copyBegin == copyEnd) {
      std::memset(to, 0, static_cast<std::size_t>(width) * 4);
    } else {
      std::memset(to, 0, static_cast<std::size_t>(copyBegin) * 4);
      std::memcpy(to + static_cast<std::size_t>(copyBegin) * 4, image.Pixel(x + copyBegin, sourceY),
                  static_cast<std::size_t>(copyEnd - copyBegin) * 4);
      std::memset(to + static_cast<std::size_t>(copyEnd) * 4, 0, static_cast<std::size_t>(width - copyEnd) * 4);
    }
    RowDone(row);
  }
}

TexelBuffer PadAndFlip(const ImageBuffer& image, int x, int y, int width, int height) {
  TextureBuilder builder;
  builder.Configure(false);
  builder.FromImage(image, x, y, width, height);
  return std::move(builder.Texture());
}

void BleedColours(TexelBuffer& buffer) {
  auto rowAt = [&](int y) { return buffer.At(0, y); };
  for (int y = 0; y < buffer.height; ++y) BleedRow(RowsAround(rowAt, y, buffer.width, buffer.height), buffer.width);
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

void HalveLongerSide(const TexelBuffer& level, TexelBuffer& half) {
  const bool wide = level.width > level.height;
  half.Resize(wide ? level.width / 2 : level.width, wide ? level.height : level.height / 2);
  const int w = half.width;
  for (int y = 0; y < half.height; ++y) {
    std::uint8_t* to = half.At(0, y);
    if (wide) {
      HalveRow(level.At(0, y), to, w);
    } else {
      const std::uint8_t* first = level.At(0, 2 * y);
      const std::uint8_t* second = level.At(0, 2 * y + 1);
      for (int x = 0; x < w; ++x) {
        StoreTexel(to + 4 * x, MeanOfTwo(LoadTexel(first + 4 * x), LoadTexel(second + 4 * x)));
      }
    }
  }
}

void HalveToSquare(TexelBuffer& buffer) {
  while (buffer.width != buffer.height) {
    TexelBuffer half;
    HalveLongerSide(buffer, half);
    buffer = std::move(half);
  }
}

void NextMipLevel(const TexelBuffer& level, TexelBuffer& next) {
  next.Resize(level.width / 2, level.height / 2);
  if (next.width == 0) return;
  for (int y = 0; y < next.height; ++y) {
    NextMipRow(level.At(0, 2 * y), level.At(0, 2 * y + 1), next.At(0, y), next.width, y == next.height - 1);
  }
}

TexelBuffer NextMipLevel(const TexelBuffer& level) {
  TexelBuffer next;
  NextMipLevel(level, next);
  return next;
}

}  // namespace ravelin
