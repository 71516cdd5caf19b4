#include <fcntl.h>     // Required for: open(), fcntl(), O_NONBLOCK
#include <sys/stat.h>  // Required for: fstat(), stat(), mkdir()
#include <unistd.h>    // Required for: read(), write(), lseek(), close(), unlink()

#include <cerrno>

#include "platform/descriptor_io.h"
#include "platform/platform.h"

namespace ravelin::platform {

ProgramFile::~ProgramFile() { close(); }

bool ProgramFile::open(const std::string& path, Mode mode) {
  close();
  const std::string native = NativePath(path);
  int fd = -1;
  switch (mode) {
    case Mode::ReadExisting:
      // O_NONBLOCK only for the open: a FIFO of that name must not hang the
      // program; it is refused below like every other non-regular file.
      fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      break;
    case Mode::ReplaceAndOpen:
      // Removing first gives a new file: a reader still holding the old one
      // (a copy onto itself, another channel) keeps its bytes, and a symbolic
      // link of the name is replaced instead of followed.
      unlink(native.c_str());
      fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      break;
    case Mode::AppendOrCreate:
      fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
      break;
  }
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (mode == Mode::AppendOrCreate && lseek(fd, 0, SEEK_END) < 0)) {
    ::close(fd);
    return false;
  }
  descriptor_ = fd;
  size_ = mode == Mode::ReadExisting ? static_cast<std::uint64_t>(info.st_size) : 0;
  return true;
}

void ProgramFile::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  size_ = 0;
}

std::size_t ProgramFile::read(void* buffer, std::size_t count) {
  return descriptor_ < 0 ? 0 : ReadFully(descriptor_, buffer, count);
}

std::size_t ProgramFile::write(const void* buffer, std::size_t count) {
  return descriptor_ < 0 ? 0 : WriteFully(descriptor_, buffer, count);
}

bool ProgramFile::seek(std::int64_t offset, Origin origin) {
  if (descriptor_ < 0) return false;
  const int whence = origin == Origin::Start ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  return lseek(descriptor_, static_cast<off_t>(offset), whence) >= 0;
}

bool RegularFileSize(const std::string& path, std::uint64_t& size) {
  struct stat info {};
  if (stat(NativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDirectory(const std::string& path) { return mkdir(NativePath(path).c_str(), 0777) == 0; }

std::string AbsolutePath(const std::string& path) {
  std::string native = NativePath(path);
  if (native.empty() || native.front() == '/') return native;
  std::string folder = CurrentDirectory();
  if (folder.empty()) return native;
  if (folder.back() != '/') folder += '/';
  return folder + native;
}

}  // namespace ravelin::platform
