// Off-screen screens, grabbing and saving, in a real window. Every screen test
// runs twice: through framebuffer objects, and with the fallback forced at
// start-up the way a program would (RAVELIN_FORCE_SCREEN_FALLBACK=1).
#include <climits>
#include <cstdlib>

#include "files/memory_file_name.h"
#include "frame/gl_extensions.h"
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"
#include "picture_files.h"
#include "platform/window.h"
#include "support/runtime_fixture.h"
#include "colours.h"

namespace {

using ravelin::testing::RunCommand;
using ravelin::testing::WriteBmp;

// The window size for every test here; Region and WriteFramePpm also use kWidth as the row length
// of a frame.
constexpr int kWidth = 320, kHeight = 240;

// A picture where every pixel differs from its neighbours, never the key.
RtInt PatternAt(int x, int y) { return ((x * 7 + y * 13) & 0xFF) | ((x * 3 + 40) & 0xFF) << 8 | ((y * 5) & 0x7F) << 16; }

// The base fixture starts no window in SetUp. Each test or derived fixture calls StartWindow and
// chooses there whether the screen fallback is forced.
class ScreenTest : public RuntimeTest {
 protected:
  void StartWindow(bool fallback) {
    // The variable is set only around Start, so it is read once at start-up and is removed again
    // before later tests run.
    if (fallback) setenv("RAVELIN_FORCE_SCREEN_FALLBACK", "1", 1);
    Start(60, false, kWidth, kHeight);
    unsetenv("RAVELIN_FORCE_SCREEN_FALLBACK");
    // Smoothing goes off for the pixel-exact comparisons of drawn sprites.
    SMOOTHING_SET(0);
  }
  ravelin::Renderer2D& Renderer() { return *ravelin::DrawingRenderer(); }
  // Dereferences the sprite record without a check, so it is only called for slots the test has
  // filled.
  const ravelin::SpriteRecord& Record(int slot) { return *Renderer().sprites.Record(slot); }

