#include "path/cost_map.h"

#include <cstring>
#include <limits>

namespace ravelin::path {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A value above 0 is walkable; as an unsigned number value - 1 then lies below
// this, and every other value at or above it.
constexpr std::uint32_t kFirstWall = 0x7FFFFFFFu;

// The scan reads every cell of the grid on each search, so it has to run at
// memory speed: four independent vectors of cells per step, as wide as the
// processor allows (16 bytes on every x86-64 and ARM64 processor, 32 or 64
// where AVX2 or AVX-512 is there).
using Doubles16 = double __attribute__((vector_size(16)));
using Doubles32 = double __attribute__((vector_size(32)));
using Doubles64 = double __attribute__((vector_size(64)));
using Words16 = std::uint32_t __attribute__((vector_size(16)));
using Words32 = std::uint32_t __attribute__((vector_size(32)));
using Words64 = std::uint32_t __attribute__((vector_size(64)));

// Inlined into each processor-specific function, so it is compiled for its ISA.
template <typename V>
[[gnu::always_inline]] inline double ScanDoubles(const double* values, std::int64_t cells) {
  constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(double));
  V inf;
  for (int k = 0; k < kWidth; ++k) inf[k] = kInf;
  V low[4] = {inf, inf, inf, inf};
  std::int64_t i = 0;
  for (; i + 4 * kWidth <= cells; i += 4 * kWidth) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      V v;
      std::memcpy(&v, values + i + k * kWidth, sizeof v);
      v = v > 0.0 ? v : inf;  // NaN is not above 0 either
      low[k] = v < low[k] ? v : low[k];
    }
  }
  double cheapest = kInf;
  for (const V& l : low) {
    for (int k = 0; k < kWidth; ++k) {
      if (l[k] < cheapest) cheapest = l[k];
    }
  }
  for (; i < cells; ++i) {
    if (values[i] > 0.0 && values[i] < cheapest) cheapest = values[i];
  }
  return cheapest;
}

template <typename V>
[[gnu::always_inline]] inline std::uint32_t ScanWords(const std::int32_t* values, std::int64_t cells) {
  constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(std::uint32_t));
  V none;
  for (int k = 0; k < kWidth; ++k) none[k] = UINT32_MAX;
  V low[4] = {none, none, none, none};
  std::int64_t i = 0;
  for (; i + 4 * kWidth <= cells; i += 4 * kWidth) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      V v;
      std::memcpy(&v, values + i + k * kWidth, sizeof v);
      v -= 1u;
      low[k] = v < low[k] ? v : low[k];
    }
  }
  std::uint32_t lowest = UINT32_MAX;
  for (const V& l : low) {
    for (int k = 0; k < kWidth; ++k) {
      if (l[k] < lowest) lowest = l[k];
    }
  }
  for (; i < cells; ++i) {
    const std::uint32_t v = static_cast<std::uint32_t>(values[i]) - 1u;
    if (v < lowest) lowest = v;
  }
  return lowest;
}

using DoubleScan = double (*)(const double*, std::int64_t);
using WordScan = std::uint32_t (*)(const std::int32_t*, std::int64_t);

double ScanDoubles16(const double* values, std::int64_t cells) { return ScanDoubles<Doubles16>(values, cells); }
std::uint32_t ScanWords16(const std::int32_t* values, std::int64_t cells) { return ScanWords<Words16>(values, cells); }

#if defined(__x86_64__)
[[gnu::target("avx2")]] double ScanDoubles32(const double* values, std::int64_t cells) {
  return ScanDoubles<Doubles32>(values, cells);
}
[[gnu::target("avx2")]] std::uint32_t ScanWords32(const std::int32_t* values, std::int64_t cells) {
  return ScanWords<Words32>(values, cells);
}
[[gnu::target("avx512f")]] double ScanDoubles64(const double* values, std::int64_t cells) {
  return ScanDoubles<Doubles64>(values, cells);
}
[[gnu::target("avx512f")]] std::uint32_t ScanWords64(const std::int32_t* values, std::int64_t cells) {
  return ScanWords<Words64>(values, cells);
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
  const double cheapest = scan(values, cells);
  if (cheapest < kInf) return cheapest;
  // Only infinite values are above 0, or none is.
  for (std::int64_t i = 0; i < cells; ++i) {
    if (values[i] > 0.0) return kInf;
  }
  return 0.0;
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
