// How late a thread's timed sleeps wake up, so that pacing can sleep to a
// little before its deadline and watch the clock only for what is left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ravelin::platform {

class WakeUpDelay {
 public:
  // The most a sleep ends early: what is left is watched on the clock, so
  // this bounds the processor time a wake-up can cost.
  static constexpr std::int64_t kMaxLeadNs = 200'000;

  // A wake-up came `lateNs` after the time slept to (negative counts as 0).
  void Record(std::int64_t lateNs);
  // How long before a deadline to end the sleep: a low estimate of the
  // recent delays (a quarter were shorter), so most wake-ups still come at or
  // after the deadline and the watched rest is short when one comes early.
  std::int64_t LeadNs() const { return leadNs_; }

 private:
  static constexpr std::size_t kKept = 32;
  std::array<std::int64_t, kKept> recent_{};
  std::size_t count_ = 0;  // delays recorded, up to kKept
  std::size_t next_ = 0;   // where the next one goes
  std::int64_t leadNs_ = 0;
};

}  // namespace ravelin::platform
