/*
 * Unit tests for texture preparation applied to pictures: choosing power-of-two sides, padding and
 * flipping an image into a texel buffer, bleeding colour into transparent texels, building mip
 * levels, and turning heights into normals. Each test builds a small TexelBuffer by hand and
 * checks exact texel bytes at chosen places.
 */
#include <gtest/gtest.h>

#include "gfx2d/texture_prep.h"

namespace {

using ravelin::TexelBuffer;

// Builds a w x h buffer of RGBA texels, four bytes each in row order, all set to one value.
TexelBuffer Filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  TexelBuffer t;
  t.width = w;
  t.height = h;
  for (int i = 0; i < w * h; ++i) t.texels.insert(t.texels.end(), {r, g, b, a});
  return t;
}

TEST(TexturePrep, SidesArePowersOfTwoOfAtLeastTwo) {
  // 0 and 1 both give the minimum side 2; 257 needs the next power, 512.
  const int cases[][2] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {200, 256}, {256, 256}, {257, 512}};
  for (auto [n, side] : cases) EXPECT_EQ(ravelin::TextureSide(n), side) << n;
}

TEST(TexturePrep, PaddingFlipsRowsAndLeavesTheRestTransparent) {
  ravelin::ImageBuffer image;
  image.Reset(3, 2);
  image.Pixel(0, 0)[0] = 10;  // top-left
  image.Pixel(2, 1)[0] = 20;  // bottom-right
  // Width 3 pads to 4 and the image rows are flipped, so image row 0 lands in the texture's top
  // row, 1; the padded column stays at alpha 0.
  TexelBuffer t = ravelin::PadAndFlip(image, 0, 0, 3, 2);
  EXPECT_EQ(t.width, 4);
  EXPECT_EQ(t.height, 2);
  EXPECT_EQ(t.At(0, 1)[0], 10) << "top row goes to texture row 1";
  EXPECT_EQ(t.At(2, 0)[0], 20) << "bottom row goes to texture row 0";
  EXPECT_EQ(t.At(3, 0)[3], 0);
}

TEST(TexturePrep, BleedingAveragesOnlyOpaqueInnerNeighbours) {
  TexelBuffer t = Filled(4, 4, 9, 9, 9, 0);  // transparent, with a stray colour
  auto set = [&](int x, int y, std::uint8_t r) {
    std::uint8_t* p = t.At(x, y);
    p[0] = r;
    p[3] = 255;
  };
  set(1, 1, 100);
  set(2, 1, 50);
  set(0, 2, 250);  // on the outer column: never counts as a neighbour
  // Transparent texel (1, 2) has opaque inner neighbours (1, 1) and (2, 1): (100 + 50) / 2 = 75.
  ravelin::BleedColours(t);
  EXPECT_EQ(t.At(1, 2)[0], 75) << "mean of (1,1) and (2,1)";
  EXPECT_EQ(t.At(1, 2)[3], 0) << "alpha stays 0";
  EXPECT_EQ(t.At(0, 1)[0], 100) << "(0,2) lies on the border and does not count";
  EXPECT_EQ(t.At(1, 3)[0], 0) << "its only opaque neighbour is on the border: colour cleared";
  EXPECT_EQ(t.At(3, 3)[1], 0) << "no opaque neighbour: colour cleared";
}

TEST(TexturePrep, MipLevelsUseTheWeightedFilterAndEndAtOneTexel) {
  TexelBuffer t = Filled(4, 2, 0, 0, 0, 0);
  // A 4 x 2 buffer is halved along its longer side until it is square, 2 x 2.
  ravelin::HalveToSquare(t);
  EXPECT_EQ(t.width, 2);
  EXPECT_EQ(t.height, 2);
  // s(0,0)=90, s(1,0)=9, s(1,1)=18, s(0,1)=27 on a 4 x 4 level: texel (0,0) of the next level.
  TexelBuffer level = Filled(4, 4, 0, 0, 0, 0);
  level.At(0, 0)[0] = 90;
  level.At(1, 0)[0] = 9;
  level.At(1, 1)[0] = 18;
  level.At(0, 1)[0] = 27;
  level.At(2, 0)[0] = 30;  // first texel of the last column's block
  level.At(2, 1)[0] = 60;
  TexelBuffer next = ravelin::NextMipLevel(level);
  EXPECT_EQ(next.width, 2);
  // Weights 4, 2, 2, 1 over 9: (360 + 18 + 36 + 27) / 9 = 49.
  EXPECT_EQ(next.At(0, 0)[0], (4 * 90 + 2 * 9 + 2 * 18 + 27) / 9);
  // The last column's block has only two rows with values: (2 * 30 + 60) / 3 = 40.
  EXPECT_EQ(next.At(1, 0)[0], (2 * 30 + 60) / 3) << "last column";
  TexelBuffer last = ravelin::NextMipLevel(next);
  EXPECT_EQ(last.width, 1);
  EXPECT_EQ(last.At(0, 0)[0], next.At(0, 0)[0]) << "the last texel copies s(0, 0)";
}

TEST(TexturePrep, FlatHeightGivesAnUpwardNormal) {
  TexelBuffer t = Filled(4, 4, 0, 0, 77, 200);
  // Every texel has the same blue height, so every normal points straight out of the picture.
  ravelin::ConvertToNormalMap(t);
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* p = &t.texels[i * 4];
    EXPECT_EQ(p[0], 127);
    EXPECT_EQ(p[1], 127);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 200) << "alpha kept";
  }
}

}  // namespace
