/*
 * Implements the vertex colour setter and MeshObject's reset and triangle count.
 */
#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

void SetVertexColour(MeshVertex& vertex, std::uint32_t colour) {
  vertex.colour = colour;
  if (colour >= kNoColour) {
    vertex.red = vertex.green = vertex.blue = 1.0f;
    return;
  }
  // 0x0080FF gives red 1, green 128 / 255 ≈ 0.502 and blue 0.
  vertex.red = static_cast<float>((colour & 0xFF) / 255.0);
  vertex.green = static_cast<float>((colour >> 8 & 0xFF) / 255.0);
  vertex.blue = static_cast<float>((colour >> 16 & 0xFF) / 255.0);
}

void MeshObject::Clear() {
  // Swapping with an empty vector frees the storage, which clear() would keep.
  std::vector<MeshFrame>().swap(frames);
  std::vector<std::uint32_t>().swap(colours);
  loaded = false;
}

std::size_t MeshObject::TriangleCount(std::size_t frame) const {
  // Integer division drops a trailing partial triangle.
  return frame < frames.size() ? frames[frame].vertices.size() / 3 : 0;
}

}  // namespace ravelin::gfx3d
