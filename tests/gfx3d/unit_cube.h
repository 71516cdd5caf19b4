// The cube from -0.5 to 0.5 as 36 positions: faces +x, -x, +y, -y, +z, -z,
// two triangles each, counter-clockwise from outside. On a face spanned by
// (u, v), the first triangle holds the half where u > v, the second where
// v > u; so the +z face's triangles start at vertices 24 (x > y) and 27 (y > x).
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "gfx3d/triangle_list.h"

namespace scene_test {

using Positions = std::vector<std::array<float, 3>>;

// Positions as the collision and shadow code read a frame.
inline ravelin::gfx3d::TriangleList ViewOf(const Positions& p) {
  return {reinterpret_cast<const unsigned char*>(p.data()), sizeof(p[0]), p.size()};
}

inline Positions UnitCubePositions() {
  Positions out;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {0.5f, -0.5f}) {
      int uAxis = (axis + 1) % 3, vAxis = (axis + 2) % 3;
      if (sign < 0) std::swap(uAxis, vAxis);
      auto corner = [&](float a, float b) {
        std::array<float, 3> p{};
        p[axis] = sign;
        p[uAxis] = a;
        p[vAxis] = b;
        return p;
      };
      const std::array<float, 3> c[4] = {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f),
                                         corner(-0.5f, 0.5f)};
      for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(c[k]);
    }
  }
  return out;
}

}  // namespace scene_test
