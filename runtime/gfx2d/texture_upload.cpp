/*
 * Turns texel buffers into GL textures. Each path resets the unpack state, takes a fresh name from
 * FreshTexture, sets filters and sets up level 0; a target with a mipTexture gets a second
 * texture, whose levels UploadMipChain builds in two spare buffers. StreamedUpload splits this
 * work into Begin, TextureBand and Finish, and builds the mipmapped copy by reading the finished
 * texture back.
 */
#include <algorithm>
#include <vector>

#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_prep.h"

namespace ravelin {

namespace {
void UploadLevel(int level, const TexelBuffer& texels) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, texels.width, texels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.texels.data());
}

// Rows are read tightly packed from the start of the buffer; a row length or skip left by other
// code would shift every row.
void SetUnpackState() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

GLuint FreshTexture(GLuint* name, bool contextAlive) {
  // The old name is deleted only while the context lives, then cleared either way.
  if (*name != 0 && contextAlive) glDeleteTextures(1, name);
  *name = 0;
  glGenTextures(1, name);
  glBindTexture(GL_TEXTURE_2D, *name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return *name;
}

// Uploads the mip chain of `texture`: level 0 is the texture halved to a
// square, each level after it half the one before. The levels alternate
// between the two spare buffers.
void UploadMipChain(const TexelBuffer& texture, TexelBuffer& spareA, TexelBuffer& spareB) {
  // Each step writes into the spare it did not read from, toggling next, so no buffer is source
  // and destination at once.
  TexelBuffer* spares[2] = {&spareA, &spareB};
  int next = 0;
  const TexelBuffer* level = &texture;
  while (level->width != level->height) {
    HalveLongerSide(*level, *spares[next]);
    level = spares[next];
    next ^= 1;
  }
  for (int index = 0;; ++index) {
    UploadLevel(index, *level);
    // Tested after the upload, so the 1 x 1 level is sent too: a 16 x 16 square gives five levels.
    if (level->width / 2 == 0 && level->height / 2 == 0) break;
    NextMipLevel(*level, *spares[next]);
    level = spares[next];
    next ^= 1;
  }
}

void StartMipmappedTexture(GLuint* name, bool contextAlive) {
  FreshTexture(name, contextAlive);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}
}  // namespace

// False, with nothing uploaded, for a dead context or no target name. A normal map is converted in
// place, so the mipmapped copy uses the converted texels too.
bool UploadBuiltTexture(TextureBuilder& builder, const UploadTarget& target, bool contextAlive) {
  if (!contextAlive || target.texture == nullptr) return false;
  TexelBuffer& texture = builder.Texture();
  if (target.normalMap) ConvertToNormalMap(texture);

  SetUnpackState();
  FreshTexture(target.texture, contextAlive);
  // Font targets sample nearest, so texels stay sharp.
  GLint filter = target.font ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  UploadLevel(0, texture);

  if (target.mipTexture != nullptr) {
    StartMipmappedTexture(target.mipTexture, contextAlive);
    UploadMipChain(texture, builder.Spare(0), builder.Spare(1));
  }
  return true;
}

// The texture is made before the rows come: each band then lands in place
// while it is still in the cache.
void StreamedUpload::Begin(int width, int height) {
  // If this returns early, begun_ stays false, and TextureBand and Finish do nothing.
  if (!contextAlive_ || target_.texture == nullptr) return;
  begun_ = true;
  width_ = width;
  height_ = height;
  SetUnpackState();
  FreshTexture(target_.texture, contextAlive_);
  GLint filter = target_.font ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void StreamedUpload::TextureBand(int first, int count, const std::uint8_t* texels) {
  if (!begun_) return;
  // Rebound for each band, as other work may bind another name between calls; texels holds width_
  // x count RGBA pixels.
  glBindTexture(GL_TEXTURE_2D, *target_.texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width_, count, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

bool StreamedUpload::Finish() {
  if (!begun_) return false;
  // The rows have passed through the builder's ring: the copy comes from the texture.
  if (target_.mipTexture != nullptr) {
    return MakeMipmappedCopy(*target_.texture, width_, height_, target_.mipTexture, contextAlive_);
  }
  return true;
}

bool MakeMipmappedCopy(GLuint plain, int width, int height, GLuint* mipTexture, bool contextAlive) {
  if (!contextAlive || plain == 0 || width <= 0 || height <= 0) return false;
  TexelBuffer level, spareA, spareB;
  level.Resize(width, height);
  // glGetTexImage reads the bound texture, and the reset pack state lands its rows tightly in
  // `level`.
  glBindTexture(GL_TEXTURE_2D, plain);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.texels.data());
  SetUnpackState();
  StartMipmappedTexture(mipTexture, contextAlive);
  UploadMipChain(level, spareA, spareB);
  return true;
}

void MakeEmptyTexture(GLuint* name, int width, int height, bool zeroed, bool contextAlive) {
  SetUnpackState();
  FreshTexture(name, contextAlive);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // A width of 0 or below returns before the band size divides by it.
  if (!zeroed || width <= 0) return;
  // Zeros go in bands of rows, so a large texture costs no picture-sized buffer.
  const int rowsPerBand = std::max(1, (256 * 1024) / (width * 4));
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * 4 * std::min(rowsPerBand, height), 0);
  for (int row = 0; row < height; row += rowsPerBand) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, std::min(rowsPerBand, height - row), GL_RGBA,
                    GL_UNSIGNED_BYTE, zeros.data());
  }
}

bool UploadImage(const ImageBuffer& image, int x, int y, int width, int height,
                 const UploadTarget& target, bool contextAlive, TextureBuilder& builder) {
  if (!contextAlive || target.texture == nullptr) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // 0 means up to the image's edge: an image 300 wide with x = 100 gives 200. Both sizes are then
  // cut to GL_MAX_TEXTURE_SIZE.
  if (width == 0) width = image.width - x;
  if (height == 0) height = image.height - y;
  width = std::min(width, static_cast<int>(maxSize));
  height = std::min(height, static_cast<int>(maxSize));
  if (width <= 0 || height <= 0) return false;

  builder.Configure(!target.font);
  builder.FromImage(image, x, y, width, height);
  return UploadBuiltTexture(builder, target, contextAlive);
}

bool UploadImage(const ImageBuffer& image, int x, int y, int width, int height,
                 const UploadTarget& target, bool contextAlive) {
  TextureBuilder builder;
  return UploadImage(image, x, y, width, height, target, contextAlive, builder);
}

}  // namespace ravelin
