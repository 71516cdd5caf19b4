// How the process's allocator treats memory that has been freed.
#pragma once

#include <cstddef>

namespace ravelin::platform {

// ---- Freed memory (freed_memory.cpp) ----
// Keeps freed memory in the process for reuse instead of handing it back to
// the system at once. Called once at start-up, before the window exists;
// calling it again changes nothing. False where the C library has no such
// setting (the process then runs as before).
bool KeepFreedMemory();
// How much memory (bytes) is kept: freed blocks up to this size at the top
// of the heap stay, and blocks below it come from the heap, not from a
// mapping of their own.
constexpr std::size_t kKeptFreedBytes = std::size_t{64} << 20;

}  // namespace ravelin::platform
