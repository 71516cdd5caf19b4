/*
 * Tests the picture decoders against corpora shipped with the tests. BMP and PNG results are
 * flattened to RGB bytes by Rgb and compared with reference pictures, and AllOpaque checks the
 * alpha bytes of the RGBA buffer. Other checks cover refusal of unsupported formats, truncated or
 * corrupt input, colour-key handling per format, and DecodeImage choosing a decoder by content
 * rather than by file name. The fixture asserts that each corpus directory exists before every
 * test, so a missing corpus fails the test instead of silently skipping coverage.
 */
#include <cstdio>
#include <filesystem>

#include "gfx2d/image_buffer.h"
#include "picture_files.h"

namespace {

using ravelin::DecodeBmp;
using ravelin::DecodeImage;
using ravelin::DecodeJpeg;
using ravelin::DecodePng;
using ravelin::ImageBuffer;
using ravelin::kNoColourKey;
using ravelin::testing::Bytes;
using ravelin::testing::ReferenceRgb;
using ravelin::testing::TestData;

// Default decode limits, shared by every call here.
const ravelin::DecodeLimits kLimits;

// Flattens an RGBA buffer to 3 bytes per pixel, row by row, dropping alpha; with flipRows the rows
// are read from the bottom, so a 2-row image yields row 1 first.
std::vector<std::uint8_t> Rgb(const ImageBuffer& image, bool flipRows = false) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.Pixel(x, flipRows ? image.height - 1 - y : y);
      rgb.insert(rgb.end(), p, p + 3);
    }
  }
  return rgb;
}

bool AllOpaque(const ImageBuffer& image) {
  // Alpha is every fourth byte starting at index 3; an empty buffer counts as opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 255) return false;
  }
  return true;
}

// The corpora ship with the repository: a missing one is a broken checkout,
// never a reason to run without decoder coverage.
class Decoders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* corpus : {"bmpsuite", "pngsuite", "jpeg/libjpeg-turbo"}) {
      ASSERT_TRUE(std::filesystem::is_directory(TestData(corpus))) << "test corpus missing: " << TestData(corpus);
    }
  }
};

TEST_F(Decoders, BmpHeadersAndBitCountsMatchTheReferencePictures) {
  struct Case {
    const char* bmp;
    const char* reference;
    bool upsideDown;
  };
  const Case cases[] = {
      {"g/pal1.bmp", "pal1.png", false},       {"g/pal1bg.bmp", "pal1bg.png", false},
      {"g/pal4.bmp", "pal4.png", false},       {"g/pal4gs.bmp", "pal4gs.png", false},
      {"g/pal8.bmp", "pal8.png", false},       {"g/pal8gs.bmp", "pal8gs.png", false},
      {"g/pal8-0.bmp", "pal8.png", false},     {"g/pal8os2.bmp", "pal8.png", false},
      {"g/pal8w124.bmp", "pal8w124.png", false}, {"g/pal8w125.bmp", "pal8w125.png", false},
      {"g/pal8w126.bmp", "pal8w126.png", false}, {"g/rgb24.bmp", "rgb24.png", false},
      {"g/rgb32.bmp", "rgb24.png", false},
      // Rows are always taken as stored bottom-up, so a top-down file arrives upside down.
      {"g/pal8topdown.bmp", "pal8.png", true},
  };
  // Every listed file must decode and match its reference in RGB, whatever header variant or bit
  // count it uses.
  for (const Case& c : cases) {
    ImageBuffer image;
    // BMP decoding gets no colour key here, so no pixel is cleared.
    ASSERT_TRUE(DecodeBmp(Bytes(TestData(std::string("bmpsuite/") + c.bmp)), kNoColourKey, kLimits, image)) << c.bmp;
    EXPECT_EQ(Rgb(image, c.upsideDown), ReferenceRgb(TestData(std::string("bmpsuite/html/") + c.reference)))
        << c.bmp;
    // Even 32-bit BMPs, whose pixels carry a fourth byte, must come out fully opaque.
    EXPECT_TRUE(AllOpaque(image)) << c.bmp << ": BMP alpha is always opaque";
  }
}

