// A window picture grabbed into a background set and drawn back: the same
// pixels, whatever part of the tile the window leaves unused.
#include "gfx2d/gfx2d_access.h"
#include "gfx2d/window_grab.h"
#include "support/runtime_fixture.h"

namespace {

class BackgroundGrab : public RuntimeTest {};

TEST_F(BackgroundGrab, DrawingAGrabbedSetGivesTheWindowBackPixelForPixel) {
  struct Case {
    int width, height;
  };
  // Tiles are square: a window taller than wide, wider than tall, and one whose sides are powers of two.
  for (const Case c : {Case{200, 150}, Case{90, 260}, Case{128, 128}}) {
    Start(60, false, c.width, c.height);
    ravelin::Renderer2D* drawing = ravelin::DrawingRenderer();
    ASSERT_NE(drawing, nullptr);
    for (int y = 0; y < c.height; y += 10) {
      for (int x = 0; x < c.width; x += 10) RECT_FILL(x, y, 10, 10, x + (y % 256) * 256 + ((x * y) & 255) * 65536);
    }
    PIXEL_DRAW(0, 0, 0xFFFFFF);                     // the corners, where an off-by-one shows
    PIXEL_DRAW(c.width - 1, c.height - 1, 0x00FF00);
    const std::vector<RtInt> picture = ReadFrame();

    ravelin::BackgroundSet set;
    ravelin::GrabIntoBackground(*drawing, set);
    EXPECT_EQ(set.columns, 1);
    EXPECT_EQ(set.rows, 1);
    RECT_FILL(0, 0, c.width, c.height, 0x123456);
    ASSERT_NE(ReadFrame(), picture);
    drawing->DrawBackground(set);
    EXPECT_EQ(ReadFrame(), picture) << c.width << " x " << c.height;

    // Grabbed again into the same set: its tiles are reused, and it shows the new picture.
    const GLuint tile = set.tiles[0];
    RECT_FILL(5, 5, 20, 20, 0x0000FF);
    const std::vector<RtInt> changed = ReadFrame();
    ravelin::GrabIntoBackground(*drawing, set);
    EXPECT_EQ(set.tiles[0], tile);
    RECT_FILL(0, 0, c.width, c.height, 0);
    drawing->DrawBackground(set);
    EXPECT_EQ(ReadFrame(), changed) << c.width << " x " << c.height;
    drawing->FreeBackground(set);
    EXPECT_FALSE(set.Loaded());
    APP_SHUTDOWN();
    started_ = false;
  }
}

}  // namespace
