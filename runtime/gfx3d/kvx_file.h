// Loading one ".kvx" object by name (disk, pack or "mem://"), either encoding,
// with the log lines of a failed load.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gfx3d/kvx_format.h"
#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

// Decodes a whole file: the binary encoding when it starts with the magic,
// else the text encoding. The vertex records come out of the budget.
LoadFailure DecodeKvx(std::span<const std::uint8_t> bytes, MeshObject& object, VertexBudget& budget);
// The same with a load's whole budget.
LoadFailure DecodeKvx(std::span<const std::uint8_t> bytes, MeshObject& object);

// Reads the named file whole and decodes it. A failure leaves the object
// empty and appends to the log "Wrong .kvx version." (for a refused version),
// then "# read error" or "# malloc error", then the name.
bool LoadKvx(std::string_view name, MeshObject& object, VertexBudget& budget);
// The same with a load's whole budget.
bool LoadKvx(std::string_view name, MeshObject& object);

// The log lines of a failed load of `name`.
void LogLoadFailure(LoadFailure failure, std::string_view name);

}  // namespace ravelin::gfx3d
