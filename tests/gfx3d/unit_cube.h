// The cube from -0.5 to 0.5 as 36 positions: faces +x, -x, +y, -y, +z, -z,
// two triangles each, counter-clockwise from outside. On a face spanned by
// (u, v), the first triangle holds the half where u > v, the second where
// v > u; so the +z face's triangles start at vertices 24 (x > y) and 27 (y > x).
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace scene_test {

inline std::vector<std::array<float, 3>> UnitCubePositions() {
  std::vector<std::array<float, 3>> out;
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
