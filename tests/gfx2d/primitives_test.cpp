#include "gfx2d/gfx2d_access.h"
#include "frame/runtime_state.h"
#include "picture_files.h"
#include "support/runtime_fixture.h"
#include "colours.h"

namespace {


class Primitives : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 320, 240);
  }
};

TEST_F(Primitives, RectanglesLinesAndPixelsLightExactlyTheirPixels) {
  RECT_FILL(10, 10, -5, 3, kRed);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{6, 10, 10, 12}));
  glClear(GL_COLOR_BUFFER_BIT);
  LINE_DRAW(40, 30, 40, 30, kRed);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{40, 30, 40, 30}));
  glClear(GL_COLOR_BUFFER_BIT);
  LINE_DRAW(5, 7, 25, 7, kRed);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{5, 7, 25, 7})) << "both end points included";
  glClear(GL_COLOR_BUFFER_BIT);
  PIXEL_DRAW(319, 239, kWhite);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{319, 239, 319, 239}));
}

TEST_F(Primitives, PixelGetReadsTheFrameBeingDrawn) {
  RECT_FILL(0, 0, 10, 10, 255);
  EXPECT_EQ(PIXEL_GET(5, 5), 255);
  EXPECT_EQ(PIXEL_GET(10, 10), 0);
  RECT_FILL(100, 50, 1, 1, 0x123456);
  EXPECT_EQ(PIXEL_GET(100, 50), 0x123456);
}

TEST_F(Primitives, AlphaModesBlendAndTheKeyColourIsInvisible) {
  RECT_FILL(0, 0, 50, 50, kWhite);
  ALPHA_MODE(-0.5);  // translucent
  RECT_FILL(0, 0, 10, 10, kRed);
  RtInt blended = PIXEL_GET(5, 5);
  EXPECT_EQ(blended & 0xFF, 255);
  EXPECT_NEAR(blended >> 8 & 0xFF, 128, 1);
  EXPECT_NEAR(blended >> 16 & 0xFF, 128, 1);
  RECT_FILL(20, 20, 10, 10, kKey);
  EXPECT_EQ(PIXEL_GET(25, 25), kWhite) << "the key colour draws with alpha 0";

  ALPHA_MODE(2.0);  // additive, capped to full strength
  RECT_FILL(60, 60, 10, 10, 0x000040);
  RECT_FILL(60, 60, 10, 10, 0x000040);
  EXPECT_EQ(PIXEL_GET(65, 65), 0x000080);
}

TEST_F(Primitives, ViewportResetsBlendingAndSmoothingAndZeroMeansWholeWindow) {
  ALPHA_MODE(-0.5);
  SMOOTHING_SET(0);
  VIEWPORT(0, 0, 0, 0);
  RtInt x = -1, y = -1, w = -1, h = -1;
  VIEWPORT_GET(x, y, w, h);
  EXPECT_EQ((std::array<RtInt, 4>{x, y, w, h}), (std::array<RtInt, 4>{0, 0, 320, 240}));
  ravelin::Renderer2D& r = *ravelin::DrawingRenderer();
  EXPECT_TRUE(r.sprites.smoothing);
  EXPECT_EQ(r.draw.globalAlpha, 1.0f);
  RECT_FILL(0, 0, 10, 10, kWhite);
  RECT_FILL(0, 0, 10, 10, kRed);
  EXPECT_EQ(PIXEL_GET(5, 5), kRed) << "opaque again";
}

TEST_F(Primitives, ViewportCoordinatesCountFromItsTopLeft) {
  VIEWPORT(100, 50, 40, 30);
  RECT_FILL(0, 0, 5, 5, kRed);
  RECT_FILL(35, 25, 20, 20, kWhite);  // clipped at the viewport's edge
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{100, 50, 139, 79}));
  EXPECT_EQ(PixelAt(100, 50), kRed);
  RtNumber sw = 0, sh = 0;
  SCREEN_SIZE(sw, sh);
  EXPECT_EQ(sw, 320.0);
  EXPECT_EQ(sh, 240.0);
}

// A frame where nothing is drawn keeps the state its start set up, so every
// way an earlier frame can change GL state must still leave the next drawing
// frame on the whole window, opaque and in 2D.
TEST_F(Primitives, AFrameAfterIdleFramesStartsInTheWholeWindowWhateverCameBefore) {
  struct Case {
    const char* name;
    void (*drawingFrame)();  // commands in the first frame
    void (*idleFrame)();     // no command at all in the second
  };
  const Case cases[] = {
      {"nothing", [] {}, [] {}},
      {"a viewport and translucency", [] { VIEWPORT(100, 50, 40, 30); ALPHA_MODE(-0.5); }, [] {}},
      {"a 3D view left open", [] { VIEW3D_BEGIN(1.0, 100.0, 60.0); }, [] {}},
      {"the program's own GL once a texture name was handed out",
       [] { SPRITE_TEXTURE_ID(0); },
       [] {
         glViewport(0, 0, 8, 8);
         glEnable(GL_BLEND);
         glBlendFunc(GL_ZERO, GL_ONE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.drawingFrame();
    FRAME_SHOW();
    c.idleFrame();
    FRAME_SHOW();
    FRAME_SHOW();
    RECT_FILL(0, 0, 5, 5, kWhite);
    RECT_FILL(0, 0, 5, 5, kRed);
    EXPECT_EQ(BoundingBox(), (std::array<int, 4>{0, 0, 4, 4}));
    EXPECT_EQ(PixelAt(2, 2), kRed);
    FRAME_SHOW();
  }
}

// Wide enough for two 512-pixel background tiles side by side.
class Background : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 640, 120);
  }
};

TEST_F(Background, TilesEdgeToEdgeAndFailsToAClearScreen) {
  // 600 x 40: two 512-pixel tiles side by side.
  std::string picture = ravelin::testing::WriteBmp(tempDir_ + "/bg.bmp", 600, 40,
                                                   [](int x, int) { return x < 511 ? kRed : (x == 511 ? kWhite : 0x00FF00); });
  BACKGROUND_LOAD(picture.c_str());
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
  EXPECT_EQ(PixelAt(0, 0), kRed);
  EXPECT_EQ(PixelAt(511, 39), kWhite);
  EXPECT_EQ(PixelAt(512, 0), 0x00FF00);
  EXPECT_EQ(PixelAt(599, 39), 0x00FF00);
  EXPECT_EQ(PixelAt(602, 0), 0) << "the picture ends; the rest of its tile is empty";
  ravelin::Renderer2D& r = *ravelin::DrawingRenderer();
  EXPECT_EQ(r.draw.background.columns, 2);
  EXPECT_EQ(r.draw.background.rows, 1);

  FRAME_SHOW();  // the next frame starts with the background drawn again
  EXPECT_EQ(PixelAt(10, 10), kRed);
  EXPECT_EQ(PixelAt(10, 100), 0);
  FRAME_SHOW();
  EXPECT_EQ(PixelAt(10, 10), kRed) << "after a frame where nothing was drawn too";

  BACKGROUND_LOAD((tempDir_ + "/missing.png").c_str());
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
  EXPECT_FALSE(r.draw.background.Loaded());
  EXPECT_EQ(BoundingBox()[2], -1) << "a cleared screen";
}

}  // namespace
