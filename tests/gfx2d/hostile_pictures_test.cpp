// Small files that declare huge pictures or endless work: refused from the
// declared size, before memory is allocated for the picture.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx2d/gfx2d_access.h"
#include "gfx2d/image_buffer.h"
#include "picture_files.h"
#include "support/runtime_fixture.h"

namespace {

using ravelin::DecodeImage;
using ravelin::DecodeLimits;
using ravelin::FitsDecodeLimits;
using ravelin::ImageBuffer;
using ravelin::kNoColourKey;
using ravelin::testing::Bytes;
using ravelin::testing::TestData;

// Written by tools/make-hostile-pictures.py; what each would cost if believed.
const char* const kHostile[] = {
    "progressive-16384.jpg",       // 1.5 GB of progressive coefficients
    "progressive-65500.jpg",       // 25 GB of them
    "baseline-8000-cut.jpg",       // a 256 MB picture from a cut 156-byte stream
    "png-8000-cut.png",            // 69 bytes: a 256 MB picture and 192 MB of rows
    "png-4097x16000.png",          // 262 MB picture, 512 MB padded texture, mips
    "progressive-1000-scans.jpg",  // a thousand passes over the picture
    "progressive-101-scans.jpg",   // one scan past the limit
    "bmp-16384-cut.bmp",           // 16,384 x 16,384 declared, no pixels
    "bmp-core-65535.bmp",          // core header at the 16-bit maximum
    "bmp-100000-wide.bmp",         // wider than any texture
};

// Builds the path of a corpus file in the test data's hostile folder.
std::string Hostile(const char* name) { return TestData(std::string("hostile/") + name); }

// Each case gives a picture's declared width and height, the largest texture side and whether the
// picture must fit in one texture, together with the expected verdict and a reason that is printed
// if it fails.
TEST(DecodeLimits, PaddedTextureMustFitTheTextureSizeAndTheBudget) {
  struct Case {
    std::int64_t width, height;
    int maxSide;
    bool wholeTexture;
    bool fits;
    const char* why;
  };
  // With wholeTexture, each side is padded up to a power of two, and the padded side must not pass
  // maxSide: 1500 pads to 2048 and fails against 1500, while 1024 passes. The cost of the padded
  // texture also counts against the budget. Without it, only the picture's own bytes count, so
  // 9000 x 9000 x 4 = 324 MB fails while 5000 x 3000 passes. A zero or negative side always fails,
  // as does a maxSide of 0.
  const Case cases[] = {
      {4096, 4096, 16384, true, true, "about 213 MiB with texture and mips"},
      {4096, 8192, 16384, true, false, "128 + 128 + 85 MiB"},
      {4097, 16000, 16384, true, false, "padded to 8192 x 16384"},
      {16384, 1, 16384, true, true, "a long strip is cheap"},
      {16385, 1, 16384, true, false, "padded to 32768"},
      {2048, 1, 2048, true, true, "the texture size reported by GL"},
      {2049, 1, 2048, true, false, "padded past the texture size"},
      {1, 2049, 2048, true, false, "either side"},
      {1500, 1, 1500, true, false, "the padded side counts, not the picture's"},
      {1024, 1, 1500, true, true, "1024 is the largest power of two within 1500"},
      {1, 1, 0, true, false, "no context: no texture size"},
      {5000, 3000, 16384, false, true, "tiles: the picture alone counts"},
      {9000, 9000, 16384, false, false, "324 MB picture"},
      {0, 5, 16384, true, false, "no pixels"},
      {-1, 5, 16384, true, false, "negative side"},
      {65500, 65500, 1 << 30, true, false, "never above the record's 16-bit sides"},
  };
  for (const Case& c : cases) {
    // Only maxSide and wholeTexture change; every other limit keeps the value a default-made
    // DecodeLimits has.
    DecodeLimits limits;
    limits.maxSide = c.maxSide;
    limits.wholeTexture = c.wholeTexture;
    EXPECT_EQ(FitsDecodeLimits(c.width, c.height, limits), c.fits) << c.width << " x " << c.height << ": " << c.why;
  }
}

// Each corpus file must be refused by DecodeImage, and a pixel capacity of zero shows the refusal
// came from the declared size before any reserve or resize. The decoder's printed messages are
// captured and thrown away.
TEST(HostilePictures, AreRefusedBeforeThePictureIsAllocated) {
  for (const char* name : kHostile) {
    ImageBuffer image;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(DecodeImage(Bytes(Hostile(name)), name, kNoColourKey, DecodeLimits{}, image)) << name;
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(image.pixels.capacity(), 0u) << name << ": no pixel memory for a refused picture";
  }
}

TEST(HostilePictures, ScanLimitLetsOrdinaryProgressiveFilesThrough) {
  ImageBuffer image;
  // 100 scans is still within the scan limit, while the 101-scan file in kHostile is refused. Its
  // coefficients are all zero, so it decodes to a 64 x 64 picture of mid grey.
  ASSERT_TRUE(DecodeImage(Bytes(Hostile("progressive-100-scans.jpg")), "100.jpg", kNoColourKey, DecodeLimits{}, image));
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 64);
  EXPECT_EQ(image.Pixel(63, 63)[0], 128) << "all coefficients zero: mid grey";
  // A real encoder's progressive file (about ten scans) decodes as before.
  std::string dir = ravelin::testing::MakeTempDirectory("scans");
  // ImageMagick's -interlace JPEG writes a progressive JPEG, checked here as a file from a real
  // encoder.
  std::string progressive = ravelin::testing::MakePicture(dir, "p.jpg", "-size 96x64 gradient:red-blue -interlace JPEG");
  ASSERT_TRUE(DecodeImage(Bytes(progressive), progressive, kNoColourKey, DecodeLimits{}, image));
  EXPECT_EQ(image.width, 96);
  EXPECT_EQ(image.height, 64);
}

