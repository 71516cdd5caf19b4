#include <fcntl.h>     // Required for: open(), fcntl(), O_EXCL, O_NOFOLLOW, O_NONBLOCK
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: read(), write(), lseek(), close()

#include <cerrno>

#include "platform/descriptor_io.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelin::platform {

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path) {
  close();
  // O_NONBLOCK only for the open itself: a FIFO of the requested name must not
  // hang the caller; it is refused below like any other non-regular file.
  int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  descriptor_ = fd;
  size_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

void InputFile::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  size_ = 0;
}

bool InputFile::seek(std::uint64_t offset) {
  if (descriptor_ < 0 || offset > size_) return false;
  return lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::size_t InputFile::read(void* buffer, std::size_t count) {
  return descriptor_ < 0 ? 0 : ReadFully(descriptor_, buffer, count);
}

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
