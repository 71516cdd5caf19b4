#include <fcntl.h>   // Required for: open(), O_NOFOLLOW
#include <unistd.h>  // Required for: readlink(), getcwd(), chdir(), write(), close()

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/descriptor_io.h"
#include "platform/platform.h"

namespace ravelin::platform {

std::string NativePath(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string result = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
  if (result.back() != '/') result += '/';
  return result;
}

std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

std::string ExecutableDirectory() {
  std::string path = ExecutablePath();
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

bool ChangeDirectory(const std::string& path) { return chdir(NativePath(path).c_str()) == 0; }

bool RemoveFile(const std::string& path) { return unlink(NativePath(path).c_str()) == 0; }

bool AppendToFile(const std::string& path, const char* bytes, std::size_t count) {
  // O_NOFOLLOW: the log lives in a shared temporary folder, so a planted
  // symbolic link must not redirect our writes.
  int fd = open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                0644);
  if (fd < 0) return false;
  bool ok = WriteFully(fd, bytes, count) == count;
  close(fd);
  return ok;
}

}  // namespace ravelin::platform
