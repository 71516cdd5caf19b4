// The BMP and PNG writers on pictures made here, read back by our decoders.
#include <gtest/gtest.h>

#include "gfx2d/image_buffer.h"
#include "gfx2d/picture_writers.h"

namespace {

using ravelin::BgrPicture;
using ravelin::KeyColours;
using ravelin::RgbColour;

// A 3 x 2 picture, bottom row first, rows padded to 12 bytes as GL may pack
// them: the bottom row holds the stored (quantised) key in its middle.
struct SmallPicture {
  std::vector<std::uint8_t> rows = {
      // bottom row: blue, stored key (b 0x80, g 0, r 0xF8), red
      0xFF, 0x00, 0x00, 0x80, 0x00, 0xF8, 0x00, 0x00, 0xFF, 0xEE, 0xEE, 0xEE,
      // top row: green, white, a grey
      0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x40, 0x40, 0x40, 0xEE, 0xEE, 0xEE};
  BgrPicture picture{3, 2, 12, rows};
  KeyColours key{RgbColour{0xF8, 0x00, 0x80}, RgbColour{0xFF, 0x00, 0x80}};
};

// Pixel (x, y) from the top of a decoded picture as a colour integer, alpha in the top byte.
std::uint32_t Pixel(const ravelin::ImageBuffer& image, int x, int y) {
  const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

TEST(PictureWriters, NamesEndingInPngAreSavedAsPngAndEveryOtherAsBmp) {
  struct Case {
    const char* name;
    bool png;
  };
  for (Case c : {Case{"a.png", true}, Case{"shot.PNG", true}, Case{"dir/x.pNg", true}, Case{".png", false},
                 Case{"png", false}, Case{"a.bmp", false}, Case{"a", false}, Case{"a.png.bmp", false},
                 Case{"apng", false}, Case{"", false}}) {
    EXPECT_EQ(ravelin::SavesAsPng(c.name), c.png) << c.name;
  }
}

TEST(PictureWriters, TheKeyAsTheDisplayStoredItIsWrittenAsTheExactKey) {
  SmallPicture small;
  std::vector<std::uint8_t> bmp = ravelin::EncodeBmp(small.picture, small.key);
  ASSERT_EQ(bmp.size(), 54u + 12 * 2);
  ravelin::ImageBuffer image;
  ASSERT_TRUE(ravelin::DecodeImage(bmp, "x.bmp", -1, ravelin::DecodeLimits{}, image));
  EXPECT_EQ(Pixel(image, 1, 1), 0xFF8000FFu) << "exact key, and nothing else changed";
  EXPECT_EQ(Pixel(image, 0, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(image, 2, 0), 0xFF404040u);

  std::vector<std::uint8_t> png;
  ASSERT_TRUE(ravelin::EncodePng(small.picture, small.key, png));
  ASSERT_TRUE(ravelin::DecodeImage(png, "x.png", -1, ravelin::DecodeLimits{}, image));
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(Pixel(image, 0, 0), 0xFF00FF00u) << "top row first";
  EXPECT_EQ(Pixel(image, 1, 1), 0x008000FFu) << "the key is transparent";
  EXPECT_EQ(Pixel(image, 2, 1), 0xFF0000FFu);

  // Without a key every pixel is written as read.
  bmp = ravelin::EncodeBmp(small.picture, std::nullopt);
  ASSERT_TRUE(ravelin::DecodeImage(bmp, "x.bmp", -1, ravelin::DecodeLimits{}, image));
  EXPECT_EQ(Pixel(image, 1, 1), 0xFF8000F8u);
}

}  // namespace
