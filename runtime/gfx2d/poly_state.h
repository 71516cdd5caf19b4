// The open textured polygon of the poly commands (one per process).
#pragma once

#include <cstdint>
#include <vector>

namespace ravelin {

struct PolyVertex {
  float x, y, u, v;
  std::uint8_t red, green, blue, alpha;
};
static_assert(sizeof(PolyVertex) == 20);

struct PolyState {
  std::vector<PolyVertex> vertices;  // grows, never shrinks between polys
  std::size_t count = 0;
  int sprite = -1;  // -1: untextured
  bool coloured = false;
  bool fan = true;
  float invTexWidth = 0.0f;
  float invTexHeight = 0.0f;
};

PolyState& CurrentPoly();

}  // namespace ravelin
