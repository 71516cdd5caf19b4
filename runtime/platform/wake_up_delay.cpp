/*
 * Keeps the last 32 wake-up delays in a ring, and on each Record sets the lead to the
 * lower-quartile delay, capped at kMaxLeadNs.
 */
#include "platform/wake_up_delay.h"

#include <algorithm>

namespace ravelin::platform {

void WakeUpDelay::Record(std::int64_t lateNs) {
  recent_[next_] = std::max<std::int64_t>(lateNs, 0);
  next_ = (next_ + 1) % kKept;
  count_ = std::min(count_ + 1, kKept);
  std::array<std::int64_t, kKept> sorted = recent_;
  auto quarter = sorted.begin() + static_cast<std::ptrdiff_t>(count_ / 4);
  std::nth_element(sorted.begin(), quarter, sorted.begin() + static_cast<std::ptrdiff_t>(count_));
  leadNs_ = std::min(*quarter, kMaxLeadNs);
}

}  // namespace ravelin::platform
