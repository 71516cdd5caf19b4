// Whole reads and writes on POSIX file descriptors, resumed after signals.
#pragma once

#include <cstddef>

namespace ravelin::platform {

// Reads until count bytes arrived, the file ended or reading failed; returns the bytes read.
std::size_t ReadFully(int descriptor, void* buffer, std::size_t count);
// Writes until all count bytes are out or writing failed; returns the bytes written.
std::size_t WriteFully(int descriptor, const void* buffer, std::size_t count);

}  // namespace ravelin::platform
