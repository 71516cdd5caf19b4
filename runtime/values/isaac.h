// The ISAAC random generator (Bob Jenkins' public-domain design) with 32-bit
// words, and the one process-wide instance the random commands draw from.
#pragma once

#include <cstdint>

namespace ravelin {

struct IsaacState {
  static constexpr int kWords = 256;
  std::uint32_t memory[kWords] = {};   // internal state
  std::uint32_t results[kWords] = {};  // output of the latest round
  std::uint32_t a = 0;                 // accumulator
  std::uint32_t b = 0;                 // last result of the previous round
  std::uint32_t c = 0;                 // round counter
  std::uint32_t counter = 0;           // results not yet handed out
};

// Clears the accumulators, fills memory from `seed` with the two mixing passes
// (the seed is added into the first mixing word at every step of the first),
// runs one round and sets the counter to 256. Seed 0 gives the state of the
// reference generator seeded with zeros.
void IsaacSeed(IsaacState& state, std::uint32_t seed);

// One full round over the memory, writing 256 new results.
void IsaacRound(IsaacState& state);

// The generator behind RANDOM_INT and RANDOM_SEED.
IsaacState& ProcessRandomGenerator();

}  // namespace ravelin
