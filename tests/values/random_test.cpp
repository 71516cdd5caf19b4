// The ISAAC generator and the random commands built on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ravelin.h"
#include "values/isaac.h"

namespace {

// Every call draws from the one generator that RANDOM_SEED sets, so the results depend on how many
// draws came before.
std::vector<RtInt> Draws(RtInt n, int count) {
  std::vector<RtInt> draws;
  for (int i = 0; i < count; ++i) draws.push_back(RANDOM_INT(n));
  return draws;
}

// The published test vector of ISAAC: the generator seeded with zeros, after
// its seeding round, produces these first words in its next round.
constexpr std::uint32_t kZeroSeedSecondRound[] = {0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f,
                                                  0x433f1afb, 0xedec154a, 0xd8370487, 0x46ca4f9a};

// Seeding with 0 must reset all state, so the leftover memory and a, b, c set here must not change
// the outcome. The counter reads 256 after seeding, and c counts rounds: 1 after seeding and 2
// after one more round.
TEST(Isaac, SeedZeroIsTheReferenceGeneratorSeededWithZeros) {
  ravelin::IsaacState state;
  state.memory[7] = 12345;  // leftovers of an earlier seeding must not matter
  state.a = state.b = state.c = 99;
  ravelin::IsaacSeed(state, 0);
  EXPECT_EQ(state.counter, 256u);
  EXPECT_EQ(state.c, 1u) << "seeding runs exactly one round";

  ravelin::IsaacRound(state);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state.results[i], kZeroSeedSecondRound[i]) << "word " << i;
  EXPECT_EQ(state.c, 2u);
}

// For each single-bit seed, at most three of the 256 memory words may match those of seed 0.
TEST(Isaac, EverySeedBitChangesTheMemory) {
  ravelin::IsaacState zero;
  ravelin::IsaacSeed(zero, 0);
  for (int bit = 0; bit < 32; ++bit) {
    ravelin::IsaacState other;
    ravelin::IsaacSeed(other, std::uint32_t{1} << bit);
    int sameWords = 0;
    for (int i = 0; i < 256; ++i) sameWords += other.memory[i] == zero.memory[i];
    EXPECT_LT(sameWords, 4) << "bit " << bit;
  }
}

TEST(RandomCommands, DrawsAreTheFirstWordOfEachNewRound) {
  RANDOM_SEED(0);
  // n = INT32_MAX draws modulo 2^31: the low 31 bits of the word.
  EXPECT_EQ(RANDOM_INT(INT32_MAX), static_cast<RtInt>(kZeroSeedSecondRound[0] & 0x7FFFFFFF));

  ravelin::IsaacState reference;
  ravelin::IsaacSeed(reference, 0);
  RANDOM_SEED(0);
  for (int i = 0; i < 100; ++i) {
    ravelin::IsaacRound(reference);
    // Each draw spends a whole fresh round and uses only its first word. For n = 1000 the draw is
    // that word % 1001, so it lies in 0..1000.
    ASSERT_EQ(RANDOM_INT(1000), static_cast<RtInt>(reference.results[0] % 1001)) << "draw " << i;
  }
}

// Re-seeding restarts the sequence even after ten extra draws with a different n. Each seed,
// negative ones included, must also give a sequence of its own.
TEST(RandomCommands, TheSameSeedGivesTheSameSequenceAndOthersDiffer) {
  const RtInt seeds[] = {0, 1, 2, -1, 123456789, INT32_MIN};
  std::vector<std::vector<RtInt>> sequences;
  for (RtInt seed : seeds) {
    RANDOM_SEED(seed);
    const std::vector<RtInt> first = Draws(1000000, 64);
    Draws(5, 10);
    RANDOM_SEED(seed);
    EXPECT_EQ(Draws(1000000, 64), first) << "seed " << seed;
    for (const auto& earlier : sequences) EXPECT_NE(first, earlier) << "seed " << seed;
    sequences.push_back(first);
  }
}

TEST(RandomCommands, DrawsStayInZeroToNAndReachBothEnds) {
  RANDOM_SEED(20240601);
  const struct {
    RtInt n;
    int draws;
  } ranges[] = {{6, 1000000}, {1, 100000}, {99, 100000}};
  for (const auto& [n, draws] : ranges) {
    // There are n + 1 slots, because the range includes both 0 and n.
    std::vector<int> seen(n + 1);
    for (int i = 0; i < draws; ++i) {
      const RtInt draw = RANDOM_INT(n);
      ASSERT_GE(draw, 0);
      ASSERT_LE(draw, n);
      ++seen[draw];
    }
    // Each value should come up about draws / (n + 1) times.
    for (RtInt v = 0; v <= n; ++v) {
      // Integer arithmetic sets the threshold at nine tenths of the even share. For n = 6 with
      // 1000000 draws, the share is 142857, so each value must appear more than 128571 times.
      EXPECT_GT(seen[v], draws / (n + 1) * 9 / 10) << "value " << v << " of 0.." << n;
    }
  }
  // For these n, n + 1 reaches or nears 2^31, so only the bounds are checked.
  for (RtInt n : {INT32_MAX, INT32_MAX - 1, 1 << 30}) {
    for (int i = 0; i < 1000; ++i) {
      const RtInt draw = RANDOM_INT(n);
      ASSERT_GE(draw, 0);
      ASSERT_LE(draw, n);
    }
  }
}

// The first draw after seed 7 is recorded first. The empty ranges then run after a fresh seed 7,
// and the next draw must still match, which shows that no round was used for them.
TEST(RandomCommands, RangesBelowOneGiveZeroWithoutDrawing) {
  RANDOM_SEED(7);
  const RtInt expected = RANDOM_INT(1000000);
  RANDOM_SEED(7);
  for (RtInt n : {0, -5, INT32_MIN}) EXPECT_EQ(RANDOM_INT(n), 0) << n;
  EXPECT_EQ(RANDOM_INT(1000000), expected) << "no round was spent on the empty ranges";
}

}  // namespace
