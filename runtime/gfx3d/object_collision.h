// Sphere, box and ray tests against the parts of an object slot, where the
// current placement puts the object. Each records the hit triangle in the
// scene's last hit face.
#pragma once

#include "gfx3d/engine3d.h"

namespace ravelin::gfx3d {

// 1 when the sphere touches a triangle of `frame` of some part (the first
// part hit wins), else 0; 0 for an empty slot or a missing frame.
int CollideSphere(Dirirari3D& engine, int slot, int frame, Vec3 centre, float radius);
// The same for a box of `sizes`, axis-aligned in the scene, at `centre`.
int CollideBox(Dirirari3D& engine, int slot, int frame, Vec3 centre, Vec3 sizes);
// The distance from `start` along `direction` (normalised when it has a
// length) to the nearest triangle ahead over every part; 0 when none.
double CollideRay(Dirirari3D& engine, int slot, int frame, Vec3 start, Vec3 direction);
// 1 when the sphere touches the box of `sizes` centred at the placement's origin.
int CollideSphereBox(Dirirari3D& engine, Vec3 centre, float radius, Vec3 sizes);

}  // namespace ravelin::gfx3d