  // The window covered by the pattern, drawn from a sprite in slot 900.
  void DrawPattern() {
    // Slot 900 holds the pattern over the whole window, and tests draw it again to put the window
    // back after clearing it.
    SPRITE_LOAD(WriteBmp(tempDir_ + "/pattern.bmp", kWidth, kHeight, PatternAt).c_str(), 900);
    SPRITE_DRAW(900, 0, 0);
    SMOOTHING_SET(0);
  }
  // Pixels of a rectangle of a frame, row by row.
  static std::vector<RtInt> Region(const std::vector<RtInt>& frame, int x, int y, int w, int h) {
    std::vector<RtInt> out;
    // Copies rows y..y+h-1 and columns x..x+w-1 out of a frame that is kWidth pixels per row, with
    // no bounds check; callers keep the rectangle inside the window.
    for (int row = y; row < y + h; ++row) {
      for (int column = x; column < x + w; ++column) out.push_back(frame[static_cast<std::size_t>(row) * kWidth + column]);
    }
    return out;
  }
  // The frame as a binary PPM, the reference ImageMagick compares saved files with.
  std::string WriteFramePpm(const std::vector<RtInt>& frame) {
    std::string path = tempDir_ + "/frame.ppm";
    // The header is followed by three bytes per pixel: the colour integer's low byte is written
    // first as red, then green, then blue.
    std::string bytes = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (RtInt c : frame) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8 & 0xFF);
      bytes += static_cast<char>(c >> 16 & 0xFF);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  // glGetError reports one pending error flag, and these tests expect none to be left by the
  // drawing before it.
  static void ExpectNoGlError() { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

// The parameter is true when the screen fallback is forced at start-up, and false when framebuffer
// objects are used.
class Screens : public ScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartWindow(GetParam());
  }
  bool fallback() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(BothWays, Screens, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "GrabFallback" : "Framebuffer";
                         });

TEST_P(Screens, DrawingIntoAScreenMakesASpriteAndLeavesTheWindowAsItWas) {
  DrawPattern();
  const std::vector<RtInt> before = ReadFrame();
  // Screen 0 draws into sprite slot 5, which is 64 x 64. A framebuffer object, with a depth
  // buffer, exists only when the fallback is not forced.
  SCREEN_CREATE(0, 5, 64, 64);
  EXPECT_EQ(Record(5).texWidth, 64);
  EXPECT_EQ(Record(5).width, 64);
  EXPECT_EQ(Renderer().screens.Record(0)->framebuffer != 0, !fallback());
  if (!fallback()) {
    EXPECT_NE(Renderer().screens.Record(0)->depthBuffer, 0u);
  }

  // While a screen is selected, currentTarget holds its number, and -1 means the window.
  SCREEN_USE(0);
  EXPECT_EQ(Renderer().draw.currentTarget, 0);
  RECT_FILL(0, 0, 64, 64, kGreen);
  RECT_FILL(10, 20, 30, 5, kRed);
  PIXEL_DRAW(63, 63, kWhite);
  PIXEL_DRAW(0, 0, kBlue);
  EXPECT_EQ(PIXEL_GET(12, 22), kRed) << "reads the screen being drawn";
  EXPECT_EQ(PIXEL_GET(63, 63), kWhite);
  SCREEN_USE(-1);
  EXPECT_EQ(Renderer().draw.currentTarget, -1);
  // In both modes the window must come back unchanged, including when the fallback drew the screen
  // on the window itself.
  EXPECT_EQ(ReadFrame(), before) << "the window keeps its picture";

  SPRITE_DRAW(5, 100, 50);
  const std::vector<RtInt> frame = ReadFrame();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The red bar covers x 10..39 and y 20..24, and the single pixels at (0, 0) and (63, 63) are
      // drawn last over the green.
      RtInt expected = (x == 63 && y == 63)                            ? kWhite
                       : (x == 0 && y == 0)                            ? kBlue
                       : (x >= 10 && x < 40 && y >= 20 && y < 25) ? kRed
                                                                       : kGreen;
      ASSERT_EQ(frame[static_cast<std::size_t>(50 + y) * kWidth + 100 + x], expected) << x << "," << y;
    }
  }
  // The area above and to the left of where the sprite was drawn keeps its pattern.
  EXPECT_EQ(Region(frame, 0, 0, 100, 50), Region(before, 0, 0, 100, 50));
  ExpectNoGlError();
}

TEST_P(Screens, AScreenKeepsItsPictureAndUntouchedPartsStayTransparent) {
  SCREEN_CREATE(3, 6, 40, 30);
  SCREEN_USE(3);
  RECT_FILL(0, 0, 20, 30, kRed);  // the left half only
  SCREEN_USE(-1);
  // Selecting the screen again keeps its picture, so the blue square is drawn over the red half.
  SCREEN_USE(3);  // drawing goes on over what is there
  RECT_FILL(0, 0, 10, 10, kBlue);
  SCREEN_USE(-1);
  RECT_FILL(0, 0, kWidth, kHeight, kWhite);
  SPRITE_DRAW(6, 0, 0);
  const std::vector<RtInt> frame = ReadFrame();
  EXPECT_EQ(frame[5 * kWidth + 5], kBlue);
  EXPECT_EQ(frame[20 * kWidth + 15], kRed) << "the first drawing survived the second selection";
  // Pixel (30, 20) is in the right half, which was never drawn, so the white beneath shows
  // through.
  EXPECT_EQ(frame[20 * kWidth + 30], kWhite) << "never drawn: transparent";
}

