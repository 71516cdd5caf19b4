// Paths, folders and the files the runtime keeps for itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

// ---- Paths and files (paths.cpp) ----
std::string NativePath(std::string path);  // "\" turned into "/" before a system call
// The folder the runtime calls temporary (its log, unpacked files), always
// ending in "/": $TMPDIR when set, else this user's folder under /tmp (see
// UserTempDirectory). Empty when that folder is not safely this user's: then
// nothing is written there, and standard error says so once.
std::string TempDirectory();
// This user's folder "ravelin-<uid>" under parent (which ends in "/"), made
// with mode 0700 when missing, ending in "/". Empty unless it is a real folder
// (not a link) owned by this user that no one else may enter: a shared parent
// lets anyone plant that name first.
std::string UserTempDirectory(const std::string& parent);
std::string ExecutablePath();              // the running program's file
std::string ExecutableDirectory();         // its folder, ending in "/"
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);
bool RemoveFile(const std::string& path);  // false when absent or not removable
// A new folder under parent (which ends in "/") with a fresh name starting
// with prefix, readable and writable by this user alone; false when none could be made.
bool MakePrivateDirectory(const std::string& parent, const std::string& prefix, std::string& path);
// The path is a folder (not a link to one) of this user that no one else may enter.
bool IsPrivateDirectory(const std::string& path);
// Removes a folder with everything in it, never following a symbolic link out of it.
bool RemoveDirectoryTree(const std::string& path);
// Appends bytes to a regular file, creating it; never follows a symbolic link,
// and neither waits on nor writes to a FIFO, a device or anything else.
bool AppendToFile(const std::string& path, const char* bytes, std::size_t count);

// ---- Folder listings (directory_listing.cpp) ----
struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a folder, or a symbolic link to one
};
// Every entry of a folder, "." and ".." included, in the system's order;
// false (and no entries) when the folder cannot be read.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

}  // namespace ravelin::platform
