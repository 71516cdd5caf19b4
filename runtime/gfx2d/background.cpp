// The tiled background picture, drawn under every frame.
#include <algorithm>

#include "gfx2d/gfx2d_access.h"

void BACKGROUND_LOAD(const RtString& file) {
  using namespace ravelin;
  Errors().errorCode = 0;
  Renderer2D* renderer = DrawingRenderer();
  if (renderer == nullptr) return;
  std::vector<std::uint8_t> bytes;
  ImageBuffer& image = renderer->sprites.decodeBuffer;
  // Cut into tiles, so neither the maximum texture size nor a padded copy of
  // the whole picture applies.
  DecodeLimits limits;
  limits.wholeTexture = false;
  if (!ReadPictureFile(file, bytes) || !DecodeImage(bytes, file.Data(), kNoColourKey, limits, image) ||
      image.width <= 0 || image.height <= 0) {
    RecordError(kErrorNoSuchFile);
    renderer->ClearBackground();
    return;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const int tileSize = std::min(static_cast<int>(maxSize), 512);
  renderer->ClearBackground();
  BackgroundSet& set = renderer->draw.background;
  // A picture wider or taller than 8 tiles keeps its first 8 x 8 tiles.
  const int columns = std::min((image.width + tileSize - 1) / tileSize, BackgroundSet::kMaxTiles);
  const int rows = std::min((image.height + tileSize - 1) / tileSize, BackgroundSet::kMaxTiles);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      GLuint& tile = set.tiles[static_cast<std::size_t>(column * BackgroundSet::kMaxTiles + row)];
      UploadTarget target{&tile, nullptr, false, false};
      if (!UploadImage(image, column * tileSize, row * tileSize, tileSize, tileSize, target,
                       renderer->contextAlive)) {
        RecordError(kErrorNoSuchFile);
        renderer->ClearBackground();
        return;
      }
    }
  }
  set.tileSize = tileSize;
  set.columns = columns;
  set.rows = rows;
  renderer->DrawBackground();
}
