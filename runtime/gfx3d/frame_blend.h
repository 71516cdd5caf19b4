// Which two frames an animated draw mixes, and the mixing itself.
#pragma once

#include <vector>

#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

// The draw shows first * weight + second * (1 - weight).
struct FrameBlend {
  int first = 0;
  int second = 0;
  float weight = 0.0f;
};

// From frame a towards frame b at position t (0 … 1; outside that range its
// fraction |fmod(t, 1)|). Without interpolation, or with a = b, frame a alone.
// Both frames are clamped to 0 … frameCount - 1 (frameCount at least 1).
//
// The frames either side of the position f = a + (b - a) * t are the whole
// frame below f and the one above: the weight always lies in 0 … 1, so a
// draw between two frames shows a shape between them, never beyond.
FrameBlend FramesToBlend(int a, int b, double t, bool interpolate, int frameCount);

// Positions and normals mixed by the weight; texture coordinates and colours
// from the first frame. Over the shorter frame's vertices.
void BlendFrames(const MeshFrame& first, const MeshFrame& second, float weight, std::vector<MeshVertex>& out);

}  // namespace ravelin::gfx3d
