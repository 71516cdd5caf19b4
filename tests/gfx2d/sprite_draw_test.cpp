/*
 * Exercises the sprite commands end to end on a started runtime. Each test writes small BMP
 * pictures into the fixture's temporary directory and loads them into numbered sprite slots. It
 * then draws or collision-tests them and checks the slot record, the error code, or the
 * framebuffer through BoundingBox and PixelAt. Every test begins from the fixture's SetUp with
 * nearest filtering, so pixel checks see exact texels. Loading into a used slot replaces its
 * picture, which lets the case loops reuse one slot.
 */
#include "files/memory_file_name.h"
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"
#include "picture_files.h"
#include "support/runtime_fixture.h"
#include "colours.h"

namespace {

using ravelin::testing::WriteBmp;


// Fixture shared by every test below; SetUp must run RuntimeTest::SetUp before Start so the base
// fixture is ready first.
class Sprites : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 320, 240);
    SMOOTHING_SET(0);  // exact texels: nearest filtering
  }
  // Writes a one-colour w x h BMP under the temporary directory and returns its path; reusing a
  // name overwrites the file, which the tests rely on being harmless because each load has already
  // read the earlier picture.
  std::string Solid(const std::string& name, int w, int h, RtInt colour) {
    return WriteBmp(tempDir_ + "/" + name, w, h, [=](int, int) { return colour; });
  }
  // The record pointer is dereferenced as is, so callers pass only a slot that holds a loaded
  // picture.
  const ravelin::SpriteRecord& Record(int slot) { return *ravelin::DrawingRenderer()->sprites.Record(slot); }
};

