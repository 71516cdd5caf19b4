#include <fcntl.h>   // Required for: open(), O_EXCL, O_NOFOLLOW
#include <unistd.h>  // Required for: close(), unlink()

#include "platform/descriptor_io.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelin::platform {

bool WriteNewFile(const std::string& path, const void* bytes, std::size_t count) {
  // Only a file this call creates is written: nothing planted under the name,
  // a file or a symbolic link, is ever opened.
  const std::string native = NativePath(path);
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = WriteFully(fd, bytes, count) == count;
  if (::close(fd) != 0) ok = false;
  if (!ok) unlink(native.c_str());
  return ok;
}

}  // namespace ravelin::platform
