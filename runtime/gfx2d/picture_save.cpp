/*
 * Saves the window's back buffer or a sprite's level-0 texture as a BMP or PNG file. Both paths
 * read bottom-up BGR rows into a BgrPicture, and then WritePicture looks up the display's stored
 * key colour, encodes by the name's extension and writes the program file. Queued sprites are
 * flushed before any read, so their drawing is included.
 */
#include "gfx2d/picture_save.h"

#include <vector>

#include "files/program_file_write.h"
#include "gfx2d/renderer2d.h"

namespace ravelin {

namespace {

// Encodes the picture by the name's rule and writes it. Pixels in the key
// colour as the display stores it are saved in the exact current key.
bool WritePicture(Renderer2D& renderer, const BgrPicture& picture, std::string_view name) {
  std::optional<KeyColours> key;
  {
    WindowReadScope window(renderer);
    if (std::optional<RgbColour> stored = StoredKeyColour(renderer)) {
      // spriteKey holds red in its low byte, then green, then blue: 0xFF8000 splits into red 0,
      // green 128, blue 255.
      const std::int32_t k = renderer.sprites.spriteKey;
      key = KeyColours{*stored, RgbColour{static_cast<std::uint8_t>(k & 0xFF), static_cast<std::uint8_t>(k >> 8 & 0xFF),
                                          static_cast<std::uint8_t>(k >> 16 & 0xFF)}};
    }
  }
  std::vector<std::uint8_t> bytes;
  if (SavesAsPng(name)) {
    // A PNG encoder failure returns false before any file is written; the BMP encoder has no
    // failure path.
    if (!EncodePng(picture, key, bytes)) return false;
  } else {
    bytes = EncodeBmp(picture, key);
  }
  return files::WriteProgramFile(name, bytes);
}

}  // namespace

bool ReadWindowPicture(Renderer2D& renderer, std::vector<std::uint8_t>& rows, BgrPicture& picture) {
  if (!renderer.contextAlive || renderer.screenWidth <= 0 || renderer.screenHeight <= 0) return false;
  picture.width = renderer.screenWidth;
  picture.height = renderer.screenHeight;
  // Rows are packed at width x 3 bytes, which PACK_ALIGNMENT 1 below makes GL keep: a 641-wide
  // window gives 1923-byte rows, where the default alignment of 4 would write 1924 and overrun the
  // buffer.
  picture.stride = static_cast<std::size_t>(picture.width) * 3;
  rows.assign(picture.stride * static_cast<std::size_t>(picture.height), 0);
  {
    WindowReadScope window(renderer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, picture.width, picture.height, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
  }
  // picture.rows only views the caller's vector, which must outlive the picture.
  picture.rows = rows;
  return true;
}

bool SaveWindow(Renderer2D& renderer, std::string_view name) {
  if (!renderer.contextAlive) return false;
  renderer.FlushSprites();
  BgrPicture picture;
  std::vector<std::uint8_t> rows;
  return ReadWindowPicture(renderer, rows, picture) && WritePicture(renderer, picture, name);
}

bool SaveSprite(Renderer2D& renderer, int slot, std::string_view name) {
  const SpriteRecord* record = renderer.sprites.Record(slot);
  // A texture narrower or shorter than the picture would leave the encoders reading past the
  // read-back texels, so such a slot is refused.
  if (!renderer.contextAlive || record == nullptr || record->Empty() || record->texture == 0 ||
      record->texWidth < record->width || record->texHeight < record->height) {
    return false;
  }
  renderer.FlushSprites();
  BgrPicture picture;
  picture.width = record->width;
  picture.height = record->height;
  // Level 0 whole, as the texture stores it: the picture's bottom row first.
  picture.stride = static_cast<std::size_t>(record->texWidth) * 3;
  // The stride follows the texture, not the picture: with texWidth 128 and width 100 each row is
  // 384 bytes, of which the encoders take only the first 300.
  std::vector<std::uint8_t> texels(picture.stride * static_cast<std::size_t>(record->texHeight));
  glBindTexture(GL_TEXTURE_2D, record->texture);
  // glBindTexture above changes the binding without going through the renderer, hence
  // ForgetBinding right after it.
  renderer.ForgetBinding();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.data());
  picture.rows = texels;
  return WritePicture(renderer, picture, name);
}

}  // namespace ravelin
