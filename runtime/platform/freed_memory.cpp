#include "platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ravelin::platform {

// The software OpenGL driver (Mesa's llvmpipe) allocates its per-frame
// triangle data in many blocks during every draw and frees them all when the
// frame is shown. glibc gives the freed top of the heap back to the kernel as
// soon as more than 128 KiB of it is free, so every frame the kernel hands
// the same megabytes back page by page: thousands of page faults a frame,
// whatever the runtime draws from. Kept memory is reused without them.
bool KeepFreedMemory() {
#if defined(__GLIBC__)
  static const bool kept = [] {
    // Setting either turns off glibc's own adjustment of both, so both are
    // set: blocks up to half the kept size come from the heap (glibc's own
    // ceiling for that adjustment), and up to the kept size stays free at
    // its top.
    const bool heap = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kKeptFreedBytes / 2)) != 0;
    const bool trim = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreedBytes)) != 0;
    return heap && trim;
  }();
  return kept;
#else
  return false;
#endif
}

}  // namespace ravelin::platform
