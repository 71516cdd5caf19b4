// Pictures for the 2D tests: the public corpora and pictures made at test time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace ravelin::testing {

inline std::string TestData(const std::string& relative) {
  return std::string(RAVELIN_TESTDATA_DIR) + "/" + relative;
}

inline std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::string text = ReadFile(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The RGB bytes of a picture as ImageMagick decodes it (rows from the top),
// without its colour-space conversion of gamma-tagged files.
inline std::vector<std::uint8_t> ReferenceRgb(const std::string& path) {
  std::string raw = RunCommand("convert '" + path + "' -set colorspace sRGB -depth 8 rgb:- 2>/dev/null");
  return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

// Makes a picture file with ImageMagick; `spec` is the part of the command
// line before the output name, e.g. "-size 1x1 xc:red".
inline std::string MakePicture(const std::string& dir, const std::string& name, const std::string& spec) {
  std::string path = dir + "/" + name;
  int code = -1;
  RunCommand("convert " + spec + " '" + path + "' 2>&1", &code);
  EXPECT_EQ(code, 0) << "convert " << spec << " " << path;
  return path;
}

// Writes a 24-bit BMP (40-byte header, rows bottom-up) whose pixel (x, y),
// counted from the top-left, has the colour integer colourAt(x, y).
template <typename ColourAt>
std::string WriteBmp(const std::string& path, int width, int height, ColourAt colourAt) {
  const int stride = (width * 3 + 3) & ~3;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
  std::vector<std::uint8_t> out(54 + dataSize, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.data() + 54 + static_cast<std::size_t>(stride) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = static_cast<std::uint32_t>(colourAt(x, y));
      row[x * 3] = static_cast<std::uint8_t>(c >> 16);
      row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(c);
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace ravelin::testing
