#include <algorithm>

#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_prep.h"

namespace ravelin {

namespace {
void UploadLevel(int level, const TexelBuffer& texels) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, texels.width, texels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.texels.data());
}

// Level 0 is the texture halved to a square; each level is made from the one
// before into the other buffer, so the chain needs no more than two.
void UploadMipChain(const TexelBuffer& texture, TexelBuffer (&levels)[2]) {
  const TexelBuffer* level = &texture;
  int next = 0;
  while (level->width != level->height) {
    HalveLongerSide(*level, levels[next]);
    level = &levels[next];
    next ^= 1;
  }
  for (int index = 0;; ++index) {
    UploadLevel(index, *level);
    if (level->width / 2 == 0 && level->height / 2 == 0) break;
    NextMipLevel(*level, levels[next]);
    level = &levels[next];
    next ^= 1;
  }
}

GLuint FreshTexture(GLuint* name, bool contextAlive) {
  if (*name != 0 && contextAlive) glDeleteTextures(1, name);
  *name = 0;
  glGenTextures(1, name);
  glBindTexture(GL_TEXTURE_2D, *name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return *name;
}
}  // namespace

bool UploadImage(const ImageBuffer& image, int x, int y, int width, int height,
                 const UploadTarget& target, bool contextAlive, UploadBuffers& buffers) {
  if (!contextAlive || target.texture == nullptr) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width == 0) width = image.width - x;
  if (height == 0) height = image.height - y;
  width = std::min(width, static_cast<int>(maxSize));
  height = std::min(height, static_cast<int>(maxSize));
  if (width <= 0 || height <= 0) return false;

  TexelBuffer& buffer = buffers.texture;
  PadFlipAndBleed(image, x, y, width, height, !target.font, buffer);
  if (target.normalMap) ConvertToNormalMap(buffer);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  FreshTexture(target.texture, contextAlive);
  GLint filter = target.font ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  UploadLevel(0, buffer);

  if (target.mipTexture != nullptr) {
    FreshTexture(target.mipTexture, contextAlive);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    UploadMipChain(buffer, buffers.levels);
  }
  return true;
}

bool UploadImage(const ImageBuffer& image, int x, int y, int width, int height,
                 const UploadTarget& target, bool contextAlive) {
  UploadBuffers buffers;
  return UploadImage(image, x, y, width, height, target, contextAlive, buffers);
}

}  // namespace ravelin
