// The 2D layer's projection: one unit a pixel, y growing down from the
// top-left corner of the viewport.
#pragma once

namespace ravelin {

// What a matrix load does with the matrices in place.
enum class MatrixKeep {
  Replace,  // loaded over them
  Push,     // pushed first, for a caller that pops both back afterwards
};

// Loads the projection over a width x height viewport and an identity
// modelview, leaving the modelview matrix current.
void LoadTopLeftProjection(int width, int height, MatrixKeep keep = MatrixKeep::Replace);

}  // namespace ravelin
