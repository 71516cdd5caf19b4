// The fixed table of 162 unit normals the object files address by one byte.
#pragma once

#include <cstdint>

namespace ravelin::gfx3d {

inline constexpr int kNormalCount = 162;
extern const float kNormalTable[kNormalCount][3];  // normal_table.cpp, generated

// The entry nearest to a normal (normalised first when its squared length
// exceeds 1e-7); the lowest such entry on a tie.
std::uint8_t NearestNormalIndex(float x, float y, float z);

}  // namespace ravelin::gfx3d
