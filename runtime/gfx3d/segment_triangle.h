// Where a segment's line meets a triangle.
#pragma once

#include "gfx3d/vec_math.h"

namespace ravelin::gfx3d {

// The parameter s of the point p + (q - p) * s where the line through p and q
// crosses triangle k0 k1 k2 (edges included), or 0 when it misses, runs
// parallel to the plane or the triangle has no area. s may be negative or
// beyond 1; callers keep what lies ahead.
double SegmentMeetsTriangle(Vec3 k0, Vec3 k1, Vec3 k2, Vec3 p, Vec3 q);

// The same, but 0 also for a parameter outside (low, high): a search for the
// nearest hit ahead skips the inside test of planes behind or beyond it.
double SegmentMeetsTriangleWithin(Vec3 k0, Vec3 k1, Vec3 k2, Vec3 p, Vec3 q, double low, double high);

}  // namespace ravelin::gfx3d
