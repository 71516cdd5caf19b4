// Draws a frame's vertex records as one triangle list: from a buffer object
// when the driver has them, else straight from memory.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

class MeshDrawer {
 public:
  // Positions, normals, texture coordinates and colours of `count` records;
  // a trailing incomplete triangle is left out.
  void Draw(const MeshVertex* vertices, std::size_t count);
  // Draws 4-float positions (x, y, z, w) as a triangle list, nothing else on.
  void DrawPositions(const std::vector<float>& positions);
  // The buffer object goes; call while the context lives.
  void Release();

  std::vector<MeshVertex> blended;  // the working frame of an interpolated draw
  std::vector<float> volume;        // the working shadow volume

 private:
  // Sends the bytes to the buffer object and binds it; false without buffer objects.
  bool Upload(const void* data, std::size_t bytes);
  void Unbind();

  GLuint buffer_ = 0;
};

}  // namespace ravelin::gfx3d
