// Volume applied to 16-bit samples on their way into the mix.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ravelin::platform {

// ---- Sample gain (sample_gain.cpp) ----
// Every sample becomes sample x gain, multiplied in float, rounded to the
// nearest integer (halves away from zero) and held within 16 bits: exactly
// std::lround of the float product, clamped, wherever lround has an answer.
// Gains too large for it hold every sample but 0 at the limit of its side;
// a NaN gain gives silence. Written for the vectoriser: no call and no
// branch per sample.
void ScaleSamples(std::int16_t* samples, std::size_t count, float gain);

}  // namespace ravelin::platform
