// One grid cell of a search's result path.
#pragma once

#include <cstdint>

namespace ravelin::path {

struct Node {
  Node* parent = nullptr;  // the node this cell was reached from; none for the start
  std::int32_t x = 0;
  std::int32_t y = 0;
  float f = 0.0f;          // ordering key it had on the open list
  float g = 0.0f;          // cost from the start
};

}  // namespace ravelin::path
