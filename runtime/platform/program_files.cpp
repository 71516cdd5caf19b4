#include <fcntl.h>     // Required for: open(), fcntl(), O_NONBLOCK, O_EXCL, O_NOFOLLOW
#include <sys/stat.h>  // Required for: fstat(), stat(), lstat(), mkdir(), fchmod()
#include <unistd.h>    // Required for: read(), write(), lseek(), close(), unlink(), readlink(),
                       //               fsync(), fchown(), getpid()

#include <atomic>
#include <cerrno>
#include <cstdio>  // Required for: rename()

#include "platform/descriptor_io.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelin::platform {
namespace {

// True when the name exists (links followed) as something other than a
// regular file: a FIFO, a device or a folder is never opened for writing,
// let alone removed to make room.
bool NamesSomethingElseThanAFile(const std::string& native) {
  struct stat info {};
  return stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a name finally stands for, every symbolic link followed (also a
// dangling one: writing creates its target). False for a link loop, an
// unreadable link or a final target that is not a regular file.
bool FinalTarget(std::string path, std::string& target, struct stat& info, bool& exists) {
  constexpr int kMaxLinkHops = 40;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) return false;
      exists = false;
      target = path;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      target = path;
      return S_ISREG(info.st_mode);
    }
    std::string link(4096, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return false;
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + link;
  }
  return false;
}

// A file beside target that nobody else can have opened: created exclusively,
// never through a link. Returns its descriptor, or -1.
int CreateSibling(const std::string& target, int access, mode_t mode, std::string& name) {
  // Atomic: replacements may be made from more than one thread.
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = target.find_last_of('/');
  // Kept short enough that the decorated name still fits a folder entry.
  const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = FolderOf(target) + "." + base + "." + std::to_string(getpid()) + "-" +
           std::to_string(++counter) + ".tmp";
    const int fd = ::open(name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A new file to take the place of the one a name stands for, every link
// followed: made beside that final target and, when the target exists, given
// its owner (where the system allows) and its mode, so renaming it over the
// target changes the contents alone. Its descriptor (opened with `access`), or
// -1 when the name stands for something other than a regular file or nothing
// could be made.
int CreateReplacement(const std::string& native, int access, std::string& target, std::string& replacement) {
  struct stat info {};
  bool exists = false;
  if (!FinalTarget(native, target, info, exists)) return -1;
  const int fd = CreateSibling(target, access, exists ? 0600 : 0666, replacement);
  if (fd < 0 || !exists) return fd;
  // The owner where the system allows it (else at least the group), then the
  // mode, which a change of owner may have stripped of set-id bits.
  if (fchown(fd, info.st_uid, info.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
    // Not ours to give away: the file stays with this user, its mode still restored.
  }
  if (fchmod(fd, info.st_mode & 07777) != 0) {
    ::close(fd);
    unlink(replacement.c_str());
    return -1;
  }
  return fd;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

}  // namespace

ProgramFile::~ProgramFile() { Close(); }

bool ProgramFile::Open(const std::string& path, Mode mode) {
  Close();
  const std::string native = NativePath(path);
  if (mode != Mode::ReadExisting && NamesSomethingElseThanAFile(native)) return false;
  int fd = -1;
  switch (mode) {
    case Mode::ReadExisting:
      // O_NONBLOCK only for the open: a FIFO of that name must not hang the
      // program; it is refused below like every other non-regular file.
      fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      break;
    case Mode::ReplaceAndOpen: {
      // A new file takes the old one's place at once: a reader still holding
      // the old one (a copy onto itself, another channel) keeps its bytes. It
      // goes where the name's links lead and keeps the old file's mode, as a
      // write-back does; the links stay links.
      std::string target, replacement;
      fd = CreateReplacement(native, O_RDWR, target, replacement);
      if (fd >= 0 && std::rename(replacement.c_str(), target.c_str()) != 0) {
        ::close(fd);
        unlink(replacement.c_str());
        fd = -1;
      }
      break;
    }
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

void ProgramFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  size_ = 0;
}

std::size_t ProgramFile::Read(void* buffer, std::size_t count) {
  return descriptor_ < 0 ? 0 : ReadFully(descriptor_, buffer, count);
}

std::size_t ProgramFile::Write(const void* buffer, std::size_t count) {
  return descriptor_ < 0 ? 0 : WriteFully(descriptor_, buffer, count);
}

bool ProgramFile::Seek(std::int64_t offset, Origin origin) {
  if (descriptor_ < 0) return false;
  const int whence = origin == Origin::Start ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  return lseek(descriptor_, static_cast<off_t>(offset), whence) >= 0;
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(const std::string& path) {
  Abandon();
  descriptor_ = CreateReplacement(NativePath(path), O_WRONLY, target_, newFile_);
  if (descriptor_ < 0) {
    newFile_.clear();
    return false;
  }
  writeFailed_ = false;
  return true;
}

bool FileReplacement::Write(const void* bytes, std::size_t count) {
  if (descriptor_ < 0) return false;
  if (WriteFully(descriptor_, bytes, count) != count) writeFailed_ = true;
  return !writeFailed_;
}

bool FileReplacement::Commit() {
  if (descriptor_ < 0) return false;
  bool ok = !writeFailed_;
  // Renamed over the target only once complete and on disk, so a crash leaves
  // the old contents or the new, never a mixture; a link that led here stays a link.
  ok = ok && fsync(descriptor_) == 0;
  if (::close(descriptor_) != 0) ok = false;
  descriptor_ = -1;
  ok = ok && std::rename(newFile_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    unlink(newFile_.c_str());
    newFile_.clear();
    return false;
  }
  newFile_.clear();
  SyncFolder(FolderOf(target_));
  return true;
}

void FileReplacement::Abandon() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!newFile_.empty()) unlink(newFile_.c_str());
  newFile_.clear();
}

bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t count) {
  FileReplacement replacement;
  return replacement.Begin(path) && replacement.Write(bytes, count) && replacement.Commit();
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