TEST_P(Screens, LeavingAScreenRestoresTheWindowViewportAndProjection) {
  SCREEN_CREATE(0, 5, 300, 200);
  // A 300 x 200 screen gets a texture padded to 512 x 256, but while it is selected the viewport
  // is only its 300 x 200.
  EXPECT_EQ(Record(5).texWidth, 512);
  EXPECT_EQ(Record(5).texHeight, 256);
  SCREEN_USE(0);
  RtInt x = -1, y = -1, w = -1, h = -1;
  VIEWPORT_GET(x, y, w, h);
  EXPECT_EQ((std::array<RtInt, 4>{x, y, w, h}), (std::array<RtInt, 4>{0, 0, 300, 200}));
  RECT_FILL(290, 190, 10, 10, kRed);  // the screen's bottom-right corner
  ALPHA_MODE(-0.5);                   // left on by the program
  SCREEN_USE(-1);
  VIEWPORT_GET(x, y, w, h);
  EXPECT_EQ((std::array<RtInt, 4>{x, y, w, h}), (std::array<RtInt, 4>{0, 0, kWidth, kHeight}));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ((std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
            (std::array<GLint, 4>{0, 0, kWidth, kHeight}));
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // After leaving, the projection is the window's again: x scaled by 2/320, y by -2/240, with the
  // top-left corner at (-1, 1).
  EXPECT_FLOAT_EQ(projection[0], 2.0f / kWidth);
  EXPECT_FLOAT_EQ(projection[5], -2.0f / kHeight);
  EXPECT_FLOAT_EQ(projection[12], -1.0f);
  EXPECT_FLOAT_EQ(projection[13], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // A 10 x 10 fill at the bottom-right lights exactly the last ten columns and rows, so the
  // window's viewport and projection are back in force.
  RECT_FILL(kWidth - 10, kHeight - 10, 10, 10, kWhite);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{kWidth - 10, kHeight - 10, kWidth - 1, kHeight - 1}));
  glClear(GL_COLOR_BUFFER_BIT);
  SPRITE_DRAW(5, 0, 0);
  // Only the screen's corner was drawn; the rest of the sprite is transparent, so drawing it at
  // (0, 0) lights only 290..299 by 190..199.
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{290, 190, 299, 199})) << "drawn where the screen's corner is";
  ExpectNoGlError();
}

TEST_P(Screens, ShowingTheFrameOrANewSurfaceReturnsToTheWindowWithTheScreenKept) {
  struct Case {
    const char* what;
    void (*returnToWindow)();
  };
  // Both ways of returning to the window are tried: FRAME_SHOW, and a surface reset through
  // SetWindowed. Each pass makes screen 1 again with sprite 8.
  for (Case c : {Case{"FRAME_SHOW", [] { FRAME_SHOW(); }},
                 Case{"a surface reset", [] { ravelin::Runtime().renderer->SetWindowed(); }}}) {
    SCREEN_CREATE(1, 8, 32, 16);
    SCREEN_USE(1);
    RECT_FILL(0, 0, 32, 16, kBlue);
    c.returnToWindow();
    EXPECT_EQ(Renderer().draw.currentTarget, -1) << c.what;
    RtInt x = -1, y = -1, w = -1, h = -1;
    VIEWPORT_GET(x, y, w, h);
    EXPECT_EQ((std::array<RtInt, 4>{x, y, w, h}), (std::array<RtInt, 4>{0, 0, kWidth, kHeight})) << c.what;
    glClear(GL_COLOR_BUFFER_BIT);
    SPRITE_DRAW(8, 10, 10);
    // The 32 x 16 sprite drawn at (10, 10) covers 10..41 by 10..25, so the screen's blue survived
    // the return.
    EXPECT_EQ(BoundingBox(), (std::array<int, 4>{10, 10, 41, 25})) << c.what;
    EXPECT_EQ(PixelAt(20, 20), kBlue) << c.what;
  }
}

