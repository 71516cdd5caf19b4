// The texels each load path hands to OpenGL, read back from the textures and
// pinned by hash: padding, flipping, colour keys, bleeding, normal maps and
// every mip level. Any change to what a picture becomes on the GPU shows here.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gfx2d/gfx2d_access.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "picture_files.h"
#include "support/runtime_fixture.h"

namespace {

// A few hash rounds of the position and channel: grain that differs from
// texel to texel, so a byte moved or averaged wrongly changes the hash.
std::uint8_t Grain(int x, int y, int c) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(c + 1) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<std::uint8_t>(h);
}

// Channel c of pixel (x, y): a slope plus grain.
using PixelFn = std::function<std::uint8_t(int x, int y, int c)>;

std::uint8_t Slope(int x, int y, int c) {
  return static_cast<std::uint8_t>((x * (c + 1) + y * (3 - c)) / 2 + Grain(x, y, c) / 8);
}

// Transparent discs and bands (with stray colours under them) beside opaque
// and half-transparent areas.
std::uint8_t Holes(int x, int y, int c) {
  if (c < 3) return Slope(x, y, c);
  const int dx = x % 40 - 20, dy = y % 36 - 18;
  if (dx * dx + dy * dy < 150) return 0;
  if ((x + y) % 53 < 4) return 0;
  return (x / 7 + y / 5) % 3 == 0 ? static_cast<std::uint8_t>(Grain(x, y, 3) | 1) : 255;
}

// Blocks of the default sprite key (red 255, blue 128) and of black, the
// default font key, in an RGB picture.
std::uint8_t Keyed(int x, int y, int c) {
  if ((x / 9 + y / 7) % 4 == 0) return static_cast<std::uint8_t>(c == 0 ? 255 : c == 2 ? 128 : 0);
  if ((x / 5 + y / 11) % 5 == 0) return 0;
  return Slope(x, y, c);
}

std::string WritePng(const std::string& path, int width, int height, int channels, const PixelFn& pixel) {
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) bytes.push_back(pixel(x, y, c));
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr), 0) << path;
  return path;
}

// FNV-1a over the size and bytes of every level of a texture.
std::uint64_t TextureHash(GLuint texture) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&](const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  };
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int level = 0;; ++level) {
    GLint size[2] = {0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &size[1]);
    if (size[0] == 0 || size[1] == 0) break;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size[0]) * size[1] * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    add(reinterpret_cast<const std::uint8_t*>(size), sizeof size);
    add(texels.data(), texels.size());
    if (size[0] == 1 && size[1] == 1) break;
  }
  return hash;
}

std::string Hex(std::uint64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

class UploadedTexels : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 160, 120);
  }
  std::string Png(const std::string& name, int w, int h, int channels, const PixelFn& pixel) {
    return WritePng(tempDir_ + "/" + name, w, h, channels, pixel);
  }
  ravelin::SpriteTable& Sprites() { return ravelin::DrawingRenderer()->sprites; }
};

enum class Load { kSprite, kNormalMap, kFont };

