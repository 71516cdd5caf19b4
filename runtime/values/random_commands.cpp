// The program's random numbers: one process-wide ISAAC generator, seeded at
// start-up from the timer and again by RANDOM_SEED.
#include "ravelin.h"
#include "values/isaac.h"

namespace ravelin {

IsaacState& ProcessRandomGenerator() {
  // Seeded with 0 until start-up seeds it, so draws before then are still defined.
  static IsaacState generator = [] {
    IsaacState seeded;
    IsaacSeed(seeded, 0);
    return seeded;
  }();
  return generator;
}

}  // namespace ravelin

// Each draw costs a whole round and uses only its first word.
RtInt RANDOM_INT(RtInt n) {
  if (n < 1) return 0;
  ravelin::IsaacState& generator = ravelin::ProcessRandomGenerator();
  ravelin::IsaacRound(generator);
  // n + 1 is at most 2^31, so it fits the unsigned arithmetic and the result fits n's type.
  return static_cast<RtInt>(generator.results[0] % (static_cast<std::uint32_t>(n) + 1u));
}

void RANDOM_SEED(RtInt seed) {
  ravelin::IsaacSeed(ravelin::ProcessRandomGenerator(), static_cast<std::uint32_t>(seed));
}
