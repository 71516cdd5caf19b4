// The view of a frame that the collision tests read: vertex positions (three
// floats at the start of each record) at a fixed stride, every three
// consecutive vertices one triangle.
#pragma once

#include <cstddef>
#include <cstring>

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

struct TriangleList {
  const unsigned char* base = nullptr;
  std::size_t stride = 0;       // bytes from one vertex record to the next
  std::size_t vertexCount = 0;  // a trailing incomplete triangle is not read

  Vec3 Vertex(std::size_t i) const {
    float p[3];
    std::memcpy(p, base + i * stride, sizeof p);
    return {p[0], p[1], p[2]};
  }
  std::size_t TriangleCount() const { return vertexCount / 3; }
};

struct BoundingSphere {
  Vec3 centre{0, 0, 0};
  float radius = 0.0f;
};

// A sphere holding every vertex of the list: the centre of their bounding box
// and the farthest vertex from it, widened by a few float steps so that float
// rounding in the rejection tests never puts a vertex outside.
BoundingSphere EnclosingSphere(const TriangleList& list);

}  // namespace ravelin::gfx3d