TEST_F(UploadedTexels, EveryLoadPathKeepsItsTexels) {
  struct Case {
    const char* name;
    int width, height, channels;
    PixelFn pixel;
    Load load;
    std::uint64_t plain, mip;  // texture hashes; mip 0 for fonts (no mipmapped copy)
  };
  const Case cases[] = {
      {"rgb-square", 256, 256, 3, Slope, Load::kSprite, 0x4144e6747ee70e24, 0xb1dbd728f89dd473},
      {"rgb-keyed-odd", 173, 97, 3, Keyed, Load::kSprite, 0x16ca2f092d9c8f28, 0xbda92e531de606ca},
      {"rgba-holes-wide", 300, 200, 4, Holes, Load::kSprite, 0xf751d168395270c6, 0x86a9b4dbcae3981f},
      {"rgba-holes-tall", 61, 130, 4, Holes, Load::kSprite, 0x3904e6a4aa8dbada, 0xb8058818041acf4f},
      {"rgba-holes-large", 700, 333, 4, Holes, Load::kSprite, 0x9ea9f7bea48f1e3c, 0xdd987ae882b36745},
      {"grey-odd", 33, 17, 1, Slope, Load::kSprite, 0xfa33564873c432bc, 0xbafbc856a81d1065},
      {"one-pixel", 1, 1, 4, Holes, Load::kSprite, 0x0ac81a8a2aa10625, 0x6182861f56946905},
      {"normal-map", 64, 48, 3, Slope, Load::kNormalMap, 0xe576b32379172c30, 0x9ecab5bc638a2f5a},
      {"normal-map-holes", 50, 70, 4, Holes, Load::kNormalMap, 0x94192c98253c6c82, 0x4f6c9477a302b7b1},
      {"font-keyed", 128, 128, 3, Keyed, Load::kFont, 0x4642d820dd111ac8, 0},
      {"font-rgba", 256, 96, 4, Holes, Load::kFont, 0xe65cb8467ca52372, 0},
      {"rgba-holes-very-wide", 300, 20, 4, Holes, Load::kSprite, 0x74187b952f2cdae3, 0xbe82e278195c891e},
      {"rgb-keyed-very-wide", 130, 9, 3, Keyed, Load::kSprite, 0x6c9f0bb506158bd2, 0xa6fa418f88baeb76},
      {"rgba-holes-one-row", 77, 1, 4, Holes, Load::kSprite, 0x0a24df1f4b28e7d6, 0xb10f822f24a0c712},
      {"rgba-holes-one-column", 1, 77, 4, Holes, Load::kSprite, 0x7fba40c53178e35e, 0xca5d7879faf8a4d2},
  };
  for (const Case& c : cases) {
    const std::string path = Png(std::string(c.name) + ".png", c.width, c.height, c.channels, c.pixel);
    int slot = 3;
    if (c.load == Load::kSprite) SPRITE_LOAD(path.c_str(), slot);
    if (c.load == Load::kNormalMap) SPRITE_LOAD_NORMALMAP(path.c_str(), slot);
    if (c.load == Load::kFont) {
      FONT_LOAD(path.c_str(), 2);
      slot = ravelin::kFirstFontSlot + 2;
    }
    ASSERT_EQ(ravelin::Errors().errorCode, 0) << c.name;
    const ravelin::SpriteRecord& r = *Sprites().Record(slot);
    EXPECT_EQ(Hex(TextureHash(r.texture)), Hex(c.plain)) << c.name << ": plain texture";
    const GLuint mipTexture = Sprites().MipTexture(slot);  // made now: the load only owes it
    const std::uint64_t mip = mipTexture != 0 ? TextureHash(mipTexture) : 0;
    EXPECT_EQ(Hex(mip), Hex(c.mip)) << c.name << ": mipmapped copy";
  }
}

// Interlaced pictures arrive all at once rather than row by row.
TEST_F(UploadedTexels, InterlacedPicturesKeepTheirTexels) {
  struct Case {
    const char* file;
    std::uint64_t plain, mip;
  };
  const Case cases[] = {
      {"pngsuite/basi2c08.png", 0xe77edbf7062569c5, 0x1b5320bdcc47ed4d},
      {"pngsuite/basn2c08.png", 0xe77edbf7062569c5, 0x1b5320bdcc47ed4d},
      {"pngsuite/basi6a08.png", 0x2a6937189aa7f09a, 0x81d37348ca382d7c},
      {"pngsuite/basn6a08.png", 0x2a6937189aa7f09a, 0x81d37348ca382d7c},
      {"pngsuite/basi0g08.png", 0xa9531128dee672ad, 0x6d44862ef3c246ec},
  };
  for (const Case& c : cases) {
    SPRITE_LOAD(ravelin::testing::TestData(c.file).c_str(), 3);
    ASSERT_EQ(ravelin::Errors().errorCode, 0) << c.file;
    const ravelin::SpriteRecord& r = *Sprites().Record(3);
    EXPECT_EQ(Hex(TextureHash(r.texture)), Hex(c.plain)) << c.file << ": plain texture";
    EXPECT_EQ(Hex(TextureHash(Sprites().MipTexture(3))), Hex(c.mip)) << c.file << ": mipmapped copy";
  }
}

