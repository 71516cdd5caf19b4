/*
 * Collects quads that share one BatchState into vertex and 16-bit index arrays and draws them as
 * one triangle list. Add takes its state from the first quad of an empty batch and appends four
 * vertices and six indices. Draw sends everything through the client arrays and clears the batch,
 * so each quad is drawn once.
 */
#include "gfx2d/sprite_batch.h"

namespace ravelin {

void SpriteBatch::Add(const BatchState& state, const BatchVertex (&quad)[4], QuadSplit split) {
  if (vertices_.empty()) state_ = state;
  // Indices are offset by the quad's first vertex. For example, a third quad starts at 8, and a
  // kQuad split adds 8, 9, 11, 9, 10, 11.
  const auto first = static_cast<std::uint16_t>(vertices_.size());
  vertices_.insert(vertices_.end(), quad, quad + 4);
  // A quad is lit as (0, 1, 3) and (1, 2, 3), a fan as (0, 1, 2) and (0, 2, 3),
  // each vertex order kept as GL hands it to the rasteriser.
  static constexpr std::uint16_t kQuadOrder[6] = {0, 1, 3, 1, 2, 3};
  static constexpr std::uint16_t kFanOrder[6] = {0, 1, 2, 0, 2, 3};
  const std::uint16_t* order = split == QuadSplit::kQuad ? kQuadOrder : kFanOrder;
  for (int i = 0; i < 6; ++i) indices_.push_back(static_cast<std::uint16_t>(first + order[i]));
}

void SpriteBatch::Draw() {
  if (vertices_.empty()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &vertices_[0].u);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, indices_.data());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  Clear();
}

void SpriteBatch::Clear() {
  vertices_.clear();
  indices_.clear();
}

}  // namespace ravelin
