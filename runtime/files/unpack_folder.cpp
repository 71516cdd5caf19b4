#include "files/unpack_folder.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace ravelin::files {

bool UnpackFolder::Ready() {
  if (closed_) return false;
  const std::string parent = platform::TempDirectory();
  if (parent.empty()) return false;  // no folder of this user's to unpack into
  if (!path_.empty() && owner_ == platform::ProcessId()) {
    if (parent == parent_ && platform::IsPrivateDirectory(path_)) return true;
    // The temporary folder changed (TMPDIR was set anew): the old folder goes.
    platform::RemoveDirectoryTree(path_);
  }
  // A folder removed from outside, or inherited from the parent of a fork, is
  // not used: a fresh one is made.
  path_.clear();
  if (!platform::MakePrivateDirectory(parent, "ravelin-unpack-", path_)) return false;
  parent_ = parent;
  owner_ = platform::ProcessId();
  return true;
}

std::string UnpackFolder::Write(std::string_view entryName, const void* bytes, std::size_t count) {
  if (!Ready()) return {};
  // A serial number first, so two lookups of one entry (the general and the
  // player resolver) each get their own file; separators in a name from the
  // pack never lead out of the folder.
  std::string name = path_ + "/" + std::to_string(++serial_) + "-";
  for (char c : entryName) name += c == '/' || c == '\\' ? '_' : c;
  return platform::WriteNewFile(name, bytes, count) ? name : std::string();
}

void UnpackFolder::Close() {
  if (!path_.empty() && owner_ == platform::ProcessId()) platform::RemoveDirectoryTree(path_);
  path_.clear();
  closed_ = true;
}

UnpackFolder& UnpackedFiles() {
  static UnpackFolder& folder = *new UnpackFolder;  // never destroyed: the files' stop empties it
  return folder;
}

}  // namespace ravelin::files