TEST_F(Sprites, TexturesArePowersOfTwoOfAtLeastTwo) {
  struct Case {
    int w, h, texW, texH;
  };
  // Each side rounds up on its own to a power of two no smaller than 2: 1 x 1 gives 2 x 2, 300 x
  // 200 gives 512 x 256, and 3 x 130 gives 4 x 256.
  for (Case c : {Case{1, 1, 2, 2}, Case{300, 200, 512, 256}, Case{256, 256, 256, 256}, Case{3, 130, 4, 256}}) {
    SPRITE_LOAD(Solid("p.bmp", c.w, c.h, kBlue).c_str(), 7);
    EXPECT_EQ(Record(7).texWidth, c.texW) << c.w;
    EXPECT_EQ(Record(7).texHeight, c.texH) << c.h;
    RtInt w = 0, h = 0;
    // SPRITE_SIZE reports the picture's own size, not the padded texture's.
    SPRITE_SIZE(7, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_NE(SPRITE_TEXTURE_ID(7), 0);
  }
}

TEST_F(Sprites, FailedLoadsLeaveTheSlotEmptyWithErrorThree) {
  std::string picture = Solid("p.bmp", 4, 4, kBlue);
  // An empty table reports slot 0 as the lowest free slot.
  EXPECT_EQ(SPRITE_FREE_SLOT(), 0);
  SPRITE_LOAD(picture.c_str(), 0);
  SPRITE_LOAD(picture.c_str(), 1);
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
  EXPECT_EQ(SPRITE_FREE_SLOT(), 2);
  std::string garbage = tempDir_ + "/garbage.png";
  std::FILE* f = std::fopen(garbage.c_str(), "wb");
  // The opening bytes claim PNG but the rest is no picture, so decoding, not opening, fails.
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  // A missing file and an undecodable one must both give error 3 and leave slot 0 empty: zero size
  // and texture id 0.
  for (const std::string& bad : {tempDir_ + "/missing.png", garbage}) {
    SPRITE_LOAD(bad.c_str(), 0);
    EXPECT_EQ(ravelin::Errors().errorCode, 3) << bad;
    RtNumber w = -1, h = -1;
    SPRITE_SIZE(0, w, h);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(SPRITE_TEXTURE_ID(0), 0);
  }
  // Slot 0 was emptied by the failed loads, so it is free again even though slot 1 still holds a
  // picture.
  EXPECT_EQ(SPRITE_FREE_SLOT(), 0);
  // Slots outside the sprite range are refused, never written.
  SPRITE_LOAD(picture.c_str(), -1);
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
  SPRITE_LOAD(picture.c_str(), 70000);
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
}

// The table keeps its slots in pages made on first use: slots on either side
// of a page's edge and far into the table hold their own pictures, a slot on a
// page never made reads empty, and the free slot is found across pages.
TEST_F(Sprites, SlotsOnEveryPageHoldTheirOwnPictures) {
  const std::string small = Solid("s.bmp", 2, 2, kBlue);
  for (int slot = 0; slot < 256; ++slot) SPRITE_LOAD(small.c_str(), slot);
  EXPECT_EQ(SPRITE_FREE_SLOT(), 256);  // the first slot of a page never made
  struct Case {
    int slot, w, h;
  };
  // Slots 255 and 256 straddle a page edge; 40000 and 65503 sit on pages far into the table.
  const Case cases[] = {{255, 3, 5}, {256, 7, 2}, {40000, 4, 4}, {65503, 6, 1}};
  for (const Case& c : cases) SPRITE_LOAD(Solid("p.bmp", c.w, c.h, kRed).c_str(), c.slot);
  for (const Case& c : cases) {
    RtInt w = 0, h = 0;
    SPRITE_SIZE(c.slot, w, h);
    EXPECT_EQ(w, c.w) << c.slot;
    EXPECT_EQ(h, c.h) << c.slot;
  }
  RtInt w = -1, h = -1;
  // Slot 30000 lies on a page nothing was loaded into.
  SPRITE_SIZE(30000, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(SPRITE_TEXTURE_ID(30000), 0);
  // Slot 256 now holds a picture, so the lowest empty slot moves to 257.
  EXPECT_EQ(SPRITE_FREE_SLOT(), 257);
  // Pixel-exact collision reads each slot's alpha mask, one on each page.
  EXPECT_NE(SPRITE_COLLISION(255, 10, 10, 256, 12, 14), 0);
  EXPECT_EQ(SPRITE_COLLISION(255, 10, 10, 256, 20, 14), 0);
  SPRITE_LOAD((tempDir_ + "/missing.bmp").c_str(), 100);  // a failed load empties the slot
  // Slots 0..99 are all loaded, so the emptied slot 100 is the lowest free one.
  EXPECT_EQ(SPRITE_FREE_SLOT(), 100);
}

TEST_F(Sprites, PicturesLoadFromMemoryFiles) {
  std::vector<std::uint8_t> bytes = ravelin::testing::Bytes(Solid("m.bmp", 5, 3, kBlue));
  auto size = static_cast<std::uint32_t>(bytes.size());
  ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(std::move(bytes));
  // The returned name stands for the registered block and is passed to SPRITE_LOAD like a file
  // path.
  std::string name = ravelin::files::MemoryFileName(size, id);
  SPRITE_LOAD(name.c_str(), 3);
  RtInt w = 0, h = 0;
  SPRITE_SIZE(3, w, h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  ravelin::files::ReleaseMemoryBlock(id);
  SPRITE_LOAD(name.c_str(), 3);
  EXPECT_EQ(ravelin::Errors().errorCode, 3) << "a released block is a missing file";
}

TEST_F(Sprites, DrawCoversExactlyThePictureRectangle) {
  SPRITE_LOAD(Solid("p.bmp", 100, 50, kBlue).c_str(), 0);
  SPRITE_DRAW(0, 10, 20);
  // The box is inclusive: 100 wide from x 10 ends at 109, 50 tall from y 20 ends at 69.
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{10, 20, 109, 69}));
  EXPECT_EQ(PixelAt(10, 20), kBlue);
  EXPECT_EQ(PixelAt(109, 69), kBlue);
}

TEST_F(Sprites, StretchWithNegativeSizesMirrors) {
  // Left half red, right half green.
  SPRITE_LOAD(WriteBmp(tempDir_ + "/halves.bmp", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; }).c_str(), 0);
  // A width of -100 from x 150 spans x 50..149 with the picture mirrored, so the green right half
  // lands on the left.
  SPRITE_STRETCH(0, 150, 10, -100, 50);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{50, 10, 149, 59}));
  EXPECT_EQ(PixelAt(55, 30), kGreen) << "mirrored left to right";
  EXPECT_EQ(PixelAt(145, 30), kRed);

  VIEWPORT(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  SMOOTHING_SET(0);
  // Top half blue, bottom half white, turned by 180 degrees.
  SPRITE_LOAD(WriteBmp(tempDir_ + "/tb.bmp", 20, 10, [](int, int y) { return y < 5 ? kBlue : kWhite; }).c_str(), 1);
  // Both sizes negative span x 20..119 and y 10..109; mirroring both ways equals a half turn, so
  // blue ends at the bottom.
  SPRITE_STRETCH(1, 120, 110, -100, -100);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{20, 10, 119, 109}));
  EXPECT_EQ(PixelAt(25, 15), kWhite);
  EXPECT_EQ(PixelAt(25, 105), kBlue);
}

