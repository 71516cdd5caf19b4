#include "platform/clock.h"

#include <errno.h>      // Required for: EINTR
#include <sys/prctl.h>  // Required for: prctl(), PR_SET_TIMERSLACK
#include <time.h>       // Required for: clock_gettime(), nanosleep(), clock_nanosleep()

#include "platform/wake_up_delay.h"

namespace ravelin::platform {

namespace {
// The kernel may end a sleep this much after its deadline to group wake-ups
// (50 µs unless set). Frame pacing sleeps nearly to the deadline, so the
// pacing thread asks for a short slack to keep its wake-ups regular.
constexpr unsigned long kPacingTimerSlackNs = 1000;

void UseShortTimerSlackOnThisThread() {
  thread_local bool done = false;
  if (done) return;
  done = true;
  prctl(PR_SET_TIMERSLACK, kPacingTimerSlackNs, 0, 0, 0);  // a refusal leaves the default
}
}  // namespace

bool MonotonicFrequency(std::int64_t& countsPerSecond) {
  timespec probe{};
  if (clock_gettime(CLOCK_MONOTONIC, &probe) != 0) return false;
  countsPerSecond = 1000000000;
  return true;
}

std::int64_t MonotonicCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::uint32_t TickCountMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

void SleepMs(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  timespec left{};
  while (nanosleep(&wait, &left) != 0) wait = left;  // resume after a signal
}

void SleepUntilCounter(std::int64_t counter) {
  if (counter <= 0) return;
  UseShortTimerSlackOnThisThread();
  // The kernel wakes a sleeper some tens of microseconds late (more on a
  // virtual machine): sleep to that much before the deadline, as this thread
  // has seen it lately, and watch the clock for the rest.
  thread_local WakeUpDelay delay;
  const std::int64_t wakeAt = counter - delay.LeadNs();
  if (MonotonicCounter() < wakeAt) {
    timespec until{static_cast<time_t>(wakeAt / 1000000000), static_cast<long>(wakeAt % 1000000000)};
    // An absolute deadline: a signal or a late wake-up never adds to the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    delay.Record(MonotonicCounter() - wakeAt);
  }
  while (MonotonicCounter() < counter) {
  }
}

}  // namespace ravelin::platform
