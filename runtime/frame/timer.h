// The raw millisecond clock's waits, for frame pacing.
#pragma once

namespace ravelin {

// Sleeps until TIMER_RAW_MS() reaches `deadline` (returns at once when it has).
void SleepUntilRawMs(double deadline);

}  // namespace ravelin
