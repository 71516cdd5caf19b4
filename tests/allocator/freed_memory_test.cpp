#include "platform/freed_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <vector>

namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Takes `total` bytes in blocks of `block`, writes every page, frees them all.
void TakeTouchFree(std::size_t block, std::size_t total) {
  std::vector<char*> blocks;
  for (std::size_t taken = 0; taken < total; taken += block) {
    auto* bytes = static_cast<char*>(std::malloc(block));
    ASSERT_NE(bytes, nullptr);
    for (std::size_t i = 0; i < block; i += 4096) static_cast<volatile char*>(bytes)[i] = 1;
    blocks.push_back(bytes);
  }
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

#if defined(__GLIBC__)
// As a driver does in every frame: megabytes in small and large blocks,
// freed and taken again. The second time they come without the kernel
// handing pages over (a 16 MiB round trip would otherwise be 4096 faults).
TEST(FreedMemory, KeptMemoryIsTakenAgainWithoutPageFaults) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's; the release build runs this";
#endif
  ASSERT_TRUE(ravelin::platform::KeepFreedMemory());
  EXPECT_TRUE(ravelin::platform::KeepFreedMemory());  // once more changes nothing
  constexpr std::size_t kTotal = std::size_t{16} << 20;
  for (std::size_t block : {std::size_t{64} << 10, std::size_t{1} << 20, std::size_t{4} << 20}) {
    SCOPED_TRACE(block);
    TakeTouchFree(block, kTotal);
    const long before = MinorFaults();
    TakeTouchFree(block, kTotal);
    EXPECT_LT(MinorFaults() - before, 64);
  }
}
#endif

}  // namespace
