// Writes objects in the binary ".kvx" encoding, version 2.0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

// The file's bytes. The colour table holds the vertices' distinct colour
// values in order of first use (an object with more than 256 gets the nearest
// of the first 256 for the rest: an index is one byte). The file shares one
// texture coordinate pair per vertex number across frames, so pair i is
// vertex i's of the first frame that has a vertex i. Normals become the
// nearest table entry. False for an object the format cannot describe
// (a count beyond 32 bits).
bool EncodeKvx(const MeshObject& object, std::vector<std::uint8_t>& bytes);

// Replaces the named disk file with the object's encoding. An object without
// frames and a "mem://" name are not written (false).
bool SaveKvx(std::string_view name, const MeshObject& object);

}  // namespace ravelin::gfx3d
