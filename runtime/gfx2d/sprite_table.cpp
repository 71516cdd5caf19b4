/*
 * Keeps sprite and font records in pages of 256 slots, made when the writable Record first touches
 * one, so untouched pages cost nothing to read. Load frees the slot, decodes through the shared
 * decode buffer and texture builder, then uploads in one of three ways: streamed in bands, whole
 * for a normal map, or from the decoded image. It then fills in the record's sizes. OpenGL calls
 * happen only while the context is marked alive. The mipmapped copy and the alpha mask are made on
 * first request and kept until Free.
 */
#include "gfx2d/sprite_table.h"

#include "gfx2d/texture_prep.h"

namespace ravelin {

SpriteTable::SpriteTable() = default;

SpriteTable::~SpriteTable() = default;

SpriteRecord* SpriteTable::Record(int slot) {
  if (slot < 0 || slot >= kSpriteSlots) return nullptr;
  // Slot 600 lands on page 2 at index 88.
  std::unique_ptr<Page>& page = pages_[static_cast<std::size_t>(slot / kPageSlots)];
  if (!page) page = std::make_unique<Page>();
  return &page->records[static_cast<std::size_t>(slot % kPageSlots)];
}

const SpriteRecord* SpriteTable::Record(int slot) const {
  // A shared empty record lets const readers such as FirstFreeSprite dereference any in-range slot
  // without making pages.
  static const SpriteRecord kEmpty;
  if (slot < 0 || slot >= kSpriteSlots) return nullptr;
  const Page* page = PageOf(slot);
  return page != nullptr ? &page->records[static_cast<std::size_t>(slot % kPageSlots)] : &kEmpty;
}

void SpriteTable::Free(int slot) {
  SpriteRecord* r = Record(slot);
  if (r == nullptr) return;
  // Without a live context the texture names are only forgotten, never deleted.
  if (contextAlive_) {
    if (r->texture != 0) glDeleteTextures(1, &r->texture);
    if (r->mipTexture != 0) glDeleteTextures(1, &r->mipTexture);
  }
  r->texture = 0;
  r->mipTexture = 0;
  r->mipCopyOwed = false;
  r->opaque = false;
  r->texWidth = -1;
  r->texHeight = -1;
  r->width = 0;
  r->height = 0;
  // The writable Record above has made the page, so MaskOf is not null here.
  MaskOf(slot)->reset();
}

std::unique_ptr<std::vector<std::uint8_t>>* SpriteTable::MaskOf(int slot) const {
  if (slot < 0 || slot >= kSpriteSlots) return nullptr;
  Page* page = PageOf(slot);
  return page != nullptr ? &page->alphaMasks[static_cast<std::size_t>(slot % kPageSlots)] : nullptr;
}

void SpriteTable::FreeAll() {
  for (int slot = 0; slot < kSpriteSlots; ++slot) {
    if (PageOf(slot) == nullptr) {
      // Adding 255 before ++slot lands on the next page's first slot: slot 0 on a missing page
      // jumps to 256.
      slot += kPageSlots - 1;  // a page never made holds nothing
      continue;
    }
    const SpriteRecord& r = *Record(slot);
    // Records already empty with no texture are skipped.
    if (r.texture != 0 || !r.Empty()) Free(slot);
  }
}

bool SpriteTable::Load(int slot, std::span<const std::uint8_t> bytes, const std::string& name,
                       std::int32_t colourKey, bool normalMap) {
  // Freeing first means every failed path below leaves the slot empty and its cached mask dropped.
  Free(slot);
  SpriteRecord* r = Record(slot);
  if (r == nullptr) return false;
  // Font slots get no bleeding and no mipmapped copy.
  const bool font = slot >= kFirstFontSlot;
  // The mipmapped copy is owed rather than made: see MipTexture.
  UploadTarget target{&r->texture, nullptr, normalMap, font};
  // A PNG's rows go straight into the texture and on to OpenGL in bands (a
  // normal map needs the whole texture first); other pictures go through the
  // decode buffer.
  StreamedUpload streamed(target, contextAlive_);
  // A normal map gets no bands, so the builder holds the whole texture.
  textureBuilder.Configure(!font, normalMap ? nullptr : &streamed);
  const DecodedInto decoded = DecodeImage(bytes, name, colourKey, TextureLimits(), decodeBuffer, textureBuilder);
  // Reconfiguring drops the builder's pointer to `streamed` before it goes out of scope.
  textureBuilder.Configure(true);  // `streamed` ends here
  int width = 0, height = 0;
  bool uploaded = false;
  switch (decoded) {
    case DecodedInto::kNothing:
      break;
    case DecodedInto::kImage:
      width = decodeBuffer.width;
      height = decodeBuffer.height;
      // A zero-sized picture counts as a failed load.
      uploaded = width > 0 && height > 0 &&
                 UploadImage(decodeBuffer, 0, 0, 0, 0, target, contextAlive_, textureBuilder);
      break;
    case DecodedInto::kRows:
      width = textureBuilder.PictureWidth();
      height = textureBuilder.PictureHeight();
      uploaded = width > 0 && height > 0 &&
                 (normalMap ? UploadBuiltTexture(textureBuilder, target, contextAlive_)
                            : streamed.Finish());
      break;
  }
  if (!uploaded) {
    Free(slot);
    return false;
  }
  // The sides are padded to powers of two: a width of 100 gives 128.
  r->texWidth = static_cast<std::int16_t>(TextureSide(width));
  r->texHeight = static_cast<std::int16_t>(TextureSide(height));
  r->width = static_cast<std::int16_t>(width);
  r->height = static_cast<std::int16_t>(height);
  r->mipCopyOwed = !font;
  r->opaque = textureBuilder.PictureOpaque();
  return true;
}

GLuint SpriteTable::MipTexture(int slot) {
  SpriteRecord* r = Record(slot);
  if (r == nullptr) return 0;
  // A failed copy keeps mipCopyOwed set, so the next call tries again.
  if (r->mipCopyOwed && contextAlive_ &&
      MakeMipmappedCopy(r->texture, r->texWidth, r->texHeight, &r->mipTexture, contextAlive_)) {
    r->mipCopyOwed = false;
  }
  return r->mipTexture;
}

DecodeLimits SpriteTable::TextureLimits() const {
  GLint maxSize = 0;
  // With no context maxSide stays 0, so no picture fits.
  if (contextAlive_) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  DecodeLimits limits;
  limits.maxSide = static_cast<int>(maxSize);
  return limits;
}

int SpriteTable::FirstFreeSprite() const {
  for (int slot = 0; slot < kFirstFontSlot; ++slot) {
    if (Record(slot)->Empty()) return slot;
  }
  return -1;
}

const std::vector<std::uint8_t>* SpriteTable::AlphaMask(int slot) {
  SpriteRecord* r = Record(slot);
  if (r == nullptr || r->texture == 0 || r->texWidth <= 0 || !contextAlive_) return nullptr;
  auto& mask = *MaskOf(slot);
  if (!mask) {
    // One byte per texel over the padded texture: 128 x 64 gives 8,192 bytes.
    mask = std::make_unique<std::vector<std::uint8_t>>(static_cast<std::size_t>(r->texWidth) * r->texHeight);
    glBindTexture(GL_TEXTURE_2D, r->texture);
    // Alignment 1 packs the one-byte rows with no gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask->data());
  }
  return mask.get();
}

void SpriteTable::DropAlphaMask(int slot) {
  // MaskOf is null outside the table or on a page never made, leaving nothing to drop.
  if (auto* mask = MaskOf(slot)) mask->reset();
}

}  // namespace ravelin
