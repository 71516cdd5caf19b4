#include "gfx2d/window_grab.h"

#include <algorithm>

#include "frame/gl_extensions.h"
#include "gfx2d/decode_limits.h"
#include "gfx2d/renderer2d.h"

namespace ravelin {

namespace {

// A grabbed sprite's texture side: 16 doubled at least once, then while below n.
int GrabTextureSide(int n) {
  int side = 32;
  while (side < n) side *= 2;
  return side;
}

int MaxTextureSide() {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  return std::min(static_cast<int>(maxSize), kMaxImageSide);
}

// Window coordinates far outside any window are held at a distance GL takes
// without overflow; a rectangle that far out covers no window pixel either way.
GLint WindowCoordinate(std::int64_t value) {
  constexpr std::int64_t kFar = std::int64_t{1} << 24;
  return static_cast<GLint>(std::clamp(value, -kFar, kFar));
}

bool WindowHasAlpha(Renderer2D& renderer) {
  if (renderer.grabs.windowAlphaBits < 0) {
    GLint bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &bits);
    renderer.grabs.windowAlphaBits = bits;
  }
  return renderer.grabs.windowAlphaBits > 0;
}

// Puts one pixel of the bound draw buffer to a colour, through a one-pixel
// scissored clear: exactly as the buffer stores that colour, whatever the
// viewport, projection, blending or texture state.
void ClearOnePixel(GLint x, GLint y, const GLubyte (&rgba)[4]) {
  glScissor(x, y, 1, 1);
  glClearColor(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

WindowReadScope::WindowReadScope(const Renderer2D& renderer) {
  if (renderer.screens.drawingIntoFramebuffer && GlExtensions().glBindFramebufferEXT != nullptr) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer_);
    GlExtensions().glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  }
  glReadBuffer(GL_BACK);
}

WindowReadScope::~WindowReadScope() {
  if (framebuffer_ != 0) GlExtensions().glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer_));
}

std::optional<RgbColour> StoredKeyColour(const Renderer2D& renderer) {
  const std::int32_t key = renderer.sprites.spriteKey;
  if (key < 0 || key > 0xFFFFFF) return std::nullopt;
  const RgbColour exact{static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>(key >> 8 & 0xFF),
                           static_cast<std::uint8_t>(key >> 16 & 0xFF)};
  // Black is black in every colour buffer; a window too small for the probe
  // pixel takes the key as it is.
  if (key == 0 || renderer.screenWidth < 5 || renderer.screenHeight < 5) return exact;
  const GLint x = 4, y = renderer.screenHeight - 5;
  GLint scissorBox[4];
  glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
  const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
  GLfloat clearColour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);

  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLubyte before[4] = {}, stored[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, before);
  glEnable(GL_SCISSOR_TEST);
  ClearOnePixel(x, y, {exact.red, exact.green, exact.blue, 255});
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, stored);
  ClearOnePixel(x, y, before);

  glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
  if (!scissorOn) glDisable(GL_SCISSOR_TEST);
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  return RgbColour{stored[0], stored[1], stored[2]};
}

