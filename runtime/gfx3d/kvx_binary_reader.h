// Reads the binary ".kvx" encoding (versions 1.02 to 2.0) from a whole file's bytes.
#pragma once

#include <cstdint>
#include <span>

#include "gfx3d/kvx_format.h"
#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

// Replaces the object with the file's frames and colour table. Every count and
// index is checked against the bytes left and the tables before it is used;
// on failure the object is left empty. The vertex records come out of the
// budget, each frame's before it is made; a frame past it fails as Memory.
LoadFailure ReadBinaryKvx(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget);
// The same with a load's whole budget.
LoadFailure ReadBinaryKvx(std::span<const std::uint8_t> bytes, MeshObject& object);

}  // namespace ravelin::gfx3d
