#include "path/cost_map.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace ravelin::path {

namespace {

// Both scans look for the smallest value above 0 as the smallest unsigned
// `bits - 1`: 0 (and -0.0) wraps round to the top, negative numbers have the
// top bit set, and positive doubles and integers order like their bits, so
// one subtraction and one unsigned minimum per cell decide.
constexpr std::uint32_t kFirstWall = 0x7FFFFFFFu;  // int32: at or above this, no value was above 0
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000u;  // +inf; every bit pattern above is NaN

// The scan reads every cell of the grid on each search, so it has to run at
// memory speed: four independent vectors of cells per step, as wide as the
// processor allows (16 bytes on every x86-64 and ARM64 processor, 32 or 64
// where AVX2 or AVX-512 is there).
using Words16 = std::uint32_t __attribute__((vector_size(16)));
using Words32 = std::uint32_t __attribute__((vector_size(32)));
using Words64 = std::uint32_t __attribute__((vector_size(64)));
using Quads16 = std::uint64_t __attribute__((vector_size(16)));
using Quads32 = std::uint64_t __attribute__((vector_size(32)));
using Quads64 = std::uint64_t __attribute__((vector_size(64)));

// The smallest `bits - 1` over `cells` elements of V's element size.
// Inlined into each processor-specific function, so it is compiled for its ISA.
template <typename V>
[[gnu::always_inline]] inline auto LowestBitsMinusOne(const void* values, std::int64_t cells) {
  using Bits = std::remove_cvref_t<decltype(V{}[0])>;
  constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(Bits));
  const auto* bytes = static_cast<const unsigned char*>(values);
  V none;
  for (int k = 0; k < kWidth; ++k) none[k] = std::numeric_limits<Bits>::max();
  V low[4] = {none, none, none, none};
  std::int64_t i = 0;
  for (; i + 4 * kWidth <= cells; i += 4 * kWidth) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      V v;
      std::memcpy(&v, bytes + (i + k * kWidth) * sizeof(Bits), sizeof v);
      v -= 1;
      low[k] = v < low[k] ? v : low[k];
    }
  }
  Bits lowest = std::numeric_limits<Bits>::max();
  for (const V& l : low) {
    for (int k = 0; k < kWidth; ++k) {
      if (l[k] < lowest) lowest = l[k];
    }
  }
  for (; i < cells; ++i) {
    Bits v;
    std::memcpy(&v, bytes + i * sizeof(Bits), sizeof v);
    if (v - 1 < lowest) lowest = v - 1;
  }
  return lowest;
}

using DoubleScan = std::uint64_t (*)(const double*, std::int64_t);
using WordScan = std::uint32_t (*)(const std::int32_t*, std::int64_t);

std::uint64_t ScanDoubles16(const double* values, std::int64_t cells) {
  return LowestBitsMinusOne<Quads16>(values, cells);
}
std::uint32_t ScanWords16(const std::int32_t* values, std::int64_t cells) {
  return LowestBitsMinusOne<Words16>(values, cells);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] std::uint64_t ScanDoubles32(const double* values, std::int64_t cells) {
  return LowestBitsMinusOne<Quads32>(values, cells);
}
[[gnu::target("avx2")]] std::uint32_t ScanWords32(const std::int32_t* values, std::int64_t cells) {
  return LowestBitsMinusOne<Words32>(values, cells);
}
[[gnu::target("avx512f")]] std::uint64_t ScanDoubles64(const double* values, std::int64_t cells) {
  return LowestBitsMinusOne<Quads64>(values, cells);
}
[[gnu::target("avx512f")]] std::uint32_t ScanWords64(const std::int32_t* values, std::int64_t cells) {
  return LowestBitsMinusOne<Words64>(values, cells);
}
#endif

// The widest scan this processor runs, chosen once.
template <typename Scan>
Scan Widest(Scan sse2, [[maybe_unused]] Scan avx2, [[maybe_unused]] Scan avx512) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return avx512;
  if (__builtin_cpu_supports("avx2")) return avx2;
#endif
  return sse2;
}

}  // namespace

double CheapestValue(const double* values, std::int64_t cells) {
#if defined(__x86_64__)
  static const DoubleScan scan = Widest<DoubleScan>(ScanDoubles16, ScanDoubles32, ScanDoubles64);
#else
  static const DoubleScan scan = ScanDoubles16;
#endif
  const std::uint64_t lowest = scan(values, cells);
  // Below +inf's bits lie the finite positive numbers; +inf itself is kept.
  if (lowest >= kInfinityBits) return 0.0;  // no value above 0: NaN, 0 and negatives only
  return std::bit_cast<double>(lowest + 1u);
}

double CheapestValue(const std::int32_t* values, std::int64_t cells) {
#if defined(__x86_64__)
  static const WordScan scan = Widest<WordScan>(ScanWords16, ScanWords32, ScanWords64);
#else
  static const WordScan scan = ScanWords16;
#endif
  const std::uint32_t lowest = scan(values, cells);
  return lowest < kFirstWall ? static_cast<double>(lowest + 1u) : 0.0;
}

}  // namespace ravelin::path
