// The sprite table: 65,536 slots of textures owned by the Renderer. Slots
// 0 … 65,503 hold sprites; the last 32 hold the fonts.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gfx2d/image_buffer.h"
#include "gfx2d/texture_prep.h"

namespace ravelin {

constexpr int kSpriteSlots = 65536;
constexpr int kFirstFontSlot = 65504;

struct SpriteRecord {
  GLuint texture = 0;     // plain texture; 0 = none
  GLuint mipTexture = 0;  // mipmapped copy (sprite slots only); see SpriteTable::MipTexture
  bool mipCopyOwed = false;  // loaded sprite whose mipmapped copy is not made yet
  bool opaque = false;       // every texel of the loaded picture has alpha 255
  std::int16_t texWidth = -1;
  std::int16_t texHeight = -1;
  std::int16_t width = 0;  // picture size; width 0 = slot empty
  std::int16_t height = 0;
  std::int16_t frameWidth = 0;  // animation frame size; 0 = not set
  std::int16_t frameHeight = 0;

  bool Empty() const { return width == 0; }
};

// Where an upload puts its texture names, and how it treats the picture.
struct UploadTarget {
  GLuint* texture = nullptr;     // replaced (the old name is deleted)
  GLuint* mipTexture = nullptr;  // null: no mipmapped copy
  bool normalMap = false;
  bool font = false;  // nearest filtering, no colour bleeding
};

// Uploads a rectangle of the picture (width or height 0: to the picture's
// edge) as a power-of-two texture. False when nothing could be uploaded.
// `builder` holds the texel buffers; a caller that uploads often keeps one,
// so its loads stop allocating once the largest picture has passed.
bool UploadImage(const ImageBuffer& image, int x, int y, int width, int height,
                 const UploadTarget& target, bool contextAlive, TextureBuilder& builder);
// The same with a builder of its own.
bool UploadImage(const ImageBuffer& image, int x, int y, int width, int height,
                 const UploadTarget& target, bool contextAlive);
// Uploads the texture the builder has made from a picture's rows; the
// builder must have been configured for the target (bleeding unless a font)
// and without bands, so it holds the whole texture.
bool UploadBuiltTexture(TextureBuilder& builder, const UploadTarget& target, bool contextAlive);

// Makes *mipTexture the mipmapped copy of the texture `plain` (width x
// height texels), read back from OpenGL. Leaves the copy bound.
bool MakeMipmappedCopy(GLuint plain, int width, int height, GLuint* mipTexture, bool contextAlive);

// Replaces *name by a new texture of width x height texels (GL_RGBA8, wrap
// GL_REPEAT, linear filtering) and leaves it bound. Its texels are zero with
// `zeroed`, else whatever the driver gives until something is copied in.
void MakeEmptyTexture(GLuint* name, int width, int height, bool zeroed, bool contextAlive);

// Sends a texture to OpenGL band by band while a builder configured with it
// makes the texture from a picture's rows (bleeding unless a font; no normal
// map), then a mipmapped copy if the target asks for one.
class StreamedUpload final : public TextureBands {
 public:
  StreamedUpload(const UploadTarget& target, bool contextAlive) : target_(target), contextAlive_(contextAlive) {}
  void Begin(int width, int height) override;
  void TextureBand(int first, int count, const std::uint8_t* texels) override;
  // After the picture's last row. False when nothing could be uploaded.
  bool Finish();

 private:
  UploadTarget target_;
  bool contextAlive_;
  bool begun_ = false;
  int width_ = 0, height_ = 0;
};

class SpriteTable {
 public:
  SpriteTable();
  ~SpriteTable();

  // Whether a GL context is current, so textures may be made and deleted.
  void SetContextReady(bool ready) { contextAlive_ = ready; }

  // The record of a slot, or null for an index outside the table. The
  // writable one makes the slot's page of records on first use; the read-only
  // one answers an empty record for a page never made.
  SpriteRecord* Record(int slot);
  const SpriteRecord* Record(int slot) const;

  // Decodes the file's bytes into the slot (which is freed first); false
  // leaves it empty.
  bool Load(int slot, std::span<const std::uint8_t> bytes, const std::string& name,
            std::int32_t colourKey, bool normalMap);
  void Free(int slot);
  // The slot's mipmapped copy, or 0 when it has none. A loaded sprite's copy
  // is made when first asked for: 2D drawing never samples it, and making it
  // at every load cost a tenth of the load. It is made from the plain
  // texture, so it holds what a copy made at load would. Binds textures:
  // callers forget their GL state afterwards.
  GLuint MipTexture(int slot);
  void FreeAll();        // every texture, while the context still lives
  int FirstFreeSprite() const;  // -1 when every sprite slot is taken
  // Limits of a picture loaded as one texture: the context's maximum texture
  // size (no picture fits without a live context) and the memory budget.
  DecodeLimits TextureLimits() const;
  // The slot's alpha channel as stored in its texture (bottom row first),
  // read back once and cached; null for an empty slot.
  const std::vector<std::uint8_t>* AlphaMask(int slot);
  // Forgets the slot's cached alpha mask: its texture is about to change.
  void DropAlphaMask(int slot);

  std::int32_t spriteKey = 0x8000FF;  // colour key of sprite loads
  std::int32_t fontKey = 0;           // colour key of font loads
  bool smoothing = true;              // linear (true) or nearest filtering of draws
  ImageBuffer decodeBuffer;           // reused by every decode
  TextureBuilder textureBuilder;      // reused by every load into a slot

 private:
  // The slots in pages, each made when one of its slots is first written:
  // the whole table would be 2 MiB of records that a program using a few
  // sprites (or none) never reads.
  static constexpr int kPageSlots = 256;
  struct Page {
    std::array<SpriteRecord, kPageSlots> records{};
    std::array<std::unique_ptr<std::vector<std::uint8_t>>, kPageSlots> alphaMasks;
  };
  Page* PageOf(int slot) const { return pages_[static_cast<std::size_t>(slot / kPageSlots)].get(); }
  // A slot's alpha mask holder; null outside the table or on a page never made.
  std::unique_ptr<std::vector<std::uint8_t>>* MaskOf(int slot) const;

  bool contextAlive_ = false;
  std::array<std::unique_ptr<Page>, kSpriteSlots / kPageSlots> pages_;
};

}  // namespace ravelin