TEST_F(Sprites, ZoomScalesAboutTheCentre) {
  SPRITE_LOAD(Solid("p.bmp", 64, 64, kBlue).c_str(), 0);
  // The 64 x 64 picture drawn at (100, 100) has its centre at (132, 132); doubled, it spans 128
  // pixels, 132 - 64 = 68 to 195.
  SPRITE_ZOOM(0, 100, 100, 2.0, 2.0);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{68, 68, 195, 195}));
}

TEST_F(Sprites, RotationTurnsCounterClockwiseAboutTheRoundedDownCentre) {
  // 41 x 21 picture, red in its top-left corner: the centre (20, 10) is rounded down.
  SPRITE_LOAD(WriteBmp(tempDir_ + "/r.bmp", 41, 21, [](int x, int y) { return x < 5 && y < 5 ? kRed : kBlue; }).c_str(), 0);
  SPRITE_DRAW_ROTATED(0, 100, 100, 90.0);
  std::array<int, 4> box = BoundingBox();
  // A quarter turn about (120, 110): 21 wide and 41 tall around that point.
  EXPECT_EQ(box[2] - box[0] + 1, 21);
  EXPECT_EQ(box[3] - box[1] + 1, 41);
  // Averaging the box edges gives its centre; one pixel of slack allows for rounding.
  EXPECT_NEAR((box[0] + box[2] + 1) / 2.0, 120.0, 1.0);
  EXPECT_NEAR((box[1] + box[3] + 1) / 2.0, 110.0, 1.0);
  // Counter-clockwise on screen: the top-left corner ends at the bottom-left.
  EXPECT_EQ(PixelAt(box[0] + 1, box[3] - 1), kRed);
  EXPECT_EQ(PixelAt(box[0] + 1, box[1] + 1), kBlue);
}

TEST_F(Sprites, AnimationFramesReadLeftToRightTopToBottom) {
  // 256 x 128 strip of 64 x 64 frames, each frame its own colour.
  auto colourOf = [](int column, int row) { return 0x100000 * (row + 1) + 0x20 * (column + 1); };
  SPRITE_LOAD_ANIM(WriteBmp(tempDir_ + "/anim.bmp", 256, 128, [&](int x, int y) { return colourOf(x / 64, y / 64); }).c_str(),
                   0, 64, 64);
  // 256 / 64 gives four frames per row, so frame 5 is row 1, column 1; one 64 x 64 frame drawn at
  // (10, 10) ends at 73.
  ANIM_DRAW(0, 5, 10, 10);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{10, 10, 73, 73}));
  EXPECT_EQ(PixelAt(40, 40), colourOf(1, 1)) << "frame 5 is column 1 of row 1";

  glClear(GL_COLOR_BUFFER_BIT);
  SPRITE_LOAD(Solid("plain.bmp", 64, 64, kBlue).c_str(), 1);
  ANIM_DRAW(1, 0, 10, 10);
  // A picture loaded with SPRITE_LOAD has no frame size; an x of -1 in the box means nothing was
  // drawn.
  EXPECT_EQ(BoundingBox()[2], -1) << "no frame size: nothing is drawn";
}

TEST_F(Sprites, PolyVertexInTheKeyColourVanishes) {
  POLY_BEGIN(-1, 0);
  POLY_VERTEX(10, 10, 0, 0, kRed);
  POLY_VERTEX(10, 60, 0, 0, kRed);
  POLY_VERTEX(60, 60, 0, 0, kRed);
  POLY_END();
  // (20, 50) lies inside the triangle (10,10), (10,60), (60,60).
  EXPECT_EQ(PixelAt(20, 50), kRed);

  glClear(GL_COLOR_BUFFER_BIT);
  POLY_BEGIN(-1, 0);
  // Same triangle, every vertex in the key colour.
  for (auto [x, y] : {std::pair{10, 10}, {10, 60}, {60, 60}}) POLY_VERTEX(x, y, 0, 0, 0x8000FF);
  POLY_END();
  EXPECT_EQ(BoundingBox()[2], -1) << "the alpha test removes key-coloured vertices";
}

TEST_F(Sprites, CollisionNeedsOpaquePixelsOfBoth) {
  SPRITE_LOAD(Solid("a.bmp", 10, 10, kBlue).c_str(), 0);
  // Left half keyed out (transparent), right half opaque.
  SPRITE_LOAD(WriteBmp(tempDir_ + "/half.bmp", 10, 10, [](int x, int) { return x < 5 ? 0x8000FF : kGreen; }).c_str(), 1);
  struct Case {
    int x2, y2;
    RtInt hit;
    const char* what;
  };
  // Sprite 0 covers x 0..9; sprite 1's opaque half covers x2 + 5 .. x2 + 9, so x2 = 4 overlaps at
  // column 9 and x2 = 5 puts only the transparent half over sprite 0.
  const Case cases[] = {
      {-5, 3, 1, "the opaque half over the other sprite"},
      {10, 0, 0, "touching along an edge"},
      {5, 0, 0, "only the transparent half over the other sprite"},
      {4, 0, 1, "one column of the opaque half over it"},
      {50, 50, 0, "apart"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SPRITE_COLLISION(0, 0, 0, 1, c.x2, c.y2), c.hit) << c.what;
  }
  // Slot 99 was never loaded.
  EXPECT_EQ(SPRITE_COLLISION(0, 0, 0, 99, 0, 0), 0) << "an empty slot never collides";
}

