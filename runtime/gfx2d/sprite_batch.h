// Consecutive sprite draws that share a texture and its GL state, collected
// into one vertex array and sent as one draw call. The 2D layer sends the
// batch before anything else needs the GL state or the frame.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace ravelin {

struct BatchVertex {
  float x, y, u, v;
};

// The state a batch is drawn with; draws with another state start a new batch.
struct BatchState {
  GLuint texture = 0;
  GLint wrap = GL_REPEAT;
  GLint filter = GL_LINEAR;
  bool clockwise = false;  // front faces clockwise: a quad mirrored in one axis
  bool projected = false;  // vertices in clip coordinates: drawn without the 2D projection
  bool onlyOpaqueTexels = false;  // every texel the quads can sample has alpha 255

  bool operator==(const BatchState&) const = default;
};

// How a quad's four vertices split into the two triangles the rasteriser
// sees: the split GL itself makes of a GL_QUADS quad or of a four-vertex
// triangle fan, so a batched quad lights exactly the pixels it did alone.
enum class QuadSplit : std::uint8_t { kQuad, kFan };

class SpriteBatch {
 public:
  // Up to this many vertices per draw call (16-bit indices).
  static constexpr std::size_t kMaxVertices = 16384;

  bool Empty() const { return vertices_.empty(); }
  const BatchState& State() const { return state_; }
  // Whether a quad with this state can join without sending the batch first.
  bool Accepts(const BatchState& state) const {
    return Empty() || (state == state_ && vertices_.size() + 4 <= kMaxVertices);
  }
  // Appends a quad; the batch must accept its state.
  void Add(const BatchState& state, const BatchVertex (&quad)[4], QuadSplit split);
  // Draws the collected triangles with the client arrays, which it leaves
  // disabled, and empties the batch. The caller has set the state up.
  void Draw();
  void Clear();

 private:
  BatchState state_;
  std::vector<BatchVertex> vertices_;  // grow, never shrink
  std::vector<std::uint16_t> indices_;
};

}  // namespace ravelin
