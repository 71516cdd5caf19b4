// Pictures for the 2D tests: the public corpora and pictures made at test time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace ravelin::testing
