// Reads the older text encoding of ".kvx" objects: a first line "KVXA", then
// numbers (texture coordinates, coloured faces, frames of vertices) separated
// by blanks, with "#" comments to the end of a line.
#pragma once

#include <cstdint>
#include <span>

#include "gfx3d/kvx_format.h"
#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

inline constexpr double kKvxaNewestVersion = 1.1;  // from here on vertices carry normals
inline constexpr std::size_t kKvxaMaxFirstLine = 512;

// Whether the bytes start with the "KVXA" line.
bool HasKvxaFirstLine(std::span<const std::uint8_t> bytes);

// Replaces the object with the file's frames, one vertex record per face
// corner. Counts and indices are checked before use; on failure the object
// is left empty. All frames' records (frames × face corners, known from the
// faces and the frame count) come out of the budget before any frame is made;
// past it the load fails as Memory.
LoadFailure ReadTextKvx(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget);
// The same with a load's whole budget.
LoadFailure ReadTextKvx(std::span<const std::uint8_t> bytes, MeshObject& object);

}  // namespace ravelin::gfx3d
