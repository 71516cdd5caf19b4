#include <cmath>
#include <vector>

#include "support/runtime_fixture.h"

namespace {

TEST(FramePacing, IntervalForFrameRate) {
  struct Case {
    int fps;
    double interval;
  };
  for (Case c : {Case{60, 1000.0 / 60.0}, Case{1, 1000.0}, Case{0, 2.0}, Case{-5, 2.0}}) {
    EXPECT_DOUBLE_EQ(ravelin::FrameIntervalFor(c.fps), c.interval) << c.fps;
  }
}

TEST(FramePacing, DeadlineSkipsMissedSlots) {
  struct Case {
    double deadline, interval, now, next;
  };
  const Case cases[] = {
      {100.0, 10.0, 100.5, 110.0},  // on time: one slot on
      {100.0, 10.0, 135.0, 140.0},  // late: the slots in between are skipped
      {100.0, 10.0, 140.0, 140.0},  // exactly on a slot boundary
      {100.0, 0.0, 150.0, 100.0},   // no interval: the deadline only moves by it
      {100.0, -4.0, 150.0, 96.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ravelin::NextFrameDeadline(c.deadline, c.interval, c.now), c.next)
        << c.deadline << " " << c.interval << " " << c.now;
  }
}

class PacedLoop : public RuntimeTest {
 protected:
  // Times (ms) at which each FRAME_SHOW returned.
  std::vector<double> RunFrames(int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
      FRAME_SHOW();
      times.push_back(TIMER_MS());
    }
    return times;
  }
};

TEST_F(PacedLoop, SixtyFramesPerSecondIsAnUpperBound) {
  Start(60);
  std::vector<double> t = RunFrames(31);
  // 30 intervals of 16.67 ms; a frame may never come earlier than its slot.
  // A first frame returned late on a busy machine shortens the span by its
  // lateness; one frame early would shorten it by a whole interval.
  EXPECT_GE(t.back() - t.front(), 30 * 1000.0 / 60.0 - 8.0);
}

TEST_F(PacedLoop, FramesAfterAStallAreNotRushed) {
  Start(60);
  RunFrames(3);
  WAIT_MS(100);
  std::vector<double> t = RunFrames(6);
  // The first frame after the stall may come at once; the rest keep the
  // interval. Catching up would bring several frames at once; measured over
  // four intervals, one frame that a busy machine returned late cannot pass
  // for that.
  const double interval = 1000.0 / 60.0;
  EXPECT_GE(t[5] - t[1], 4 * interval - 8.0) << "frames after the stall came in a rush";
}

TEST_F(PacedLoop, FrameRateZeroMeansTwoMilliseconds) {
  Start(60);
  for (RtNumber fps : {0.0, -3.0}) {
    FRAME_RATE_SET(fps);
    EXPECT_DOUBLE_EQ(ravelin::Runtime().renderer->frameInterval, 2.0);
  }
  std::vector<double> t = RunFrames(21);
  // Unpaced, 20 frames of this window take well under a millisecond each; a
  // first frame returned late on a busy machine shortens the span a little.
  EXPECT_GE(t.back() - t.front(), 20 * 2.0 - 4.0);
}

TEST_F(PacedLoop, TimerStartsNearZeroAndNeverGoesBack) {
  Start(60);
  double first = TIMER_MS();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1000.0);
  double previous = first;
  for (int i = 0; i < 5; ++i) {
    FRAME_SHOW();
    double now = TIMER_MS();
    EXPECT_GE(now, previous);
    previous = now;
  }
}

TEST(Waiting, NegativeAndNaNWaitsReturnAtOnce) {
  TIMER_INIT();
  for (RtNumber ms : {-5.0, -1e12, std::nan("")}) {
    double before = TIMER_RAW_MS();
    WAIT_MS(ms);
    EXPECT_LT(TIMER_RAW_MS() - before, 50.0);
  }
  double before = TIMER_RAW_MS();
  WAIT_MS(30.9);
  EXPECT_GE(TIMER_RAW_MS() - before, 30.0);
}

}  // namespace
