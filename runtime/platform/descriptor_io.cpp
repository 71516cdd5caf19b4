#include "platform/descriptor_io.h"

#include <unistd.h>  // Required for: read(), write()

#include <cerrno>

namespace ravelin::platform {

namespace {

// Repeats a transfer that may move fewer bytes than asked until count bytes
// went through, the data ended or the call failed for good (an interrupted
// call is repeated). transfer(done) moves bytes from offset done on.
template <typename Transfer>
std::size_t Fully(std::size_t count, Transfer transfer) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = transfer(done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

std::size_t ReadFully(int descriptor, void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  return Fully(count, [&](std::size_t done) { return ::read(descriptor, out + done, count - done); });
}

std::size_t WriteFully(int descriptor, const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  return Fully(count, [&](std::size_t done) { return ::write(descriptor, in + done, count - done); });
}

}  // namespace ravelin::platform
