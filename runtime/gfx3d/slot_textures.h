// Textures of multi-part objects, kept in the sprite store.
#pragma once

#include <string_view>

namespace ravelin::gfx3d {

// Loads a picture into the highest empty sprite slot (programs count sprite
// slots up from 0, so the two meet last). The sprite slot, or -1 when the
// picture could not be loaded or no slot is free (no drawing surface yet).
int LoadSlotTexture(std::string_view name);
// Frees a sprite slot LoadSlotTexture returned; -1 does nothing.
void FreeSlotTexture(int sprite);

}  // namespace ravelin::gfx3d