TEST_F(ScreenTest, AScreenWithAFramebufferIsDrawnThroughTheFallbackOnceThatIsForced) {
  StartWindow(false);
  DrawPattern();
  const std::vector<RtInt> window = ReadFrame();
  SCREEN_CREATE(2, 5, 16, 16);
  ASSERT_NE(Renderer().screens.Record(2)->framebuffer, 0u);
  // The screen already has a framebuffer, but once forceFallback is set, SCREEN_USE draws on the
  // window. Leaving the screen restores the window, and the sprite still gets the red.
  Renderer().screens.forceFallback = true;
  SCREEN_USE(2);
  EXPECT_FALSE(Renderer().screens.drawingIntoFramebuffer);
  RECT_FILL(0, 0, 16, 16, kRed);
  EXPECT_EQ(PixelAt(8, 8), kRed) << "drawn on the window";
  SCREEN_USE(-1);
  EXPECT_EQ(ReadFrame(), window);
  SPRITE_DRAW(5, 100, 100);
  EXPECT_EQ(PixelAt(115, 115), kRed);
  ExpectNoGlError();
}

TEST_P(Screens, BadScreensSlotsAndSizesChangeNothing) {
  SCREEN_CREATE(0, 5, 16, 16);
  SPRITE_LOAD(WriteBmp(tempDir_ + "/p.bmp", 4, 4, [](int, int) { return kRed; }).c_str(), 7);
  ravelin::Errors().errorCode = 0;
  // Screen numbers 32 and above, or negative ones, are ignored without any error and leave sprite
  // 7 as it was.
  for (int screen : {32, -1, INT_MAX, INT_MIN}) {
    SCREEN_CREATE(screen, 7, 64, 64);
    EXPECT_EQ(Record(7).width, 4) << screen;
    EXPECT_EQ(ravelin::Errors().errorCode, 0) << "a screen that does not exist does nothing";
  }
  struct Case {
    int slot, width, height;
  };
  // A bad sprite slot or size sets error 9 and changes nothing: 0, negative and 100000 sides are
  // refused, and so is 16384 x 16384.
  for (Case c : {Case{-1, 64, 64}, Case{65504, 64, 64}, Case{INT_MAX, 64, 64}, Case{7, 0, 64}, Case{7, 64, -3},
                 Case{7, INT_MIN, 64}, Case{7, 100000, 64}, Case{7, 16384, 16384}}) {
    ravelin::Errors().errorCode = 0;
    SCREEN_CREATE(0, c.slot, c.width, c.height);
    EXPECT_EQ(ravelin::Errors().errorCode, 9) << c.slot << " " << c.width << "x" << c.height;
    EXPECT_EQ(Record(7).width, 4);
    EXPECT_EQ(Renderer().screens.Record(0)->sprite, 5) << "the screen keeps its sprite";
  }
  // Selecting a screen that is out of range or was never made leaves drawing on the window.
  for (int screen : {32, 2, INT_MAX}) {  // 2 was never created
    SCREEN_USE(screen);
    EXPECT_EQ(Renderer().draw.currentTarget, -1) << screen;
  }
  // The failed load empties slot 5, so screen 0 has no picture left and cannot be selected.
  SPRITE_LOAD("missing.png", 5);  // the screen's picture is gone
  SCREEN_USE(0);
  EXPECT_EQ(Renderer().draw.currentTarget, -1);

  // SPRITE_GRAB rejects the same kinds of slot and size with error 9 and leaves sprite 7 as it
  // was.
  for (Case c : {Case{-1, 10, 10}, Case{65504, 10, 10}, Case{7, 0, 10}, Case{7, 10, -1}, Case{7, 100000, 10},
                 Case{7, INT_MIN, INT_MIN}}) {
    ravelin::Errors().errorCode = 0;
    SPRITE_GRAB(c.slot, 0, 0, c.width, c.height);
    EXPECT_EQ(ravelin::Errors().errorCode, 9) << c.slot << " " << c.width << "x" << c.height;
    EXPECT_EQ(Record(7).width, 4);
  }
  ravelin::Errors().errorCode = 0;
  // Extreme coordinates still give a 10 x 10 sprite, with no error and no GL error.
  SPRITE_GRAB(7, INT_MIN, INT_MAX, 10, 10);  // far outside the window: a picture of nothing known
  SPRITE_GRAB(7, INT_MAX, INT_MIN, 10, 10);
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
  EXPECT_EQ(Record(7).width, 10);
  ExpectNoGlError();
}

