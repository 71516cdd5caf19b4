// Reads ";KVW" multi-part object lists: an INI-form file naming textures and
// ".kvx" parts relative to its own folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gfx3d/mesh_object.h"
#include "gfx3d/object_slots.h"

namespace ravelin::gfx3d {

// Whether the bytes start with the list marker.
bool IsObjectList(std::span<const std::uint8_t> bytes);

// The folder of a list file: its name up to and including the last "/" or
// "\", or "" when it has none.
std::string ListFolder(std::string_view listName);

// A texture part number as stored: a value above 0 is 1-based and stored
// minus 1; 0 and below are kept.
int StoredTextureNumber(double value);

// Loads the list's textures and parts into the (released) slot. All parts
// together make no more vertex records than the budget (by default what one
// load of a single object may make); each part's announced records are taken
// from it before that part is made, and a part past it fails the list as a
// failed allocation. On failure the slot is released again and the failure logged.
bool LoadObjectList(std::string_view listName, ObjectSlot& slot, VertexBudget budget = VertexBudget());

}  // namespace ravelin::gfx3d