bool GrabIntoSprite(Renderer2D& renderer, int slot, int x, int y, int width, int height) {
  SpriteRecord* record = renderer.sprites.Record(slot);
  if (record == nullptr || !renderer.contextAlive || width <= 0 || height <= 0) return false;
  const int maxSide = MaxTextureSide();
  if (width > maxSide || height > maxSide) return false;
  const int texWidth = GrabTextureSide(width), texHeight = GrabTextureSide(height);
  if (texWidth > maxSide || texHeight > maxSide ||
      std::int64_t{texWidth} * texHeight * 4 > kDecodeMemoryBudget) {
    return false;
  }
  renderer.FlushSprites();
  record->frameWidth = 0;
  record->frameHeight = 0;
  renderer.sprites.DropAlphaMask(slot);
  record->opaque = false;  // grabbed pixels may hold the colour key
  if (record->texture != 0 && record->texWidth == texWidth && record->texHeight == texHeight) {
    // The grab replaces the plain texture only: a mipmapped copy still owed
    // is of the picture loaded before it.
    renderer.sprites.MipTexture(slot);
    glBindTexture(GL_TEXTURE_2D, record->texture);
  } else {
    if (record->mipTexture != 0) glDeleteTextures(1, &record->mipTexture);
    record->mipTexture = 0;
    record->mipCopyOwed = false;
    MakeEmptyTexture(&record->texture, texWidth, texHeight, false, renderer.contextAlive);
  }
  record->width = static_cast<std::int16_t>(width);
  record->height = static_cast<std::int16_t>(height);
  record->texWidth = static_cast<std::int16_t>(texWidth);
  record->texHeight = static_cast<std::int16_t>(texHeight);

  WindowReadScope window(renderer);
  const GLint left = WindowCoordinate(x);
  const GLint bottom = WindowCoordinate(std::int64_t{renderer.screenHeight} - y - height);
  if (WindowHasAlpha(renderer)) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, left, bottom, width, height);
  } else {
    // Without alpha in the window, the key colour marks what is transparent.
    std::vector<std::uint8_t>& staging = renderer.grabs.staging;
    const std::size_t bytes = static_cast<std::size_t>(texWidth) * texHeight * 4;
    if (staging.size() < bytes) staging.resize(bytes);
    std::fill(staging.begin(), staging.begin() + static_cast<std::ptrdiff_t>(bytes), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(left, bottom, texWidth, texHeight, GL_BGRA, GL_UNSIGNED_BYTE, staging.data());
    if (std::optional<RgbColour> key = StoredKeyColour(renderer)) {
      for (std::size_t at = 0; at < bytes; at += 4) {
        if (staging[at] == key->blue && staging[at + 1] == key->green && staging[at + 2] == key->red) {
          staging[at + 3] = 0;
        }
      }
    }
    glBindTexture(GL_TEXTURE_2D, record->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texWidth, texHeight, GL_BGRA, GL_UNSIGNED_BYTE, staging.data());
  }
  renderer.ForgetGlState();  // textures were made, deleted and bound
  return true;
}

void GrabIntoBackground(Renderer2D& renderer, BackgroundSet& set) {
  if (!renderer.contextAlive) return;
  renderer.FlushSprites();
  const int width = renderer.screenWidth, height = renderer.screenHeight;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  int tile = 128;
  while (tile < std::max(width, height) && tile < maxSize) tile *= 2;
  const int columns = std::min((width + tile - 1) / tile, BackgroundSet::kMaxTiles);
  const int rows = std::min((height + tile - 1) / tile, BackgroundSet::kMaxTiles);
  // Tiles of another size, or beyond the new grid, go; the rest are reused.
  for (int column = 0; column < BackgroundSet::kMaxTiles; ++column) {
    for (int row = 0; row < BackgroundSet::kMaxTiles; ++row) {
      GLuint& name = set.tiles[static_cast<std::size_t>(column * BackgroundSet::kMaxTiles + row)];
      if (name != 0 && (set.tileSize != tile || column >= columns || row >= rows)) {
        glDeleteTextures(1, &name);
        name = 0;
      }
    }
  }
  WindowReadScope window(renderer);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      GLuint& name = set.tiles[static_cast<std::size_t>(column * BackgroundSet::kMaxTiles + row)];
      if (name == 0) {
        MakeEmptyTexture(&name, tile, tile, false, renderer.contextAlive);
      } else {
        glBindTexture(GL_TEXTURE_2D, name);
      }
      const int left = column * tile, top = row * tile;
      const int w = std::min(tile, width - left), h = std::min(tile, height - top);
      // A tile is drawn with its top texel row at its top edge, so a short
      // tile at the bottom of the window fills the texture's top rows.
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, tile - h, left, height - top - h, w, h);
    }
  }
  set.tileSize = tile;
  set.columns = columns;
  set.rows = rows;
  renderer.ForgetGlState();
}

}  // namespace ravelin