// Files in the decoder's crash corpus may fail. Any that decode must hold exactly width * height *
// 4 bytes, four bytes per pixel.
TEST(HostilePictures, DecoderCrashCorpusFailsCleanlyAndHugeSizesAreRefused) {
  for (const auto& entry : std::filesystem::directory_iterator(TestData("jpeg/jpeg-decoder/crashtest"))) {
    if (entry.path().extension() != ".jpg") continue;
    ImageBuffer image;
    if (DecodeImage(Bytes(entry.path()), entry.path().filename(), kNoColourKey, DecodeLimits{}, image)) {
      EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4) << entry.path();
    }
  }
  // These three declare sizes that are huge, zero or invalid, and each must be refused without
  // pixel memory being taken.
  for (const char* name : {"max_size.jpg", "null_height.jpg", "invalid-dimensions.jpg"}) {
    ImageBuffer image;
    EXPECT_FALSE(DecodeImage(Bytes(TestData(std::string("jpeg/jpeg-decoder/crashtest/") + name)), name, kNoColourKey,
                             DecodeLimits{}, image))
        << name;
    EXPECT_EQ(image.pixels.capacity(), 0u) << name;
  }
}

// A complete 1-bit BMP of 8192 x 8192 is 8 MiB on disk but a 256 MiB picture.
TEST(HostilePictures, BmpSizeIsCheckedAgainstTheBudgetAndTheTextureSize) {
  // Builds a 1-bit BMP whose pixel data starts at offset 62: a 14-byte file header, a 40-byte info
  // header and an 8-byte palette. Each row is ceil(width / 8) bytes rounded up to a multiple of 4,
  // so width 2049 gives 257 bytes padded to 260. The planes field (26) and bit count (28) are both
  // 1, and every palette and pixel byte is zero.
  auto oneBitBmp = [](int width, int height) {
    const std::size_t stride = ((static_cast<std::size_t>(width) + 7) / 8 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> bmp(62 + stride * height, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = 1;
    return bmp;
  };
  ImageBuffer image;
  // About 8 MiB on disk, but at four bytes per pixel the decoded picture would be 256 MiB, which
  // the default limits refuse.
  EXPECT_FALSE(ravelin::DecodeBmp(oneBitBmp(8192, 8192), kNoColourKey, DecodeLimits{}, image));
  EXPECT_EQ(image.pixels.capacity(), 0u);
  DecodeLimits small;
  small.maxSide = 2048;
  // With maxSide 2048, a width of 2049 is refused and 2048 is accepted, so the limit includes its
  // own value.
  EXPECT_FALSE(ravelin::DecodeBmp(oneBitBmp(2049, 1), kNoColourKey, small, image));
  EXPECT_EQ(image.pixels.capacity(), 0u);
  EXPECT_TRUE(ravelin::DecodeBmp(oneBitBmp(2048, 1), kNoColourKey, small, image));
  EXPECT_EQ(image.width, 2048);
}

// A fixture with a 160 x 120 window, for loads that go through the runtime's commands.
class HostileLoads : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 160, 120);
  }
};

// Before each hostile load, slot 5 is filled with a good picture, so the failure is seen to empty
// a filled slot and not just leave an empty one alone.
TEST_F(HostileLoads, FailWithErrorThreeAndLeaveTheSlotEmpty) {
  std::string good = ravelin::testing::WriteBmp(tempDir_ + "/good.bmp", 4, 4, [](int, int) { return 0xFF0000; });
  // A reference to the renderer's shared decode buffer; its capacity is sampled once after the
  // first good load.
  const std::vector<std::uint8_t>& decoded = ravelin::DrawingRenderer()->sprites.decodeBuffer.pixels;
  SPRITE_LOAD(good.c_str(), 5);
  const std::size_t capacity = decoded.capacity();  // the built-in font's picture, the largest so far
  for (const char* name : kHostile) {
    SPRITE_LOAD(good.c_str(), 5);
    ASSERT_EQ(ravelin::Errors().errorCode, 0);
    ::testing::internal::CaptureStdout();
    // A refused load must set error 3 and leave the slot with zero size and no texture name.
    SPRITE_LOAD(Hostile(name).c_str(), 5);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ravelin::Errors().errorCode, 3) << name;
    RtInt w = -1, h = -1;
    SPRITE_SIZE(5, w, h);
    EXPECT_EQ(w, 0) << name;
    EXPECT_EQ(h, 0) << name;
    EXPECT_EQ(SPRITE_TEXTURE_ID(5), 0) << name;
    EXPECT_EQ(decoded.capacity(), capacity) << name << ": the shared decode buffer never grew for it";
  }
  // A background load of a hostile picture fails with the same error 3.
  BACKGROUND_LOAD(Hostile("progressive-65500.jpg").c_str());
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
}

}  // namespace
