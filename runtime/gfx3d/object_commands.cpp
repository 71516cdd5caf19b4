// The object commands: thin checks over the engine's object slots.
#include <algorithm>
#include <string>
#include <string_view>

#include "gfx3d/engine3d.h"
#include "gfx3d/kvx_writer.h"
#include "ravelin.h"

using ravelin::gfx3d::Engine3D;
using ravelin::gfx3d::ObjectSlot;

namespace {
// A view over the string's bytes, with no copy.
std::string_view View(const RtString& text) { return {text.Data(), text.Length()}; }

// A slot counts only when it exists and is marked used; without an engine every command sees no
// slot.
const ObjectSlot* UsedSlot(RtInt slot) {
  ravelin::gfx3d::Dirirari3D* engine = Engine3D();
  const ObjectSlot* found = engine != nullptr ? engine->objects.Find(slot) : nullptr;
  return found != nullptr && found->used != 0 ? found : nullptr;
}
}  // namespace

RtInt OBJ_LOAD(const RtString& file, RtInt slot) {
  ravelin::gfx3d::Dirirari3D* engine = Engine3D();
  ObjectSlot* target = engine != nullptr ? engine->objects.Grow(slot) : nullptr;
  // A missing engine, a slot that cannot be made and a failed load are all reported as no such
  // file.
  if (target == nullptr || !target->Load(View(file))) {
    ravelin::RecordError(ravelin::kErrorNoSuchFile);
    return 0;
  }
  return 1;
}

RtInt OBJ_SAVE(const RtString& file, RtInt slot) {
  const ObjectSlot* source = UsedSlot(slot);
  return source != nullptr && ravelin::gfx3d::SaveKvx(View(file), source->Joined()) ? 1 : 0;
}

RtInt OBJ_FACE_COUNT(RtInt slot) {
  const ObjectSlot* source = UsedSlot(slot);
  // Clamped to INT32_MAX so the count fits RtInt.
  return source != nullptr ? static_cast<RtInt>(std::min<std::size_t>(source->FaceCount(), INT32_MAX)) : 0;
}

void OBJ_GET_FACE(RtInt slot, RtInt frame, RtInt face, RtArray& corners) {
  // The array is resized to 3 rows of 9 before any check, so a missing slot, frame or face still
  // returns it at that size.
  corners.Redim(3, 9);
  const ObjectSlot* source = UsedSlot(slot);
  if (source == nullptr || frame < 0) return;
  const ravelin::gfx3d::MeshVertex* found = source->FindFace(static_cast<std::size_t>(frame), face);
  if (found == nullptr) return;
  for (int r = 0; r < 3; ++r) {
    const ravelin::gfx3d::MeshVertex& v = found[r];
    // One row per corner: position, texture u and v, the packed colour value, then the normal.
    const RtNumber row[9] = {v.x, v.y, v.z, v.u, v.v, static_cast<RtNumber>(v.colour), v.nx, v.ny, v.nz};
    for (int c = 0; c < 9; ++c) corners(r, c) = row[c];
  }
}

RtInt OBJ_FREE_SLOT() {
  const ravelin::gfx3d::Dirirari3D* engine = Engine3D();
  // -1 when there is no engine.
  return engine != nullptr ? engine->objects.FirstFree() : -1;
}