// Grabbing with the window's alpha, and with the colour key deciding alpha
// (as on a window without alpha bits).
class Grabs : public ScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartWindow(false);
    if (GetParam()) Renderer().grabs.windowAlphaBits = 0;
  }
};

INSTANTIATE_TEST_SUITE_P(BothWays, Grabs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "KeyDecidesAlpha" : "WindowAlpha";
                         });

TEST_P(Grabs, AGrabbedRectangleEqualsTheWindowsPixels) {
  DrawPattern();
  const std::vector<RtInt> window = ReadFrame();
  struct Case {
    int x, y, w, h, texW, texH;
  };
  // Texture sides are padded to powers of two with no less than 32: 50 x 20 gives 64 x 32, 10 x 10
  // gives 32 x 32, 70 gives 128, and the whole 320 x 240 window gives 512 x 256.
  for (Case c : {Case{30, 40, 50, 20, 64, 32}, Case{0, 0, 10, 10, 32, 32}, Case{250, 170, 70, 70, 128, 128},
                 Case{0, 0, kWidth, kHeight, 512, 256}}) {
    SPRITE_GRAB(7, c.x, c.y, c.w, c.h);
    EXPECT_EQ(Record(7).texWidth, c.texW);
    EXPECT_EQ(Record(7).texHeight, c.texH);
    RtInt w = 0, h = 0;
    SPRITE_SIZE(7, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    glClear(GL_COLOR_BUFFER_BIT);
    // The grab is drawn at the bottom-right corner and compared with the rectangle it came from;
    // the pattern is then drawn again so the next grab sees the original window.
    SPRITE_DRAW(7, kWidth - c.w, kHeight - c.h);
    EXPECT_EQ(Region(ReadFrame(), kWidth - c.w, kHeight - c.h, c.w, c.h), Region(window, c.x, c.y, c.w, c.h))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
    SPRITE_DRAW(900, 0, 0);
  }
  ExpectNoGlError();
}

TEST_P(Grabs, KeyColouredPixelsGrabTransparentAndTheProbeLeavesTheWindowAlone) {
  RECT_FILL(0, 0, 40, 40, kRed);
  RECT_FILL(10, 10, 5, 5, kKey);
  const std::vector<RtInt> window = ReadFrame();
  SPRITE_GRAB(7, 0, 0, 40, 40);
  EXPECT_EQ(ReadFrame(), window) << "the key probe puts its pixel back";
  RECT_FILL(0, 0, kWidth, kHeight, kWhite);
  SPRITE_DRAW(7, 100, 100);
  // (112, 112) is inside the key square that was grabbed at 10..14, so the white beneath shows;
  // (105, 105) is still red.
  EXPECT_EQ(PixelAt(112, 112), kWhite);
  EXPECT_EQ(PixelAt(105, 105), kRed);
}

TEST_F(ScreenTest, TheBackgroundGrabIsDrawnBehindTheNextFrame) {
  StartWindow(false);
  DrawPattern();
  const std::vector<RtInt> window = ReadFrame();
  BACKGROUND_GRAB();
  // A grab of the whole window uses 512-pixel tiles, and the next FRAME_SHOW starts the frame with
  // the grabbed picture.
  EXPECT_EQ(Renderer().draw.background.tileSize, 512);
  FRAME_SHOW();
  EXPECT_EQ(ReadFrame(), window);
  RECT_FILL(0, 0, 10, 10, kRed);
  // The second grab sees the red square and replaces what the frame after it starts with.
  BACKGROUND_GRAB();  // tiles of the same size are reused
  FRAME_SHOW();
  EXPECT_EQ(PixelAt(5, 5), kRed);
  EXPECT_EQ(PixelAt(15, 15), window[15 * kWidth + 15]);
  ExpectNoGlError();
}

TEST_F(ScreenTest, SavedPicturesLoadBackAsTheWindow) {
  StartWindow(false);
  DrawPattern();
  RECT_FILL(200, 100, 3, 2, kKey);
  const std::vector<RtInt> window = ReadFrame();
  const std::string ppm = WriteFramePpm(window);
  // Names ending in .png, in any case, are saved as PNG; "shot" and "png" have no .png ending and
  // are saved as BMP.
  for (const char* name : {"shot.bmp", "shot.PNG", "shot.Png", "shot", "png"}) {
    const std::string path = tempDir_ + "/" + name;
    const std::string_view label = name;
    // Error 3 is set beforehand, so a successful save is seen to clear it to 0.
    ravelin::Errors().errorCode = 3;
    ASSERT_EQ(SCREEN_SAVE(path.c_str()), 1) << name;
    EXPECT_EQ(ravelin::Errors().errorCode, 0);
    const std::string bytes = ravelin::testing::ReadFile(path);
    const bool png = label == "shot.PNG" || label == "shot.Png";
    EXPECT_EQ(png ? bytes.substr(1, 3) : bytes.substr(0, 2), png ? "PNG" : "BM") << name;

    int code = -1;
    // ImageMagick's AE metric counts the pixels that differ from the window's PPM with alpha
    // ignored, and it must print 0.
    std::string differing = RunCommand("compare -metric AE -alpha off '" + path + "' '" + ppm + "' null: 2>&1", &code);
    EXPECT_EQ(differing, "0") << name << ": pixels differing from the window";

    SPRITE_LOAD(path.c_str(), 10);
    RECT_FILL(0, 0, kWidth, kHeight, kWhite);
    SPRITE_DRAW(10, 0, 0);
    std::vector<RtInt> loaded = ReadFrame();
    // The key rectangle at 200..202 by 100..101 loads transparent, so white shows there. Those
    // pixels are set back to kKey before the whole frame is compared.
    for (int y = 100; y < 102; ++y) {
      for (int x = 200; x < 203; ++x) {
        EXPECT_EQ(loaded[static_cast<std::size_t>(y) * kWidth + x], kWhite) << name << ": the key loads transparent";
        loaded[static_cast<std::size_t>(y) * kWidth + x] = kKey;
      }
    }
    EXPECT_EQ(loaded, window) << name;
    // The pattern and the key rectangle are drawn again so every name saves the same window.
    SPRITE_DRAW(900, 0, 0);
    RECT_FILL(200, 100, 3, 2, kKey);
  }
  ExpectNoGlError();
}

TEST_F(ScreenTest, SavedSpritesHoldTheirPictureInPaddedRows) {
  StartWindow(false);
  RECT_FILL(0, 0, 5, 3, kGreen);
  PIXEL_DRAW(0, 0, kRed);
  PIXEL_DRAW(4, 2, kBlue);
  SPRITE_GRAB(7, 0, 0, 5, 3);
  const std::string path = tempDir_ + "/five.bmp";
  ASSERT_EQ(SPRITE_SAVE(7, path.c_str()), 1);
  const std::string bytes = ravelin::testing::ReadFile(path);
  // A 5 x 3 sprite has 15-byte rows, padded to 16, after a 54-byte header.
  ASSERT_EQ(bytes.size(), 54u + 16 * 3) << "rows of 15 bytes padded to 16";
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                      static_cast<unsigned char>(bytes[at + 3]) << 24);
  };
  EXPECT_EQ(u32(2), bytes.size());
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(18), 5u);
  EXPECT_EQ(u32(22), 3u) << "positive height: rows bottom-up";
  // Bottom row first: its last pixel is blue; the top row's first is red.
  EXPECT_EQ(bytes.substr(54 + 12, 3), std::string("\xFF\x00\x00", 3));
  EXPECT_EQ(bytes.substr(54 + 32, 3), std::string("\x00\x00\xFF", 3));
  EXPECT_EQ(bytes.substr(54 + 35, 1), std::string("\x00", 1)) << "padding";

  // Screen 0's 20 x 10 picture, filled blue, is saved from sprite 5 as a PNG and loads back at its
  // own size.
  SCREEN_CREATE(0, 5, 20, 10);
  SCREEN_USE(0);
  RECT_FILL(0, 0, 20, 10, kBlue);
  SCREEN_USE(-1);
  const std::string png = tempDir_ + "/screen.png";
  ASSERT_EQ(SPRITE_SAVE(5, png.c_str()), 1);
  SPRITE_LOAD(png.c_str(), 11);
  EXPECT_EQ(Record(11).width, 20);
  EXPECT_EQ(Record(11).height, 10);
  SPRITE_DRAW(11, 50, 50);
  EXPECT_EQ(PixelAt(69, 59), kBlue);
}

