// The ISAAC generation round and seeding. All arithmetic wraps at 32 bits.
#include "values/isaac.h"

namespace ravelin {

namespace {

constexpr std::uint32_t kGoldenRatio = 0x9E3779B9u;

// Eight mixing words scrambled together; used while filling the memory.
struct Mixer {
  std::uint32_t w[8] = {kGoldenRatio, kGoldenRatio, kGoldenRatio, kGoldenRatio,
                        kGoldenRatio, kGoldenRatio, kGoldenRatio, kGoldenRatio};

  void Mix() {
    auto& [a, b, c, d, e, f, g, h] = w;
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
  }
};

}  // namespace

void IsaacRound(IsaacState& s) {
  constexpr int kHalf = IsaacState::kWords / 2;
  s.c += 1;
  s.b += s.c;
  for (int i = 0; i < IsaacState::kWords; ++i) {
    const std::uint32_t x = s.memory[i];
    switch (i % 4) {
      case 0: s.a ^= s.a << 13; break;
      case 1: s.a ^= s.a >> 6; break;
      case 2: s.a ^= s.a << 2; break;
      default: s.a ^= s.a >> 16; break;
    }
    s.a += s.memory[(i + kHalf) % IsaacState::kWords];
    const std::uint32_t y = s.memory[(x >> 2) % IsaacState::kWords] + s.a + s.b;
    s.memory[i] = y;
    s.b = s.memory[(y >> 10) % IsaacState::kWords] + x;
    s.results[i] = s.b;
  }
}

void IsaacSeed(IsaacState& s, std::uint32_t seed) {
  s.a = s.b = s.c = 0;
  s.counter = 0;
  Mixer mixer;
  for (int i = 0; i < 4; ++i) mixer.Mix();

  // First pass: the seed goes into the first word at every step, where the
  // reference generator adds its seed array (all zeros for seed 0).
  for (int i = 0; i < IsaacState::kWords; i += 8) {
    mixer.w[0] += seed;
    mixer.Mix();
    for (int j = 0; j < 8; ++j) s.memory[i + j] = mixer.w[j];
  }
  // Second pass: every memory word feeds back in, so each depends on all of the first pass.
  for (int i = 0; i < IsaacState::kWords; i += 8) {
    for (int j = 0; j < 8; ++j) mixer.w[j] += s.memory[i + j];
    mixer.Mix();
    for (int j = 0; j < 8; ++j) s.memory[i + j] = mixer.w[j];
  }

  IsaacRound(s);
  s.counter = IsaacState::kWords;
}

}  // namespace ravelin
