// One grid cell reached by a search.
#pragma once

#include <cstdint>

namespace ravelin::path {

struct Node {
  Node* parent = nullptr;  // the node this cell was reached from; none for the start
  std::int32_t x = 0;
  std::int32_t y = 0;
  float f = 0.0f;          // ordering key of the open list
  float g = 0.0f;          // cost from the start
  Node* chain = nullptr;   // next node in the same closed-table bucket
};

}  // namespace ravelin::path