TEST_F(ScreenTest, AProgramsOwnKeyColourIsSavedAsItselfAndLoadsBackTransparent) {
  StartWindow(false);
  // With green as the key, the default key colour becomes an ordinary opaque colour.
  TRANSPARENCY_SET(kGreen);
  RECT_FILL(0, 0, kWidth, kHeight, kRed);
  RECT_FILL(0, 0, 4, 4, kGreen);
  RECT_FILL(4, 0, 4, 4, kKey);  // the default key is an ordinary colour now
  const std::string path = tempDir_ + "/green.bmp";
  ASSERT_EQ(SCREEN_SAVE(path.c_str()), 1);
  const std::string bytes = ravelin::testing::ReadFile(path);
  // A 320-pixel row is 960 bytes, already a multiple of 4, and the window's top row is the last
  // row in the file.
  const std::size_t topRow = 54 + static_cast<std::size_t>(kWidth) * 3 * (kHeight - 1);
  EXPECT_EQ(bytes.substr(topRow, 3), std::string("\x00\xFF\x00", 3));
  // The old default key is written as its own colour, and only green loads back transparent: white
  // shows at (1, 1), and kKey stays at (5, 1).
  EXPECT_EQ(bytes.substr(topRow + 12, 3), std::string("\x80\x00\xFF", 3));
  SPRITE_LOAD(path.c_str(), 10);
  RECT_FILL(0, 0, kWidth, kHeight, kWhite);
  SPRITE_DRAW(10, 0, 0);
  EXPECT_EQ(PixelAt(1, 1), kWhite);
  EXPECT_EQ(PixelAt(5, 1), kKey);
}