TEST_F(Decoders, BmpRefusesOtherHeadersAndBitCountsWithoutCrashing) {
  // These four files must be refused outright.
  for (const char* refused : {"g/pal8v4.bmp", "g/pal8v5.bmp", "g/rgb16.bmp", "g/rgb16-565.bmp"}) {
    ImageBuffer image;
    EXPECT_FALSE(DecodeBmp(Bytes(TestData(std::string("bmpsuite/") + refused)), kNoColourKey, kLimits, image)) << refused;
  }
  // Broken and odd files: any result is fine as long as it is a clean one.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TestData("bmpsuite"))) {
    if (entry.path().extension() != ".bmp") continue;
    ImageBuffer image;
    if (DecodeBmp(Bytes(entry.path()), kNoColourKey, kLimits, image)) {
      // An accepted file must fill exactly width x height x 4 bytes; width is widened to size_t
      // before multiplying so the product cannot overflow int.
      EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4) << entry.path();
    }
  }
}

TEST_F(Decoders, TruncatedBmpFailsAtEveryLength) {
  std::vector<std::uint8_t> whole = Bytes(TestData("bmpsuite/g/pal8.bmp"));
  // Lengths 0, 97, 194 and so on up to just under the full size: every one is a truncation and
  // must fail.
  for (std::size_t length = 0; length < whole.size(); length += 97) {
    ImageBuffer image;
    EXPECT_FALSE(DecodeBmp({whole.data(), length}, kNoColourKey, kLimits, image)) << length;
  }
}

TEST_F(Decoders, PngAcceptsEightBitGreyRgbAndRgbaOnly) {
  struct Case {
    const char* file;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {
      {"basn0g08.png", true, ""},
      {"basn2c08.png", true, ""},
      {"basn6a08.png", true, ""},
      {"basi2c08.png", true, ""},  // interlaced
      {"basn3p08.png", false, "has unsupported color type.\nTypes GRAY, RGB and RGB_ALPHA are supported.\n"},
      {"basn4a08.png", false, "has unsupported color type.\nTypes GRAY, RGB and RGB_ALPHA are supported.\n"},
      {"basn0g16.png", false, "has bit depth 16.\nOnly bit depth of 8 is supported.\n"},
      {"basn0g01.png", false, "has bit depth 1.\nOnly bit depth of 8 is supported.\n"},
  };
  for (const Case& c : cases) {
    std::string path = TestData(std::string("pngsuite/") + c.file);
    ImageBuffer image;
    ::testing::internal::CaptureStdout();
    // On refusal DecodePng prints "File <name> " plus the reason to stdout, so stdout is captured
    // to compare it with the expected text.
    bool ok = DecodePng(Bytes(path), c.file, kNoColourKey, kLimits, image);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.accepted) << c.file;
    EXPECT_EQ(printed, c.accepted ? "" : std::string("File ") + c.file + " " + c.message) << c.file;
    // Of the accepted files, only basn6a08.png carries alpha; it is left out of the RGB and
    // opacity comparison.
    if (ok && std::string(c.file).find("6a") == std::string::npos) {
      EXPECT_EQ(Rgb(image), ReferenceRgb(path)) << c.file;
      EXPECT_TRUE(AllOpaque(image)) << c.file;
    }
  }
}

TEST_F(Decoders, CorruptPngsFailCleanly) {
  for (const auto& entry : std::filesystem::directory_iterator(TestData("pngsuite"))) {
    std::string name = entry.path().filename();
    // Only files whose names start with "x" are fed in, and each must be refused.
    if (name.rfind("x", 0) != 0) continue;
    ImageBuffer image;
    ::testing::internal::CaptureStdout();
    // The refusal message is captured and thrown away; each CaptureStdout needs a matching
    // GetCapturedStdout before the next capture.
    EXPECT_FALSE(DecodePng(Bytes(entry.path()), name, kNoColourKey, kLimits, image)) << name;
    ::testing::internal::GetCapturedStdout();
  }
  std::vector<std::uint8_t> whole = Bytes(TestData("pngsuite/basn2c08.png"));
  // The same cut-at-every-step check as for BMP, in steps of 53 bytes.
  for (std::size_t length = 0; length < whole.size(); length += 53) {
    ImageBuffer image;
    EXPECT_FALSE(DecodePng({whole.data(), length}, "cut.png", kNoColourKey, kLimits, image)) << length;
  }
}