TEST_F(Sprites, AnimationFramesStretchRotateAndCollideByFrame) {
  // Two 32 x 32 frames side by side: frame 0 opaque red, frame 1 keyed out.
  SPRITE_LOAD_ANIM(WriteBmp(tempDir_ + "/two.bmp", 64, 32, [](int x, int) { return x < 32 ? kRed : 0x8000FF; }).c_str(),
                   0, 32, 32);
  // Frame 0 stretched to 64 x 16 from (10, 10) spans about x 10..73 and y 10..25.
  ANIM_STRETCH(0, 0, 10, 10, 64, 16);
  std::array<int, 4> box = BoundingBox();
  EXPECT_EQ(box[0], 10);
  EXPECT_EQ(box[1], 10);
  EXPECT_NEAR(box[2], 73, 1);
  EXPECT_NEAR(box[3], 25, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ANIM_ROTOZOOM(0, 0, 100, 100, 90.0, 2.0);  // 64 x 64 about (116, 116)
  box = BoundingBox();
  EXPECT_NEAR(box[2] - box[0] + 1, 64, 2);
  // Drawn at (100, 100) and doubled, the 32-pixel frame centres on 100 + 16 = 116; the slack
  // allows for rotated edges.
  EXPECT_NEAR((box[0] + box[2] + 1) / 2.0, 116, 1.5);
  glClear(GL_COLOR_BUFFER_BIT);
  ANIM_DRAW(0, 1, 10, 10);
  EXPECT_EQ(BoundingBox()[2], -1) << "the keyed-out frame draws nothing";

  SPRITE_LOAD(Solid("block.bmp", 10, 10, kBlue).c_str(), 1);
  // Frame 0 (opaque, 32 x 32 at the origin) overlaps the 10 x 10 block at (5, 5).
  EXPECT_EQ(ANIM_COLLISION(0, 0, 0, 0, 1, 0, 5, 5), 1);
  EXPECT_EQ(ANIM_COLLISION(0, 1, 0, 0, 1, 0, 5, 5), 0) << "frame 1 is transparent";
}

// One table, two readers: the frame ANIM_DRAW shows is the frame ANIM_COLLISION
// tests. Every frame of the picture holds one 3 x 3 marker of its own colour at
// its own place inside the cell; everything else is keyed out.
TEST_F(Sprites, AnimationCellsAreTheSameForDrawingAndCollision) {
  const RtInt colours[] = {kRed, kGreen, kBlue, 0x00FFFF, 0xFFFF00, 0xFF00FF, kWhite, 0x808080};
  // Markers step 5 pixels, four to a row, so the eight 3 x 3 markers never overlap and all fit in
  // a 24 x 20 cell.
  auto markerX = [](int frame) { return 2 + 5 * (frame % 4); };
  auto markerY = [](int frame) { return 2 + 5 * (frame / 4); };
  struct Case {
    int width, height, frameWidth, frameHeight, frame;
    const char* what;
  };
  const Case cases[] = {
      {96, 64, 32, 32, 0, "first frame"},
      {96, 64, 32, 32, 2, "last of row 0"},
      {96, 64, 32, 32, 4, "row 1, column 1"},
      {100, 64, 32, 32, 3, "a part column at the right is no frame: frame 3 starts row 1"},
      {96, 64, 48, 20, 5, "row 2, column 1 of a 2 x 3 grid"},
      {96, 70, 24, 20, 7, "frames not square, rows not filling the picture"},
      {24, 40, 32, 20, 0, "a frame wider than the picture"},
  };
  // A one-pixel opaque probe in slot 1 tests single pixels for collision.
  SPRITE_LOAD(Solid("probe.bmp", 1, 1, kWhite).c_str(), 1);
  const int x = 40, y = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zero when the frame is wider than the picture, as in the last case.
    const int perRow = c.width / c.frameWidth;
    auto colourAt = [&](int px, int py) -> RtInt {
      const int column = px / c.frameWidth, row = py / c.frameHeight;
      // Pixels past the last full column belong to no frame: with width 100 and frames 32 wide,
      // perRow is 3 and x 96..99 is keyed out, so frame 3 starts row 1.
      if (perRow > 0 && column >= perRow) return 0x8000FF;
      // With no full column, every cell is frame 0; otherwise frames count along rows, so 48 x 20
      // frames in 96 wide give frame 5 at row 2, column 1.
      const int frame = perRow == 0 ? column : row * perRow + column;
      const int lx = px % c.frameWidth - markerX(frame), ly = py % c.frameHeight - markerY(frame);
      return lx >= 0 && lx < 3 && ly >= 0 && ly < 3 && frame < 8 ? colours[frame] : 0x8000FF;
    };
    SPRITE_LOAD_ANIM(WriteBmp(tempDir_ + "/cells.bmp", c.width, c.height, colourAt).c_str(), 0, c.frameWidth,
                     c.frameHeight);
    ASSERT_EQ(ravelin::Errors().errorCode, 0);
    // Screen position of this frame's marker when the frame is drawn at (x, y).
    const int mx = x + markerX(c.frame), my = y + markerY(c.frame);

    glClear(GL_COLOR_BUFFER_BIT);
    ANIM_DRAW(0, c.frame, x, y);
    // The rest of the frame is keyed out, so the drawn box is exactly the 3 x 3 marker.
    EXPECT_EQ(BoundingBox(), (std::array<int, 4>{mx, my, mx + 2, my + 2}));
    EXPECT_EQ(PixelAt(mx + 1, my + 1), colours[c.frame]);

    EXPECT_EQ(ANIM_COLLISION(0, c.frame, x, y, 1, 0, mx + 1, my + 1), 1) << "on the marker";
    EXPECT_EQ(ANIM_COLLISION(1, 0, mx + 2, my + 2, 0, c.frame, x, y), 1) << "either order";
    const int other = (c.frame + 1) % 8;
    // The place where the next frame keeps its marker is keyed out in this frame.
    EXPECT_EQ(ANIM_COLLISION(0, c.frame, x, y, 1, 0, x + markerX(other) + 1, y + markerY(other) + 1), 0)
        << "where another frame has its marker";
    // x + frameWidth is the first column past the drawn cell.
    EXPECT_EQ(ANIM_COLLISION(0, c.frame, x, y, 1, 0, x + c.frameWidth, my), 0) << "just right of the cell";
  }
}

