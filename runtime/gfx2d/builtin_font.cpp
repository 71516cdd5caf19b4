/*
 * Renders codes 32 to 127 into a 128 x 64 RGBA atlas of 8 x 8 cells, 16 cells a row. Each 5 x 6
 * mask from the table is drawn white, offset one pixel into its cell, and any unlit pixel next to
 * a lit one, horizontally or vertically, becomes opaque near-black. Codes below 32 occupy the top
 * two cell rows and are not drawn. Pixels that are neither lit nor outlined are left as Reset made
 * them.
 */
#include "gfx2d/builtin_font.h"

#include <cstdint>

namespace ravelin {

namespace {
// Glyph masks of codes 32 … 127: bit j * 5 + i lights column i, row j of a 5 x 6 glyph.
constexpr std::uint32_t kGlyphs[96] = {
    0x0, 0x8021080, 0x2940, 0x15F57D40, 0x8E619C4, 0x14222140, 0xED114E0, 0x1080,
    0x8210880, 0x4421040, 0x9575480, 0x8471080, 0x4400000, 0x70000, 0x8000000, 0x4222100,
    0xE5294E, 0x4210C4, 0xE1390E, 0xE4390E, 0x84394A, 0xE4384E, 0xE5384E, 0x42210E,
    0xE5394E, 0xE4394E, 0x20080, 0x220080, 0x820888, 0x701C0, 0x222082, 0x40310E,
    0xE0B526, 0xA5394E, 0xE5194E, 0xE5094E, 0xE52946, 0xE1384E, 0x21384E, 0xE5284E,
    0xA5394A, 0xE2108E, 0xE5210C, 0xA5194A, 0xE10842, 0x15AD6BF, 0xA5294E, 0xE5294E,
    0x21394E, 0xF294A7, 0xA5194E, 0xE4384E, 0x42108E, 0xE5294A, 0x45294A, 0x1FAD6B5,
    0xA5114A, 0x42394A, 0xE1110E, 0x610846, 0x1041041, 0x621086, 0x144, 0xE00000,
    0x82, 0xE53000, 0xE53842, 0xE13800, 0xE53908, 0x8273800, 0x423888, 0x8873800,
    0xA51842, 0x421004, 0x4421004, 0xA32842, 0x421084, 0x15ABC00, 0xA51800, 0xE53800,
    0x4E51800, 0x10E53000, 0x253800, 0xE409C0, 0xC23884, 0xC52800, 0x452800, 0xEAD400,
    0xA22800, 0x1C872800, 0xE121C0, 0x821888, 0x421084, 0x223082, 0x2A800, 0x3F18C63F,
};

// Out-of-range coordinates read as unlit, so the outline test can look one pixel past the glyph's
// edge.
bool GlyphBit(std::uint32_t mask, int i, int j) {
  return i >= 0 && i < 5 && j >= 0 && j < 6 && (mask >> (j * 5 + i) & 1u) != 0;
}
}  // namespace

void BuildBuiltinFont(ImageBuffer& out) {
  out.Reset(128, 64);
  for (int code = 32; code < 128; ++code) {
    const std::uint32_t mask = kGlyphs[code - 32];
    // For example, code 65 sits in cell column 1, row 4, at pixel (8, 32).
    const int cellX = code % 16 * 8, cellY = code / 16 * 8;
    for (int py = 0; py < 8; ++py) {
      // Columns 0 to 6 and rows 0 to 7 cover the glyph plus its one-pixel outline; cell column 7
      // is never written.
      for (int px = 0; px < 7; ++px) {
        // Glyph pixel (i, j) sits at cell pixel (i + 1, j + 1).
        int i = px - 1, j = py - 1;
        std::uint8_t* p = out.Pixel(cellX + px, cellY + py);
        if (GlyphBit(mask, i, j)) {
          p[0] = p[1] = p[2] = p[3] = 255;
        } else if (GlyphBit(mask, i - 1, j) || GlyphBit(mask, i + 1, j) || GlyphBit(mask, i, j - 1) ||
                   GlyphBit(mask, i, j + 1)) {
          // The outline is an opaque dark grey, so glyphs stay readable on light backgrounds.
          p[0] = p[1] = p[2] = 8;
          p[3] = 255;
        }
      }
    }
  }
}

}  // namespace ravelin
