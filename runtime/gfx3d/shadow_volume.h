// The volume a mesh shades from a point light, for the stencil pass.
#pragma once

#include <vector>

#include "gfx3d/triangle_list.h"
#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

// Appends to `out` (x, y, z, w per vertex, a triangle list) the closed volume
// behind the triangles that face `light` (both in the object's space):
//   - the lit triangles themselves (the cap nearest the light),
//   - the same triangles pushed to infinity away from the light (w = 0),
//   - a wall from each silhouette edge to infinity. A silhouette edge is an
//     edge of a lit triangle that no other lit triangle shares (matched by
//     its two end positions, either way round): between a lit and an unlit
//     triangle of a closed mesh, or the rim of an open one.
// The stencil pass inverts per surface crossed, so orientation does not
// matter and the walls of neighbouring lit triangles, drawn twice, would
// cancel: leaving them out is the same picture for fewer triangles.
void BuildShadowVolume(const TriangleList& mesh, Vec3 light, std::vector<float>& out);

}  // namespace ravelin::gfx3d
