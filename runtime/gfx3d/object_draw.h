// Drawing the objects of a slot where the current placement puts them: their
// animated frames, and the shadow volumes they cast into the stencil pass.
#pragma once

#include "gfx3d/engine3d.h"
#include "gfx3d/triangle_list.h"

namespace ravelin {
class Renderer2D;
}

namespace ravelin::gfx3d {

// The slot when it holds an object, else null.
inline const ObjectSlot* UsedSlot(const Dirirari3D& engine, int slot) {
  const ObjectSlot* found = engine.objects.Find(slot);
  return found != nullptr && found->used != 0 ? found : nullptr;
}

// Every part of the slot, frames a to b at t (see FramesToBlend). A part
// with its own texture draws with it; the others with the engine's unit-0 sprite.
void DrawObject(Dirirari3D& engine, Renderer2D& layer, int slot, int frameA, int frameB, double t, bool interpolate);

// Marks in the stencil buffer what the slot's parts, at `frame`, shade from a
// point light at `light` (world space); starts the shadow pass when needed.
void DrawObjectShadow(Dirirari3D& engine, Renderer2D& layer, int slot, int frame, Vec3 light);

}  // namespace ravelin::gfx3d
