// The monotonic clock and sleeping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- Clock (clock.cpp) ----
// Frequency of the monotonic counter in counts per second; false when there is none.
bool MonotonicFrequency(std::int64_t& countsPerSecond);
std::int64_t MonotonicCounter();  // counts since an arbitrary origin
std::uint32_t TickCountMs();      // coarse milliseconds, wraps after ~49.7 days
void SleepMs(int milliseconds);   // negative counts sleep 0
// Sleeps until MonotonicCounter() reaches `counter` (returns at once when it has),
// never before it; the calling thread's timer slack is made short on its first
// call, so the wake-up follows the deadline closely.
void SleepUntilCounter(std::int64_t counter);

}  // namespace ravelin::platform
