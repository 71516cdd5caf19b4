/*
 * BeginSearch and Reset clear pass count and result; only the done flag differs.
 */
#include "path/planner.h"

namespace ravelin::path {

Planner::~Planner() = default;

void Planner::BeginSearch() {
  done_ = false;
  passCount_ = 0;
  result_ = nullptr;
}

void Planner::Reset() {
  done_ = true;
  passCount_ = 0;
  result_ = nullptr;
}

}  // namespace ravelin::path
