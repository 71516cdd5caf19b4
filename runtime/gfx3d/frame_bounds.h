// Bounding spheres of stored frames, made once per frame and kept while the
// slot keeps the frame: the visibility test of every draw and the rejection
// test of every collision read them.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx3d/mesh_drawer.h"
#include "gfx3d/mesh_object.h"
#include "gfx3d/triangle_list.h"

namespace ravelin::gfx3d {

// The positions of a frame, as the collision, shadow and bounds code read them.
inline TriangleList PositionsOf(const MeshFrame& frame) {
  return {reinterpret_cast<const unsigned char*>(frame.vertices.data()), sizeof(MeshVertex), frame.vertices.size()};
}

class FrameBounds {
 public:
  // The sphere of a stored frame (see EnclosingSphere): from the keep when
  // the same frame of the same filling of the slot was asked for before.
  BoundingSphere Of(const StoredFrame& which, const MeshFrame& frame);

 private:
  struct Kept {
    StoredFrame frame;
    BoundingSphere sphere;
    std::uint64_t lastUse = 0;
  };
  // Spheres are small: this many cover the frames of a busy scene.
  static constexpr std::size_t kKept = 1024;

  std::vector<Kept> kept_;
  std::uint64_t uses_ = 0;
};

// A sphere holding both spheres.
BoundingSphere SphereAround(const BoundingSphere& a, const BoundingSphere& b);

}  // namespace ravelin::gfx3d