TEST_F(Sprites, FrameSizesTheRecordCannotHoldAreRefused) {
  std::string strip = Solid("strip.bmp", 64, 32, kBlue);
  struct Case {
    RtInt frameWidth, frameHeight;
    RtInt error;
    bool drawn;
  };
  // Accepted sizes run from 1 to 32767; anything larger or negative gives error 9 and leaves no
  // frame size.
  const Case cases[] = {
      {32, 32, 0, true},
      {65536 + 32, 32, 9, false},  // would be 32 once cut to 16 bits
      {32, 65536 + 32, 9, false},
      {32768, 32, 9, false},
      {-32, 32, 9, false},
      {32767, 32, 0, true},  // larger than the picture is fine: one frame
      {0, 0, 0, false},      // no frame size
  };
  for (const Case& c : cases) {
    SPRITE_LOAD_ANIM(strip.c_str(), 0, 32, 32);  // a frame size from before must not survive a refusal
    SPRITE_LOAD_ANIM(strip.c_str(), 0, c.frameWidth, c.frameHeight);
    EXPECT_EQ(ravelin::Errors().errorCode, c.error) << c.frameWidth << " x " << c.frameHeight;
    RtInt w = 0, h = 0;
    SPRITE_SIZE(0, w, h);
    EXPECT_EQ(w, 64) << "the picture itself loaded";
    glClear(GL_COLOR_BUFFER_BIT);
    ANIM_DRAW(0, 0, 10, 10);
    // Only an accepted, non-zero frame size lets ANIM_DRAW draw frame 0.
    EXPECT_EQ(BoundingBox()[2] >= 0, c.drawn) << c.frameWidth << " x " << c.frameHeight;
  }
}

TEST_F(Sprites, NormalMapsTurnHeightsIntoNormals) {
  SPRITE_LOAD_NORMALMAP(Solid("flat.bmp", 8, 8, 0x400000).c_str(), 0);  // blue 64: a flat height
  SPRITE_DRAW(0, 0, 0);
  // Red 127, green 127, blue 255 packed as red + green * 256 + blue * 65536.
  EXPECT_EQ(PixelAt(4, 4), 127 + 127 * 256 + 255 * 65536) << "a flat surface faces the viewer";
}

}  // namespace
