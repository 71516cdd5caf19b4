// Draws a frame's vertex records as one triangle list: from a buffer object
// when the driver has them, else straight from memory.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

// Which stored frame a draw shows: slot, the slot's release count, part and frame.
struct StoredFrame {
  int slot = 0;
  std::uint32_t releases = 0;
  std::size_t part = 0;
  std::size_t frame = 0;
  bool operator==(const StoredFrame&) const = default;
};

class MeshDrawer {
 public:
  // A stored frame, drawn as it is: its records go to a buffer object of
  // their own once and are drawn from there while the slot keeps them.
  void DrawStored(const StoredFrame& which, const MeshFrame& frame);
  // Records made for this draw (a blend of two frames): sent every time.
  void Draw(const MeshVertex* vertices, std::size_t count);
  // Draws 4-float positions (x, y, z, w) as a triangle list, nothing else on.
  void DrawPositions(const std::vector<float>& positions);
  // The buffer objects go; call while the context lives.
  void Release();

  std::vector<MeshVertex> blended;  // the working frame of an interpolated draw
  std::vector<float> volume;        // the working shadow volume

 private:
  struct Cached {
    StoredFrame frame;
    GLuint buffer = 0;
    std::uint64_t lastUse = 0;
  };
  // At most this many stored frames keep buffer objects; the least recently
  // drawn gives its buffer up first.
  static constexpr std::size_t kCachedFrames = 32;

  // Sends the bytes to the streaming buffer object and binds it; false without buffer objects.
  bool Upload(const void* data, std::size_t bytes);
  // The records from what is bound (base null) or from memory.
  static void DrawRecords(const void* base, std::size_t count);
  void Unbind();

  GLuint stream_ = 0;
  std::vector<Cached> cached_;
  std::uint64_t uses_ = 0;
};

}  // namespace ravelin::gfx3d
