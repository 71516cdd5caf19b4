/*
 * Loads, measures and frees the objects held in scene slots. A ";KVW" list is handed to the list
 * loader together with the slot, while any other file is decoded as one KVX part, and Release
 * undoes either. Face lookups number triangles across the parts in part order. The table is a
 * vector of slots that grows on demand.
 */
#include "gfx3d/object_slots.h"

#include <new>
#include <vector>

#include "gfx3d/kvw_list_reader.h"
#include "gfx3d/kvx_file.h"
#include "gfx3d/object_file_bytes.h"
#include "gfx3d/slot_textures.h"

namespace ravelin::gfx3d {

void ObjectSlot::Release() {
  for (int sprite : textures) FreeSlotTexture(sprite);
  // Swapping with an empty vector frees the storage, where clear would keep the capacity.
  std::vector<int>().swap(textures);
  std::vector<MeshObjectX>().swap(parts);
  used = 0;
  ++releases;
}

bool ObjectSlot::Load(std::string_view name) {
  Release();
  ObjectFileBytes file;
  // This starts as Read so that a file that cannot be read falls through to the failure path; a
  // decoded file takes DecodeKvx's result instead.
  LoadFailure failure = LoadFailure::Read;
  try {
    if (file.Read(name)) {
      if (IsObjectList(file.Bytes())) {
        // A list returns at once, so this code neither logs a list failure nor releases the slot
        // again.
        used = LoadObjectList(name, *this) ? 1 : 0;
        return used != 0;
      }
      // The part is added before decoding, so a failed decode leaves a part behind, which the
      // Release below removes.
      failure = DecodeKvx(file.Bytes(), parts.emplace_back());
    }
  } catch (const std::bad_alloc&) {
    // An allocation failure while reading or decoding is logged as a memory failure instead of
    // escaping the call.
    failure = LoadFailure::Memory;
  }
  if (failure != LoadFailure::None) {
    LogLoadFailure(failure, name);
    Release();
    return false;
  }
  used = 1;
  return true;
}

std::size_t ObjectSlot::FaceCount() const {
  std::size_t vertices = 0;
  for (const MeshObjectX& part : parts) {
    if (!part.frames.empty()) vertices += part.frames[0].vertices.size();
  }
  // Each triangle is three vertices, so 9 vertices in frame 0 give 3 faces. A part with no frames
  // adds nothing.
  return vertices / 3;
}

const MeshVertex* ObjectSlot::FindFace(std::size_t frame, std::int64_t face) const {
  if (face < 0) return nullptr;
  auto left = static_cast<std::uint64_t>(face);
  for (const MeshObjectX& part : parts) {
    const std::size_t triangles = part.TriangleCount(frame);
    // Example: parts of 4 and 6 triangles, face 5. Since 5 is not below 4, 1 is left over, which
    // is the second part's triangle 1 starting at vertex 3.
    if (left < triangles) return &part.frames[frame].vertices[left * 3];
    left -= triangles;
  }
  return nullptr;
}

MeshObject ObjectSlot::Joined() const {
  // A single part is copied out as it is, without merging.
  if (parts.size() == 1) return parts[0];
  MeshObject joined;
  for (const MeshObjectX& part : parts) {
    // Frames widen to the longest part's count, so a part with fewer frames adds nothing to the
    // later ones.
    if (part.frames.size() > joined.frames.size()) joined.frames.resize(part.frames.size());
    for (std::size_t f = 0; f < part.frames.size(); ++f) {
      const std::vector<MeshVertex>& from = part.frames[f].vertices;
      joined.frames[f].vertices.insert(joined.frames[f].vertices.end(), from.begin(), from.end());
    }
  }
  joined.loaded = true;
  return joined;
}

ObjectSlot* ObjectTable::Find(int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size() ? &slots_[slot] : nullptr;
}

const ObjectSlot* ObjectTable::Find(int slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size() ? &slots_[slot] : nullptr;
}

ObjectSlot* ObjectTable::Grow(int slot) {
  if (slot < 0 || slot >= kMaxSlots) return nullptr;
  // Resizing can move every slot, which is why pointers from Find last only until the next growth.
  if (static_cast<std::size_t>(slot) >= slots_.size()) slots_.resize(static_cast<std::size_t>(slot) + 1);
  return &slots_[slot];
}

int ObjectTable::FirstFree() const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used == 0) return static_cast<int>(i);
  }
  return -1;
}

void ObjectTable::ReleaseAll() {
  for (ObjectSlot& slot : slots_) slot.Release();
}

}  // namespace ravelin::gfx3d