TEST_P(Screens, MakingTheSelectedScreenAgainLeavesItFirst) {
  DrawPattern();
  const std::vector<RtInt> window = ReadFrame();
  SCREEN_CREATE(0, 5, 64, 64);
  SCREEN_USE(0);
  RECT_FILL(0, 0, 64, 64, kRed);
  // Making the selected screen again first leaves it, so the window gets its picture back, and the
  // sprite is rebuilt at 32 x 8.
  SCREEN_CREATE(0, 5, 32, 8);
  EXPECT_EQ(Renderer().draw.currentTarget, -1);
  EXPECT_EQ(ReadFrame(), window);
  EXPECT_EQ(Record(5).width, 32);
  EXPECT_EQ(Record(5).texHeight, 8);
  SCREEN_USE(0);
  RECT_FILL(0, 0, 4, 4, kBlue);
  SCREEN_USE(-1);
  RECT_FILL(0, 0, kWidth, kHeight, kWhite);
  SPRITE_DRAW(5, 0, 0);
  // Only the 4 x 4 blue square drawn after the remake differs from white; the red drawn before it
  // is gone.
  EXPECT_EQ(BoundingBox(kWhite), (std::array<int, 4>{0, 0, 3, 3})) << "the new picture starts empty";
  ExpectNoGlError();
}

