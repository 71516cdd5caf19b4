/*
 * Tests the 2D text commands on a 320 x 240 window that the fixture starts: the built-in 8 x 8
 * font and its dark outline, cell layout and bounding boxes for fonts loaded from pictures, how
 * bytes above 127 map onto 8-row and 16-row font pictures, font numbers that are clamped with a
 * fall back to the built-in font, and which colour key a loaded font picture is keyed with. Font
 * pictures are BMPs written into the fixture's temporary directory with WriteBmp. Each result is
 * read back from the frame through PixelAt or BoundingBox.
 */
#include "frame/runtime_state.h"
#include "gfx2d/gfx2d_access.h"
#include "gfx2d/builtin_font.h"
#include "picture_files.h"
#include "support/runtime_fixture.h"

namespace {

using ravelin::testing::WriteBmp;

class Fonts : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Start(60, false, 320, 240);
  }
  // Reads the renderer's selected font number directly, so a test can see which slot FONT_LOAD or
  // FONT_SET chose after clamping.
  int CurrentFont() const { return ravelin::DrawingRenderer()->draw.currentFont; }
  // A font picture whose cell (column, row) is filled with its own colour.
  std::string CellFont(const std::string& name, int w, int h, int rows) {
    return WriteBmp(tempDir_ + "/" + name, w, h, [=](int x, int y) {
      // Each cell is w/16 pixels wide and h/rows pixels high, so every pixel takes the colour of
      // the cell it lies in; for 256 x 128 with 8 rows the cells are 16 x 16, and pixel (133, 70)
      // falls in column 8, row 4.
      return CellColour(x / (w / 16), y / (h / rows));
    });
  }
  // For columns and rows 0..15 the row term (multiples of 0x1000) and the column term (multiples
  // of 0x10) never overlap, so every cell gets its own colour, and the 0x400000 term keeps every
  // cell away from black.
  static RtInt CellColour(int column, int row) { return 0x400000 + row * 0x1000 + column * 0x10 + 1; }
};

TEST_F(Fonts, BuiltinGlyphForAMatchesItsMaskWithOutline) {
  // Start-up installed the built-in font in font 0 and cleared the error.
  RtInt cw = 0, ch = 0;
  FONT_SIZE(cw, ch);
  EXPECT_EQ(cw, 8);
  EXPECT_EQ(ch, 8);
  TEXT_PRINT("A", 0, 0);
  const std::uint32_t maskA = 0xA5394E;
  for (int py = 0; py < 8; ++py) {
    for (int px = 0; px < 8; ++px) {
      // The glyph mask is 5 columns by 6 rows, and bit j*5+i holds column i of row j; anything
      // outside that grid counts as unlit.
      auto lit = [&](int i, int j) { return i >= 0 && i < 5 && j >= 0 && j < 6 && (maskA >> (j * 5 + i) & 1u); };
      // The glyph sits one pixel right of and one pixel below the cell's corner, so pixel (px, py)
      // shows mask cell (px-1, py-1).
      int i = px - 1, j = py - 1;
      RtInt expected = 0;
      // Column 7 is never drawn. Lit mask pixels are white, and unlit pixels that touch a lit one
      // left, right, above or below take the outline colour 0x080808.
      if (px < 7 && lit(i, j)) {
        expected = 0xFFFFFF;
      } else if (px < 7 && (lit(i - 1, j) || lit(i + 1, j) || lit(i, j - 1) || lit(i, j + 1))) {
        expected = 0x080808;
      }
      EXPECT_EQ(PixelAt(px, py), expected) << px << "," << py;
    }
  }
}

