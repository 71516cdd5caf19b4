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

  virtual void beginSearch();  // clears the done flag, the pass counter and the result
  virtual int search() = 0;    // 1 when finished; result() tells whether the goal was reached
  virtual void reset();        // forgets the search; done afterwards

  bool done() const { return done_; }
  std::int32_t passCount() const { return passCount_; }
  const Node* result() const { return result_; }  // the goal node, or null

 protected:
  bool done_ = true;
  std::int32_t passCount_ = 0;
  Node* result_ = nullptr;
};

}  // namespace ravelin::path
