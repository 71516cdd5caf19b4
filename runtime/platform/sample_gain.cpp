#include "platform/sample_gain.h"

#include <cmath>

namespace ravelin::platform {

void ScaleSamples(std::int16_t* samples, std::size_t count, float gain) {
  // From 32768 on, every sample but 0 is held at its limit anyway; within
  // that, every product converts to int below.
  if (std::isnan(gain)) gain = 0.0f;
  gain = gain < -32768.0f ? -32768.0f : gain;
  gain = gain > 32768.0f ? 32768.0f : gain;
  for (std::size_t i = 0; i < count; ++i) {
    const float product = static_cast<float>(samples[i]) * gain;
    // The conversion truncates; the part it dropped is exact in float, and a
    // half or more of it rounds away from zero.
    const int whole = static_cast<int>(product);
    const float dropped = product - static_cast<float>(whole);
    int value = whole + static_cast<int>(dropped >= 0.5f) - static_cast<int>(dropped <= -0.5f);
    value = value < -32768 ? -32768 : value;
    value = value > 32767 ? 32767 : value;
    samples[i] = static_cast<std::int16_t>(value);
  }
}

}  // namespace ravelin::platform
