#include <fcntl.h>     // Required for: open(), O_NOFOLLOW
#include <ftw.h>       // Required for: nftw()
#include <stdlib.h>    // Required for: mkdtemp()
#include <sys/stat.h>  // Required for: lstat(), fstat(), mkdir()
#include <unistd.h>    // Required for: readlink(), getcwd(), chdir(), write(), close(), geteuid()

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/descriptor_io.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace ravelin::platform {

std::string NativePath(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string TempDirectory() {
  std::string result = EnvironmentValue("TMPDIR").value_or("");
  if (result.empty()) {
    // /tmp is shared by every user, and anyone may plant a name in it (a FIFO
    // that hangs an open, a file that collects our lines), so the runtime's
    // files go to a folder of this user's own there.
    result = UserTempDirectory("/tmp/");
    static std::atomic<bool> told{false};
    if (result.empty() && !told.exchange(true)) {
      std::fprintf(stderr, "Ravelin: /tmp/ravelin-%u is not a private folder of this user; "
                   "no log or temporary files are written\n", static_cast<unsigned>(geteuid()));
    }
    return result;
  }
  if (result.back() != '/') result += '/';
  return result;
}

std::string UserTempDirectory(const std::string& parent) {
  const std::string folder = parent + "ravelin-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateDirectory(folder) ? folder + "/" : std::string();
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

bool MakePrivateDirectory(const std::string& parent, const std::string& prefix, std::string& path) {
  // mkdtemp picks a name nobody holds and makes the folder with mode 0700.
  std::string pattern = NativePath(parent) + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  path = pattern;
  return true;
}

bool IsPrivateDirectory(const std::string& path) {
  struct stat info {};
  return lstat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool RemoveDirectoryTree(const std::string& path) {
  // Depth first and physical: entries before their folder, links removed as links.
  auto removeOne = [](const char* name, const struct stat*, int, struct FTW*) {
    return remove(name);
  };
  return nftw(NativePath(path).c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool AppendToFile(const std::string& path, const char* bytes, std::size_t count) {
  // A log may sit in a folder others can plant names in: O_NOFOLLOW so a
  // symbolic link cannot redirect our writes, O_NONBLOCK so a FIFO cannot
  // hold the open, and only a regular file is written.
  int fd = open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                0644);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && WriteFully(fd, bytes, count) == count;
  close(fd);
  return ok;
}

}  // namespace ravelin::platform
