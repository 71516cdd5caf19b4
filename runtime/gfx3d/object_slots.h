// The object slots the scene draws: each holds one object, or the parts of a
// multi-part list with the textures they draw with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

struct ObjectSlot {
  std::uint8_t used = 0;          // first byte: 0 while the slot is unused
  std::vector<MeshObjectX> parts;  // a single object is the only part
  std::vector<int> textures;       // sprite slots of a list's textures, in list order

  // Parts and textures go (the textures' sprite slots are freed); unused.
  void Release();
  // Loads an object or a ";KVW" list into the released slot; false leaves it
  // released, the failure logged.
  bool Load(std::string_view name);
  // Triangles of frame 0 over every part.
  std::size_t FaceCount() const;
  // The three vertices of triangle `face` of `frame`, the triangles numbered
  // across the parts in part order; null when there is no such triangle.
  const MeshVertex* FindFace(std::size_t frame, std::int64_t face) const;
  // The parts as one object: frame f holds every part's frame f in part order.
  MeshObject Joined() const;
};

class ObjectTable {
 public:
  // Highest slot number + 1 a program may use: the table grows to what is used.
  static constexpr int kMaxSlots = 65536;

  // Slot pointers last until the table next grows (a load into a higher slot).
  ObjectSlot* Find(int slot);  // an existing slot, else null
  const ObjectSlot* Find(int slot) const;
  ObjectSlot* Grow(int slot);  // the slot, the table grown to hold it; null outside 0 … kMaxSlots - 1
  int FirstFree() const;       // first slot whose used byte is 0; -1 when none (also for an empty table)
  void ReleaseAll();           // every slot's parts and textures

 private:
  std::vector<ObjectSlot> slots_;
};

}  // namespace ravelin::gfx3d
