// A runtime with a window, and objects built in the test and put straight
// into the engine's slots.
#pragma once

#include <initializer_list>
#include <vector>

#include "gfx3d/engine3d.h"
#include "gfx3d/mesh_object.h"
#include "support/runtime_fixture.h"

namespace scene_test {

using ravelin::gfx3d::MeshFrame;
using ravelin::gfx3d::MeshVertex;

inline MeshVertex Vertex(float x, float y, float z, float nx = 0, float ny = 0, float nz = 1,
                         std::uint32_t colour = 0xFFFFFFFF) {
  MeshVertex v;
  v.x = x, v.y = y, v.z = z;
  v.nx = nx, v.ny = ny, v.nz = nz;
  ravelin::gfx3d::SetVertexColour(v, colour);
  return v;
}

// A square from (x0, y0) to (x1, y1) in the plane z, facing +z (counter-clockwise from +z).
inline std::vector<MeshVertex> SquareZ(float x0, float y0, float x1, float y1, float z = 0,
                                       std::uint32_t colour = 0xFFFFFFFF) {
  return {Vertex(x0, y0, z, 0, 0, 1, colour), Vertex(x1, y0, z, 0, 0, 1, colour), Vertex(x1, y1, z, 0, 0, 1, colour),
          Vertex(x0, y0, z, 0, 0, 1, colour), Vertex(x1, y1, z, 0, 0, 1, colour), Vertex(x0, y1, z, 0, 0, 1, colour)};
}

// A square from (x0, z0) to (x1, z1) in the plane y, facing +y.
inline std::vector<MeshVertex> SquareY(float x0, float z0, float x1, float z1, float y = 0) {
  return {Vertex(x0, y, z0, 0, 1, 0), Vertex(x1, y, z1, 0, 1, 0), Vertex(x1, y, z0, 0, 1, 0),
          Vertex(x0, y, z0, 0, 1, 0), Vertex(x0, y, z1, 0, 1, 0), Vertex(x1, y, z1, 0, 1, 0)};
}

// Puts an object with one part per list of frames into a slot.
inline void PutObject(int slot, std::initializer_list<std::vector<std::vector<MeshVertex>>> parts) {
  ravelin::gfx3d::Dirirari3D* engine = ravelin::gfx3d::Engine3D();
  ASSERT_NE(engine, nullptr);
  ravelin::gfx3d::ObjectSlot* target = engine->objects.Grow(slot);
  ASSERT_NE(target, nullptr);
  target->Release();
  for (const auto& frames : parts) {
    ravelin::gfx3d::MeshObjectX& part = target->parts.emplace_back();
    for (const auto& vertices : frames) part.frames.push_back(MeshFrame{vertices});
    part.loaded = true;
  }
  target->used = 1;
}

}  // namespace scene_test
