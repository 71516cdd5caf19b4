#include "path/planner.h"

namespace ravelin::path {

Planner::~Planner() = default;

void Planner::beginSearch() {
  done_ = false;
  passCount_ = 0;
  result_ = nullptr;
}

void Planner::reset() {
  done_ = true;
  passCount_ = 0;
  result_ = nullptr;
}

}  // namespace ravelin::path
