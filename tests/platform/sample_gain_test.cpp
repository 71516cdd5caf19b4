#include "platform/sample_gain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using ravelin::platform::ScaleSamples;

// The volume as it was first written: the float product rounded by lround, then clamped.
std::int16_t Reference(std::int16_t sample, float gain) {
  const long value = std::lround(sample * gain);
  return static_cast<std::int16_t>(std::clamp<long>(value, SHRT_MIN, SHRT_MAX));
}

// Every 16-bit sample, for gains the runtime makes (whole decibels from
// silence to full, as 10^(dB/20) in float), and for edges: halves and
// near-halves of the rounding, gains above one that need the clamp, zero and
// negative. (Products beyond lround's range, and NaN, are left out: there it
// has no defined answer.)
TEST(SampleGain, EveryInputGivesWhatLroundAndClampGive) {
  std::vector<float> gains;
  for (int hundredthsDb = -10000; hundredthsDb <= 0; hundredthsDb += 100) {
    gains.push_back(static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0)));
  }
  for (float g : {1.0f, std::nextafter(1.0f, 0.0f), 0.5f, 0.25f, 0.75f, 1.5f, 2.0f, 3.0f, 1e-5f, 1e-30f, 0.0f, -0.0f,
                  -0.5f, -1.0f, -1.5f, 32767.0f, 32768.0f, 40000.0f, -40000.0f, 1e6f, -1e6f, 1e14f, -1e14f,
                  std::numeric_limits<float>::denorm_min(), 0.499999970f, 0.500000060f}) {
    gains.push_back(g);
  }
  std::vector<std::int16_t> all(65536), scaled(65536);
  for (int i = 0; i < 65536; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i - 32768);
  for (float gain : gains) {
    scaled = all;
    ScaleSamples(scaled.data(), scaled.size(), gain);
    int wrong = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (scaled[i] != Reference(all[i], gain) && ++wrong <= 3) {
        ADD_FAILURE() << "gain " << gain << ", sample " << all[i] << ": " << scaled[i] << " instead of "
                      << Reference(all[i], gain);
      }
    }
    EXPECT_EQ(wrong, 0) << "gain " << gain;
  }
}

// Gains too large for lround hold each sample at the limit on its side
// (0 stays 0), and a NaN gain gives silence.
TEST(SampleGain, HugeAndNanGainsStayDefined) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::int16_t> samples = {1, -1, 32767, -32768, 0};
  struct Case {
    float gain;
    std::vector<std::int16_t> expected;
  };
  for (const Case& c : {Case{1e30f, {32767, -32768, 32767, -32768, 0}}, Case{inf, {32767, -32768, 32767, -32768, 0}},
                        Case{-inf, {-32768, 32767, -32768, 32767, 0}},
                        Case{std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0, 0}}}) {
    std::vector<std::int16_t> scaled = samples;
    ScaleSamples(scaled.data(), scaled.size(), c.gain);
    EXPECT_EQ(scaled, c.expected) << "gain " << c.gain;
  }
}

// Only the given samples change: a count shorter than the buffer leaves the rest.
TEST(SampleGain, TouchesOnlyTheCountGiven) {
  std::vector<std::int16_t> samples = {1000, -1000, 3, 1000};
  ScaleSamples(samples.data(), 3, 0.5f);
  EXPECT_EQ(samples, (std::vector<std::int16_t>{500, -500, 2, 1000}));
  ScaleSamples(nullptr, 0, 0.5f);  // nothing to do
}

}  // namespace
