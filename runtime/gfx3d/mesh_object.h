// The 3D object model: an object is a list of animation frames, each a flat
// triangle list of self-contained vertex records, plus the colour table the
// vertices' colour indices point into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravelin::gfx3d {

// One corner of one triangle, laid out for vertex arrays (88 bytes, no gaps
// the renderer would have to skip but the three after the colour index).
struct MeshVertex {
  float x = 0, y = 0, z = 0;        // position
  float nx = 0, ny = 0, nz = 0;     // normal
  float u = 0, v = 0;               // texture coordinates
  float scratch[3] = {0, 0, 0};     // the renderer's own per-vertex values (generated coordinates); 0 after loading
  float directionA[3] = {0, 0, 0};  // two further directions for lighting variants; older binary files
  float directionB[3] = {0, 0, 0};  // set both to normal-table entry 0, other loaders leave them 0
  std::uint32_t colour = 0;         // red in bits 0-7, green 8-15, blue 16-23; >= kNoColour: none
  std::uint8_t colourIndex = 0;     // into the object's colour table
  float red = 0, green = 0, blue = 0;  // 0 … 1 from the colour value; 1, 1, 1 for no colour
};
static_assert(sizeof(MeshVertex) == 88, "the vertex arrays stride over 88-byte records");
static_assert(offsetof(MeshVertex, colour) == 68 && offsetof(MeshVertex, red) == 76);

// Colour values from here up mean "no colour": the vertex draws white.
inline constexpr std::uint32_t kNoColour = 0xFFFFFFFCu;

// Sets the colour value and its float channels (white for no colour).
void SetVertexColour(MeshVertex& vertex, std::uint32_t colour);

struct MeshFrame {
  std::vector<MeshVertex> vertices;  // every three consecutive vertices are one triangle
};

class MeshObject {
 public:
  std::vector<MeshFrame> frames;      // animation frames in file order
  std::vector<std::uint32_t> colours;  // the colour table
  bool loaded = false;                 // set when a load completed

  // Back to no frames, no colours, not loaded; the memory goes too.
  void Clear();
  // Triangles of one frame; 0 for a frame the object does not have.
  std::size_t TriangleCount(std::size_t frame) const;
};

// An object as a part of an object slot: the mesh and the textures its two
// texture units draw with, as numbers into the slot's texture list
// (0-based; negative: none).
class MeshObjectX : public MeshObject {
 public:
  int textureA = -1;
  int textureB = -1;
};

// Ceiling on the vertex records one load may create: a few bytes of a text
// file can ask for faces times frames of them, so the loaders refuse (as a
// failed allocation) what would pass this instead of trying.
inline constexpr std::size_t kMaxLoadedVertices = (std::size_t{1} << 30) / sizeof(MeshVertex);

// The vertex records one load may still make. A ";KVW" list's parts all draw
// on one budget, so naming a big object many times cannot multiply the ceiling.
class VertexBudget {
 public:
  explicit VertexBudget(std::size_t records = kMaxLoadedVertices) : left_(records) {}
  std::size_t Left() const { return left_; }
  // Takes `times` × `each` records; false, with nothing taken, when fewer are left.
  bool Take(std::size_t each, std::size_t times = 1) {
    if (each != 0 && times > left_ / each) return false;
    left_ -= each * times;
    return true;
  }

 private:
  std::size_t left_;
};

}  // namespace ravelin::gfx3d