TEST_F(Fonts, TextLaysOneCellPerByteFromTheRoundedUpPosition) {
  // An all-white 256 x 128 picture gives 16 x 16 cells, so every character lights a whole 16 x 16
  // square.
  FONT_LOAD(WriteBmp(tempDir_ + "/white.bmp", 256, 128, [](int, int) { return 0xFFFFFF; }).c_str(), 1);
  EXPECT_EQ(ravelin::Errors().errorCode, 0);
  // x = 10.2 rounds up to 11, and the two 16-pixel cells then cover x 11..42 and y 20..35.
  TEXT_PRINT("AB", 10.2, 20);
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{11, 20, 42, 35}));
  glClear(GL_COLOR_BUFFER_BIT);
  TEXT_PRINT("", 10, 10);
  // A third entry of -1 means BoundingBox found nothing lit: an empty string draws nothing.
  EXPECT_EQ(BoundingBox()[2], -1);
  TEXT_PRINT(2.5, 0, 0);  // "2.5": three cells
  // The three cells of "2.5" cover 48 columns, 0..47, on one 16-pixel row.
  EXPECT_EQ(BoundingBox(), (std::array<int, 4>{0, 0, 47, 15}));
}

TEST_F(Fonts, HighBytesWrapInEightRowFontsAndUseTheGridInSixteenRowFonts) {
  FONT_LOAD(CellFont("wide.bmp", 256, 128, 8).c_str(), 2);
  // Pixel (5, 5) lies inside the first cell drawn, so it shows the colour of the grid cell the
  // byte was mapped to: 200 - 128 = 72, and 72 = 4 * 16 + 8.
  TEXT_PRINT("\xC8", 0, 0);  // byte 200 prints code 72 ('H'): column 8, row 4
  EXPECT_EQ(PixelAt(5, 5), CellColour(8, 4));
  // A 128 x 256 picture with 16 rows gives 8 x 16 cells, which FONT_SIZE reports. There byte 200 =
  // 12 * 16 + 8 is used as it is, and pixel (103, 105) lies in the cell drawn at (100, 100).
  FONT_LOAD(CellFont("tall.bmp", 128, 256, 16).c_str(), 3);
  RtInt cw = 0, ch = 0;
  FONT_SIZE(cw, ch);
  EXPECT_EQ(cw, 8);
  EXPECT_EQ(ch, 16);
  TEXT_PRINT("\xC8", 100, 100);  // row 12, column 8
  EXPECT_EQ(PixelAt(103, 105), CellColour(8, 12));
}

TEST_F(Fonts, FontNumbersClampAndMissingFilesFallBackToTheBuiltinFont) {
  FONT_LOAD((tempDir_ + "/missing.png").c_str(), 40);
  // Font number 40 is clamped to 31. The missing file sets error 3, yet the slot still gets the
  // built-in font, as its 8-pixel width shows.
  EXPECT_EQ(CurrentFont(), 31);
  EXPECT_EQ(ravelin::Errors().errorCode, 3);
  RtNumber cw = 0, ch = 0;
  FONT_SIZE(cw, ch);
  EXPECT_EQ(cw, 8.0) << "the built-in font took the slot";
  FONT_SET(-3);
  // A negative font number clamps to 0, both for FONT_SET and for FONT_LOAD with an empty name.
  EXPECT_EQ(CurrentFont(), 0);
  FONT_LOAD("", -3);
  EXPECT_EQ(CurrentFont(), 0);
}

TEST_F(Fonts, TheFontKeyFollowsTransparencySet) {
  // Black with a white cross in every cell: black is the default font key.
  auto cross = [](int x, int y) { return x % 16 == 8 || y % 16 == 8 ? 0xFFFFFF : 0; };
  // A blue background makes a keyed-out font pixel show as blue instead of the black of a cleared
  // frame.
  RECT_FILL(0, 0, 320, 240, 0x0000FF);
  FONT_LOAD(WriteBmp(tempDir_ + "/cross.bmp", 256, 128, cross).c_str(), 4);
  TEXT_PRINT("A", 0, 0);
  // Pixel (2, 2) of a cell is off the cross at 8, so it is black in the picture and is keyed out.
  EXPECT_EQ(PixelAt(2, 2), 0x0000FF) << "black is keyed out by default";
  // The new key only affects fonts loaded after it, which is why the same picture is loaded again
  // into font 5.
  TRANSPARENCY_SET(0xFF00FF);
  FONT_LOAD(WriteBmp(tempDir_ + "/cross2.bmp", 256, 128, cross).c_str(), 5);
  TEXT_PRINT("A", 0, 0);
  EXPECT_EQ(PixelAt(2, 2), 0) << "after the key changed, black stays opaque";
}

}  // namespace