// A PNG cut off inside its pixel data fails after its textures were begun:
// the slot ends up empty all the same, and the next load is whole.
TEST_F(UploadedTexels, APictureCutOffMidwayLeavesTheSlotEmpty) {
  const std::string whole = Png("whole.png", 300, 200, 4, Holes);
  std::string bytes = ravelin::testing::ReadFile(whole);
  const std::string cut = tempDir_ + "/cut.png";
  std::FILE* f = std::fopen(cut.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
  std::fclose(f);
  SPRITE_LOAD(whole.c_str(), 3);
  ASSERT_EQ(ravelin::Errors().errorCode, 0);
  SPRITE_LOAD(cut.c_str(), 3);
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
  const ravelin::SpriteRecord& r = *Sprites().Record(3);
  EXPECT_TRUE(r.Empty());
  EXPECT_EQ(r.texture, 0u);
  EXPECT_EQ(Sprites().MipTexture(3), 0u);
  SPRITE_LOAD(whole.c_str(), 3);
  ASSERT_EQ(ravelin::Errors().errorCode, 0);
  EXPECT_EQ(Hex(TextureHash(r.texture)), Hex(0xf751d168395270c6)) << "as rgba-holes-wide";
  EXPECT_EQ(Hex(TextureHash(Sprites().MipTexture(3))), Hex(0x86a9b4dbcae3981f));
}

// A grab into a loaded sprite of the same texture size replaces the plain
// texture only: the mipmapped copy, made on first request, is still the
// loaded picture's.
TEST_F(UploadedTexels, AGrabIntoALoadedSpriteKeepsTheLoadedPicturesMipmappedCopy) {
  SPRITE_LOAD(Png("grey-odd.png", 33, 17, 1, Slope).c_str(), 3);  // 64 x 32 texture, as grabbed
  ASSERT_EQ(ravelin::Errors().errorCode, 0);
  RECT_FILL(0, 0, 160, 120, 0xFF0000);
  SPRITE_GRAB(3, 0, 0, 33, 17);
  ASSERT_EQ(ravelin::Errors().errorCode, 0);
  const ravelin::SpriteRecord& r = *Sprites().Record(3);
  EXPECT_NE(Hex(TextureHash(r.texture)), Hex(0xfa33564873c432bc)) << "the grab is in the plain texture";
  EXPECT_EQ(Hex(TextureHash(Sprites().MipTexture(3))), Hex(0xbafbc856a81d1065)) << "as grey-odd";
}

// Rectangles of a picture, as tiles and grabs upload them: clipped at the
// picture's edges, with and without a mipmapped copy.
TEST_F(UploadedTexels, RectanglesKeepTheirTexels) {
  struct Case {
    int x, y, width, height;
    bool mip;
    std::uint64_t hash;  // of the plain texture, then the mipmapped copy when there is one
  };
  const Case cases[] = {
      {0, 0, 0, 0, true, 0x66079eace1ed07c6},      {100, 50, 128, 128, true, 0x8ca65a7cd125e170},
      {-3, -5, 40, 30, false, 0x4d936d289e821c22},  {17, 9, 64, 64, false, 0x5d620102121f1561},
      {150, 80, 0, 0, true, 0xe0c3e417c0fe80b8},
  };
  const std::string path = Png("holes.png", 173, 97, 4, Holes);
  ravelin::ImageBuffer image;
  ASSERT_TRUE(ravelin::DecodeImage(ravelin::testing::Bytes(path), path, ravelin::kNoColourKey, {}, image));
  for (const Case& c : cases) {
    GLuint texture = 0, mipTexture = 0;
    ravelin::UploadTarget target{&texture, c.mip ? &mipTexture : nullptr, false, false};
    ASSERT_TRUE(ravelin::UploadImage(image, c.x, c.y, c.width, c.height, target, true));
    std::uint64_t hash = TextureHash(texture);
    if (c.mip) hash = hash * 31 + TextureHash(mipTexture);
    EXPECT_EQ(Hex(hash), Hex(c.hash)) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    glDeleteTextures(1, &texture);
    if (mipTexture != 0) glDeleteTextures(1, &mipTexture);
  }
}

}  // namespace