// Screen 31 is the highest one the tests use. It is shut down while selected, and everything it
// made must be released.
TEST_P(Screens, ShuttingDownWhileAScreenIsSelectedReleasesIt) {
  SCREEN_CREATE(31, 5, 64, 64);
  SCREEN_USE(31);
  RECT_FILL(0, 0, 10, 10, kRed);
  ravelin::Renderer2D& layer = Renderer();
  const GLuint texture = Record(5).texture;
  const GLuint framebuffer = layer.screens.Record(31)->framebuffer;
  // A screen drawn on the window keeps the window area it covers in a sprite.
  const GLuint windowBackup = fallback() ? Record(ravelin::kWindowBackupSlot).texture : 0;
  ASSERT_NE(texture, 0u);
  ASSERT_EQ(framebuffer != 0, !fallback());
  ASSERT_EQ(windowBackup != 0, fallback());

  // What shutting down does to the 2D layer, while the context still lives to
  // tell what is left; the fixture's shutdown then does the rest once more.
  layer.ContextClosing();
  EXPECT_EQ(glIsTexture(texture), GL_FALSE) << "the screen's picture";
  if (windowBackup != 0) {
    EXPECT_EQ(glIsTexture(windowBackup), GL_FALSE) << "the window area it kept";
  }
  if (framebuffer != 0) {
    // glIsFramebufferEXT is looked up through the platform's GlProcAddress to check that the
    // framebuffer name was deleted.
    const auto isFramebuffer =
        reinterpret_cast<PFNGLISFRAMEBUFFEREXTPROC>(ravelin::platform::GlProcAddress("glIsFramebufferEXT"));
    ASSERT_NE(isFramebuffer, nullptr);
    EXPECT_EQ(isFramebuffer(framebuffer), GL_FALSE);
  }
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0) << "drawing goes to the window again";
  EXPECT_EQ(layer.draw.currentTarget, -1);
  EXPECT_FALSE(layer.screens.drawingIntoFramebuffer);
  EXPECT_EQ(layer.screens.Record(31)->sprite, -1) << "the screen is no longer made";
  EXPECT_EQ(layer.screens.Record(31)->framebuffer, 0u);
  EXPECT_TRUE(layer.sprites.Record(5)->Empty());
  ExpectNoGlError();
}

TEST_F(ScreenTest, SavesThatCannotBeWrittenFailWithErrorThree) {
  StartWindow(false);
  std::string memoryName = ravelin::files::MemoryFileName(4, 1);
  // Each of these must fail with return 0 and error 3: a path in a folder that does not exist,
  // with either extension, an empty name, a directory, and a memory file name.
  for (const std::string& name : {tempDir_ + "/no/such/folder/x.bmp", tempDir_ + "/no/such/folder/x.png",
                                 std::string(""), tempDir_, memoryName}) {
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(SCREEN_SAVE(name.c_str()), 0) << name;
    EXPECT_EQ(ravelin::Errors().errorCode, 3) << name;
  }
  ravelin::Errors().errorCode = 0;
  EXPECT_EQ(SPRITE_SAVE(12, (tempDir_ + "/empty.bmp").c_str()), 0) << "an empty slot";
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
  // Out-of-range slots return 0; the error code is not checked for them.
  for (int slot : {-1, 65536, INT_MIN}) EXPECT_EQ(SPRITE_SAVE(slot, (tempDir_ + "/x.bmp").c_str()), 0);
}

TEST_F(ScreenTest, FramebufferEntryPointsAreReportedAndFoundOnMesa) {
  StartWindow(false);
  // The report holds 11 lines, one per framebuffer entry point. Names are padded to 35 columns
  // before the status, and a longer name is printed whole.
  const std::vector<std::string> lines = ravelin::FramebufferEntryReport();
  ASSERT_EQ(lines.size(), 11u);
  const std::string first = "glBindRenderbufferEXT", last = "glGetFramebufferAttachmentParameterivEXT";
  EXPECT_EQ(lines[0], "ext: " + first + std::string(35 - first.size(), ' ') + "   [  OK]");
  EXPECT_EQ(lines[10], "ext: " + last + "   [  OK]") << "names longer than the column are not cut";
  EXPECT_NE(ravelin::GlExtensions().glGenFramebuffersEXT, nullptr);
  EXPECT_TRUE(Renderer().screens.FramebuffersUsable());
}

}  // namespace
