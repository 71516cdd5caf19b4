// Whether an oriented box and a triangle overlap, by separating axes.
#pragma once

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

struct OrientedBox {
  Vec3 centre{0, 0, 0};
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit and at right angles
  Vec3 half{0, 0, 0};                                // half sizes along the axes, 0 or more
};

// Exact overlap (touching counts) of a box and a triangle: they are apart
// exactly when one of 13 axes separates their projections: the box's three
// axes, the triangle's normal and the nine products of a box axis with a
// triangle edge. An axis that comes out zero (an edge along a box axis, a
// degenerate triangle) separates nothing and is skipped; the rest still
// cover a triangle collapsed to a segment or a point.
bool BoxOverlapsTriangle(const OrientedBox& box, Vec3 a, Vec3 b, Vec3 c);

}  // namespace ravelin::gfx3d
