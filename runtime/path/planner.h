// Base of the grid path planners: the search lifecycle and its outcome.
#pragma once

#include <cstdint>

#include "path/node.h"

namespace ravelin::path {

class Planner {
 public:
  Planner() = default;
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;
  virtual ~Planner();

  virtual void BeginSearch();  // clears the done flag, the pass counter and the result
  virtual int Search() = 0;    // 1 when finished; Result() tells whether the goal was reached
  virtual void Reset();        // forgets the search; done afterwards

  bool Done() const { return done_; }
  std::int32_t PassCount() const { return passCount_; }
  const Node* Result() const { return result_; }  // the goal node, or null

 protected:
  bool done_ = true;
  std::int32_t passCount_ = 0;
  Node* result_ = nullptr;
};

}  // namespace ravelin::path
