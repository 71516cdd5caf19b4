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
// never before it. The calling thread's timer slack is made short on its first
// call, and the sleep ends ahead of the deadline by the thread's usual wake-up
// delay (at most 0.2 ms), the rest watched on the clock, so the return follows
// the deadline closely.
void SleepUntilCounter(std::int64_t counter);

}  // namespace ravelin::platform
