#include <cmath>

#include "frame/runtime_state.h"
#include "frame/timer.h"
#include "platform/clock.h"
#include "platform/end_requests.h"

using ravelin::Runtime;

void TIMER_INIT() {
  ravelin::RuntimeState& rt = Runtime();
  rt.usePerformanceCounter = false;
  std::int64_t frequency = 0;
  if (ravelin::platform::MonotonicFrequency(frequency) && frequency > 0) {
    rt.counterFrequency = frequency;
    rt.usePerformanceCounter = true;
  }
}

double TIMER_RAW_MS() {
  const ravelin::RuntimeState& rt = Runtime();
  if (rt.fixedStep) return rt.fixedClock;
  if (!rt.usePerformanceCounter) return static_cast<double>(ravelin::platform::TickCountMs());
  // Whole seconds and the remainder apart: counts x 1000 would overflow a
  // 64-bit integer after about 106 days of uptime on a nanosecond counter.
  std::int64_t counts = ravelin::platform::MonotonicCounter();
  std::int64_t seconds = counts / rt.counterFrequency;
  std::int64_t rest = counts % rt.counterFrequency;
  return static_cast<double>(seconds) * 1000.0 +
         static_cast<double>(rest) * 1000.0 / static_cast<double>(rt.counterFrequency);
}

RtNumber TIMER_MS() { return TIMER_RAW_MS() - Runtime().startTime; }

void WAIT_MS(RtNumber milliseconds) {
  // Negative and NaN waits are 0; huge ones are capped rather than overflowing.
  if (!(milliseconds > 0)) return;
  const double whole = std::trunc(std::fmin(milliseconds, 2147483647.0));
  ravelin::RuntimeState& rt = Runtime();
  if (rt.fixedStep) {
    rt.fixedClock += whole;  // the wait passes on the frames' clock at once
    return;
  }
  // In slices, so an ending signal ends the program in order within one.
  constexpr double kSliceMs = 100.0;
  const double deadline = TIMER_RAW_MS() + whole;
  for (;;) {
    if (ravelin::platform::EndSignalReceived() != 0) APP_END();
    const double left = deadline - TIMER_RAW_MS();
    if (!(left > 0.0)) return;
    ravelin::platform::SleepMs(static_cast<int>(std::ceil(std::fmin(left, kSliceMs))));
  }
}

namespace ravelin {

void SleepUntilRawMs(double deadline) {
  const RuntimeState& rt = Runtime();
  if (rt.fixedStep) return;
  double wait = deadline - TIMER_RAW_MS();
  if (!(wait > 0.0)) return;
  if (!rt.usePerformanceCounter) {
    // The coarse tick count: whole milliseconds, rounded up so the wait ends at or past the deadline.
    platform::SleepMs(static_cast<int>(std::ceil(std::fmin(wait, 2147483647.0))));
    return;
  }
  // The same conversion TIMER_RAW_MS makes, backwards: seconds and the rest
  // apart, rounded up so the clock reads the deadline once the sleep ends.
  double seconds = std::floor(deadline / 1000.0);
  double rest = deadline - seconds * 1000.0;
  auto counter = static_cast<std::int64_t>(seconds) * rt.counterFrequency +
                 static_cast<std::int64_t>(std::ceil(rest * static_cast<double>(rt.counterFrequency) / 1000.0));
  platform::SleepUntilCounter(counter);
}

}  // namespace ravelin
