#include <dirent.h>    // Required for: opendir(), readdir(), closedir(), dirfd()
#include <fcntl.h>     // Required for: AT_* flags
#include <sys/stat.h>  // Required for: fstatat()

#include "platform/paths.h"

namespace ravelin::platform {

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DIR* dir = opendir(NativePath(path).c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    DirectoryEntry found;
    found.name = entry->d_name;
    found.isDirectory = entry->d_type == DT_DIR;
    // Links and file systems that do not fill d_type are asked directly; a
    // link counts as what it points to, as a user browsing the folder sees it.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      found.isDirectory = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back(std::move(found));
  }
  closedir(dir);
  return true;
}

}  // namespace ravelin::platform