TEST_F(Decoders, JpegDecodesColourAndGreyAndRefusesGarbage) {
  ImageBuffer image;
  std::string colour = TestData("jpeg/libjpeg-turbo/testorig.jpg");
  ASSERT_TRUE(DecodeJpeg(Bytes(colour), kLimits, image));
  EXPECT_EQ(image.width, 227);
  EXPECT_EQ(image.height, 149);
  EXPECT_TRUE(AllOpaque(image));
  std::vector<std::uint8_t> whole = Bytes(colour);
  whole.resize(whole.size() / 3);
  // The result is ignored; only a crash or a bad read would fail here.
  DecodeJpeg(whole, kLimits, image);  // a cut stream decodes what it has or fails; it must not crash

  std::string dir = ravelin::testing::MakeTempDirectory("jpeg");
  // A 4 x 2 grey picture at level 100 must decode as RGB with three equal channels near 100 and
  // full alpha.
  std::string grey = ravelin::testing::MakePicture(dir, "grey.jpg", "-size 4x2 xc:'gray(100)' -colorspace Gray");
  ASSERT_TRUE(DecodeJpeg(Bytes(grey), kLimits, image));
  EXPECT_EQ(image.width, 4);
  const std::uint8_t* p = image.Pixel(3, 1);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  EXPECT_NEAR(p[0], 100, 2);
  EXPECT_EQ(p[3], 255);
  std::vector<std::uint8_t> garbage(500, 0xFF);
  garbage[1] = 0xD8;
  // 500 bytes, all 0xFF except the second, must be refused.
  EXPECT_FALSE(DecodeJpeg(garbage, kLimits, image));
}

TEST_F(Decoders, ColourKeyClearsBmpAndRgbPngPixelsButNeverJpeg) {
  constexpr std::int32_t kKey = 0x8000FF;  // red 255, blue 128
  std::string dir = ravelin::testing::MakeTempDirectory("key");
  // Pixel 0 carries the key and pixel 1 is white.
  std::string bmp = ravelin::testing::WriteBmp(dir + "/k.bmp", 2, 1, [](int x, int) { return x == 0 ? kKey : 0xFFFFFF; });
  // PNG colour type 2 is RGB without an alpha channel, so any transparency can only come from the
  // key.
  std::string png = ravelin::testing::MakePicture(dir, "k.png", "-size 2x1 xc:'rgb(255,0,128)' -define png:color-type=2");
  std::string jpg = ravelin::testing::MakePicture(dir, "k.jpg", "-size 8x8 xc:'rgb(255,0,128)'");
  ImageBuffer image;
  ASSERT_TRUE(DecodeImage(Bytes(bmp), bmp, kKey, kLimits, image));
  // The keyed pixel is cleared to all zeros, colour included, and the white one stays 255 255 255
  // 255.
  EXPECT_EQ(std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 255}));
  ASSERT_TRUE(DecodeImage(Bytes(png), png, kKey, kLimits, image));
  EXPECT_EQ(image.Pixel(0, 0)[3], 0);
  ASSERT_TRUE(DecodeImage(Bytes(png), png, kNoColourKey, kLimits, image));
  EXPECT_EQ(image.Pixel(0, 0)[3], 255) << "no key, no transparency";
  // The JPEG is filled with the key colour, yet no pixel may become transparent.
  ASSERT_TRUE(DecodeImage(Bytes(jpg), jpg, kKey, kLimits, image));
  EXPECT_TRUE(AllOpaque(image));
}

TEST_F(Decoders, ContentDecidesTheDecoderNotTheName) {
  ImageBuffer image;
  // A PNG named .bmp and a JPEG named .png still load.
  EXPECT_TRUE(DecodeImage(Bytes(TestData("pngsuite/basn2c08.png")), "picture.bmp", kNoColourKey, kLimits, image));
  EXPECT_TRUE(DecodeImage(Bytes(TestData("jpeg/libjpeg-turbo/testorig.jpg")), "x.png", kNoColourKey, kLimits, image));
  // Two bytes that begin like a BMP but stop there must fail rather than fall through to another
  // decoder.
  EXPECT_FALSE(DecodeImage(std::vector<std::uint8_t>{'B', 'M', 1, 2}, "x.bmp", kNoColourKey, kLimits, image));
}

}  // namespace
